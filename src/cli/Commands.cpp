#include "Commands.h"

namespace cli {

namespace {

using Options = QVector<Option>;

Option value(const QString &name, const QStringList &aliases, const QString &valueName, const QString &help)
{
    Option o;
    o.name = name;
    o.aliases = aliases;
    o.valueName = valueName;
    o.help = help;
    return o;
}

Option flag(const QString &name, const QStringList &aliases, const QString &help)
{
    Option o = value(name, aliases, {}, help);
    o.kind = ValueKind::Flag;
    return o;
}

// A value that may be an empty text, which clears something.
Option clearable(Option o)
{
    o.kind = ValueKind::Clearable;
    return o;
}

Option required(Option o)
{
    o.required = true;
    return o;
}

Option repeated(Option o)
{
    o.kind = ValueKind::Repeated;
    return o;
}

Option inGroup(Option o, const QString &group)
{
    o.group = group;
    return o;
}

Option standalone(Option o)
{
    o.standalone = true;
    return o;
}

Option drawing(Option o)
{
    o.draws = true;
    return o;
}

Option signing(Option o)
{
    o.signs = true;
    return o;
}

// A command that draws pages whatever options it is given.
Command drawingCommand(Command c)
{
    c.draws = true;
    return c;
}

// A command that may sign events whatever options it is given.
Command signingCommand(Command c)
{
    c.signs = true;
    return c;
}

const Option &configuration()
{
    static const Option o = value(
        QStringLiteral("configuracao"), {QStringLiteral("config")}, QStringLiteral("ARQUIVO"),
        QStringLiteral("o arquivo de configuração (em vez de quiravo.ini ao lado do programa)"));
    return o;
}

// The company base, as the login window chooses it.
Options baseOptions()
{
    Options options{
        required(inGroup(value(QStringLiteral("empresa"), {QStringLiteral("company")}, QStringLiteral("CODIGO"),
                               QStringLiteral("a empresa, pelo cadastro de empresas e o alias da folha")),
                         QStringLiteral("base"))),
        required(inGroup(value(QStringLiteral("pasta"), {QStringLiteral("folder")}, QStringLiteral("PASTA"),
                               QStringLiteral("a pasta da empresa, diretamente")),
                         QStringLiteral("base"))),
    };
    options << value(QStringLiteral("filial"), {QStringLiteral("branch")}, QStringLiteral("NOME"),
                     QStringLiteral("a filial (sem ela, a primeira)"));
    return options;
}

Option employee()
{
    return required(value(QStringLiteral("funcionario"), {QStringLiteral("employee")}, QStringLiteral("CODFUN"),
                          QStringLiteral("o código do funcionário")));
}

Option caseInputs()
{
    return repeated(value(QStringLiteral("entrada"), {QStringLiteral("input")}, QStringLiteral("NOME=VALOR"),
                          QStringLiteral("uma entrada da página da rescisão, pelo nome do controle (índice do item nos "
                                         "grupos de opções, 0/1 nas caixas de marcar)")));
}

Option acceptLoadErrors()
{
    return flag(QStringLiteral("aceitar-erros-de-carga"), {},
                QStringLiteral("segue mesmo quando a carga do caso não leu as férias ou os 13º salários"));
}

Option output(const QString &valueName, const QString &help)
{
    return value(QStringLiteral("saida"), {QStringLiteral("out")}, valueName, help);
}

Option replace()
{
    return flag(QStringLiteral("substituir"), {QStringLiteral("force")},
                QStringLiteral("substitui arquivos existentes"));
}

Option show(const QString &help)
{
    return flag(QStringLiteral("mostrar"), {QStringLiteral("dump")}, help);
}

// How the eSocial events are signed and for which environment.
Options eventOptions()
{
    return Options{
        value(QStringLiteral("ambiente"), {}, QStringLiteral("1|2"),
              QStringLiteral("1 produção, 2 produção restrita (padrão: a configuração, ou 2)")),
        inGroup(value(QStringLiteral("certificado"), {}, QStringLiteral("ARQ.pfx"),
                      QStringLiteral("o certificado A1 da empresa (padrão: Certificado em [eSocial] da configuração)")),
                QStringLiteral("assinatura")),
        value(QStringLiteral("senha-arquivo"), {}, QStringLiteral("ARQUIVO"),
              QStringLiteral("o arquivo com a senha do certificado (sem ele, a variável QUIRAVO_SENHA_CERTIFICADO ou "
                             "a pergunta no terminal; nunca na linha de comando)")),
        inGroup(flag(QStringLiteral("sem-assinatura"), {},
                     QStringLiteral("grava o evento sem assinatura, para um transmissor que assina")),
                QStringLiteral("assinatura")),
    };
}

Option payrollKinds()
{
    return value(QStringLiteral("tipos"), {QStringLiteral("kinds")}, QStringLiteral("\"'F','D','I'\""),
                 QStringLiteral("os tipos de folha somados"));
}

Options caseOptions()
{
    return Options{employee()} + baseOptions() + Options{caseInputs(), acceptLoadErrors()};
}

}  // namespace

const QVector<Command> &commands()
{
    static const QVector<Command> all = {
        {QStringLiteral("extenso"),
         {QStringLiteral("words")},
         QStringLiteral("escreve o valor por extenso"),
         QStringLiteral("VALOR"),
         {flag(QStringLiteral("minusculas"), {QStringLiteral("lower")}, QStringLiteral("em letras minúsculas"))},
         runWords},
        {QStringLiteral("empresas"),
         {QStringLiteral("companies")},
         QStringLiteral("lista o cadastro de empresas da folha"),
         {},
         {configuration()},
         runCompanies},
        {QStringLiteral("filiais"),
         {QStringLiteral("branches")},
         QStringLiteral("lista as filiais da base (só a escolhida com --filial)"),
         {},
         baseOptions() + Options{configuration()},
         runBranches},
        {QStringLiteral("funcionarios"),
         {QStringLiteral("employees")},
         QStringLiteral("lista os funcionários da base, por CPF"),
         {},
         baseOptions()
             + Options{value(QStringLiteral("codigo"), {QStringLiteral("code")}, QStringLiteral("CODIGO"),
                             QStringLiteral("só os funcionários de código que começa assim")),
                       value(QStringLiteral("nome"), {QStringLiteral("name")}, QStringLiteral("NOME"),
                             QStringLiteral("só os funcionários de nome que começa assim")),
                       configuration()},
         runEmployees},
        {QStringLiteral("validar"),
         {QStringLiteral("validate")},
         QStringLiteral("carrega a rescisão do funcionário e mostra a validação (saída 1 quando há erros)"),
         {},
         caseOptions() + Options{configuration()},
         runValidate},
        {QStringLiteral("homolognet"),
         {},
         QStringLiteral("valida a rescisão do funcionário e grava o arquivo do Homolognet"),
         {},
         caseOptions()
             + Options{output(QStringLiteral("ARQUIVO"),
                              QStringLiteral("o arquivo a gravar (sem ela, o nome proposto)")),
                       replace(), configuration()},
         runHomolognet},
        signingCommand(
            {QStringLiteral("s2299"),
             {},
             QStringLiteral("valida a rescisão do funcionário e grava o evento de desligamento do eSocial (S-2299), "
                            "assinado com o certificado da empresa"),
             {},
             caseOptions() + eventOptions()
                 + Options{value(QStringLiteral("retificar"), {}, QStringLiteral("RECIBO"),
                                 QStringLiteral("retifica o evento deste recibo")),
                           payrollKinds(),
                           output(QStringLiteral("ARQUIVO"),
                                  QStringLiteral("o arquivo a gravar (sem ela, Arquivos/<CODFUN>-S2299.xml)")),
                           replace(), configuration()},
             runS2299}),
        {QStringLiteral("trct"),
         {},
         QStringLiteral("prepara o termo de rescisão do funcionário e mostra seus valores e linhas, ou o grava em PDF"),
         {},
         caseOptions()
             + Options{payrollKinds(),
                       repeated(value(QStringLiteral("campo"), {QStringLiteral("set")}, QStringLiteral("CAMPO=VALOR"),
                                      QStringLiteral("corrige um campo do termo pelo nome"))),
                       repeated(value(
                           QStringLiteral("quantidade"), {QStringLiteral("qty")}, QStringLiteral("CONTROLE=VALOR"),
                           QStringLiteral("uma quantidade que o nome de uma linha mostra (dias, horas, avos)"))),
                       value(QStringLiteral("modelo"), {QStringLiteral("model")}, QStringLiteral("1|2"),
                             QStringLiteral("1 - Normal (padrão) ou 2 - Resumido")),
                       value(QStringLiteral("titulo"), {QStringLiteral("title")}, QStringLiteral("TITULO"),
                             QStringLiteral("o título do termo")),
                       required(inGroup(show(QStringLiteral("mostra o registro, a tabela resumida e as duas listas")),
                                        QStringLiteral("saida"))),
                       required(inGroup(drawing(value(QStringLiteral("pdf"), {}, QStringLiteral("ARQUIVO"),
                                                      QStringLiteral("grava o leiaute escolhido em PDF"))),
                                        QStringLiteral("saida"))),
                       configuration()},
         runTrct},
        {QStringLiteral("lote"),
         {},
         QStringLiteral("gera os arquivos do Homolognet (e com --trct o TRCT em PDF) de todos os desligados do mês e "
                        "um resumo (resumo.csv)"),
         {},
         baseOptions()
             + Options{required(value(QStringLiteral("mes"), {}, QStringLiteral("MM/AAAA"),
                                      QStringLiteral("o mês dos desligamentos"))),
                       required(output(QStringLiteral("PASTA"), QStringLiteral("a pasta dos arquivos e do resumo"))),
                       caseInputs(),
                       drawing(value(QStringLiteral("trct"), {}, QStringLiteral("1|2"),
                                     QStringLiteral("grava também o TRCT de cada um em PDF, no leiaute escolhido"))),
                       signing(flag(QStringLiteral("esocial"), {},
                                    QStringLiteral("grava também o evento S-2299 de cada caso completo "
                                                   "(PASTA/<CODFUN>-S2299.xml)"))),
                       replace(), acceptLoadErrors(), configuration()}
             + eventOptions(),
         runLote},
        {QStringLiteral("verificar"),
         {},
         QStringLiteral("aponta o que vai dar errado na base (tabelas, relações de eventos, grupos, funcionários); "
                        "não grava nada"),
         {},
         baseOptions() + Options{configuration()},
         runVerificar},
        {QStringLiteral("dirf"),
         {},
         QStringLiteral("coleta os valores do ano e grava o arquivo da DIRF (--mostrar mostra os valores; saída 1 "
                        "quando uma conferência falha ou ninguém se enquadra)"),
         {},
         baseOptions()
             + Options{required(value(QStringLiteral("ano"), {QStringLiteral("year")}, QStringLiteral("ANO"),
                                      QStringLiteral("o ano base"))),
                       value(QStringLiteral("ano-referencia"), {QStringLiteral("ref-year")}, QStringLiteral("ANO"),
                             QStringLiteral("o ano de referência (o ano base mais um)")),
                       value(QStringLiteral("estrutura"), {QStringLiteral("id")}, QStringLiteral("ESTRUTURA"),
                             QStringLiteral("o identificador de estrutura do leiaute")),
                       value(QStringLiteral("responsavel"), {}, QStringLiteral("NOME"),
                             QStringLiteral("o responsável pelo preenchimento")),
                       value(QStringLiteral("cpf-declarante"), {}, QStringLiteral("CPF"),
                             QStringLiteral("o CPF do responsável perante o CNPJ")),
                       value(QStringLiteral("natureza"), {}, QStringLiteral("CODIGO"),
                             QStringLiteral("a natureza do declarante")),
                       flag(QStringLiteral("caixa"), {}, QStringLiteral("pelo regime de caixa")),
                       inGroup(value(QStringLiteral("teto"), {}, QStringLiteral("VALOR"),
                                     QStringLiteral("o teto mínimo de rendimentos")),
                               QStringLiteral("teto")),
                       inGroup(flag(QStringLiteral("sem-teto"), {}, QStringLiteral("todos, sem teto mínimo")),
                               QStringLiteral("teto")),
                       value(QStringLiteral("mes-teste"), {}, QStringLiteral("MM"),
                             QStringLiteral("só os lançamentos desse mês, para conferência")),
                       value(QStringLiteral("retificadora"), {}, QStringLiteral("RECIBO"),
                             QStringLiteral("o recibo da declaração retificada")),
                       value(QStringLiteral("situacao-especial"), {}, QStringLiteral("DD/MM/AAAA"),
                             QStringLiteral("a data do evento da situação especial")),
                       value(QStringLiteral("pse"), {}, QStringLiteral("CNPJ:NOME:ANS"),
                             QStringLiteral("a operadora do plano de saúde coletivo: CNPJ, nome e registro na ANS")),
                       repeated(value(QStringLiteral("pensionista"), {},
                                      QStringLiteral("CPF_TRABALHADOR:CPF:NASCIMENTO:NOME:RELACAO"),
                                      QStringLiteral("o alimentando de um funcionário que paga pensão alimentícia "
                                                     "(nascimento DD/MM/AAAA, relação pela tabela oficial)"))),
                       value(QStringLiteral("previdencia"), {}, QStringLiteral("CNPJ:NOME"),
                             QStringLiteral("a entidade de previdência complementar")),
                       value(QStringLiteral("somente"), {QStringLiteral("only")}, QStringLiteral("CPF,..."),
                             QStringLiteral("só estes beneficiários")),
                       output(QStringLiteral("ARQUIVO"), QStringLiteral("o arquivo a gravar (sem ela, o nome padrão)")),
                       show(QStringLiteral("mostra a tabela de valores coletados em vez de gravar")),
                       configuration(),
                       standalone(value(QStringLiteral("verificar"), {}, QStringLiteral("ARQUIVO"),
                                        QStringLiteral("confere o leiaute de qualquer arquivo da DIRF (saída 1 quando "
                                                       "há problemas)")))},
         runDirf},
        drawingCommand(
            {QStringLiteral("informe"),
             {},
             QStringLiteral("grava em PDF o comprovante de rendimentos do ano de cada funcionário com valores (um "
                            "arquivo <CPF>-<NOME>.pdf por pessoa, ou todos num só)"),
             {},
             baseOptions()
                 + Options{required(value(QStringLiteral("ano"), {QStringLiteral("year")}, QStringLiteral("ANO"),
                                          QStringLiteral("o ano-calendário dos rendimentos"))),
                           flag(QStringLiteral("competencia"), {},
                                QStringLiteral("pelo regime de competência (sem ela, pelo regime de caixa)")),
                           value(QStringLiteral("somente"), {QStringLiteral("only")}, QStringLiteral("CPF,..."),
                                 QStringLiteral("só os informes destas pessoas")),
                           value(QStringLiteral("responsavel"), {}, QStringLiteral("NOME"),
                                 QStringLiteral("o responsável pelas informações (da tabela Responsa)")),
                           value(QStringLiteral("informacoes"), {}, QStringLiteral("TEXTO"),
                                 QStringLiteral("um texto para o quadro 7, Informações complementares, de todos")),
                           required(output(QStringLiteral("PASTA"), QStringLiteral("a pasta dos PDFs"))),
                           flag(QStringLiteral("um-arquivo"), {},
                                QStringLiteral("todos os informes num PDF só (<CNPJ>-INFORMES-<ANO>.pdf)")),
                           replace(), configuration()},
             runInforme}),
        {QStringLiteral("rubricas"),
         {},
         QStringLiteral("lista as rubricas do Homolognet (TabRubricas) e o relacionamento das rubricas da folha "
                        "(HISTFP)"),
         {},
         baseOptions() + Options{configuration()},
         runRubricas},
        {QStringLiteral("relacionar"),
         {},
         QStringLiteral(
             "relaciona uma rubrica da folha a um código do Homolognet e a uma linha do TRCT (vazio desfaz)"),
         {},
         baseOptions()
             + Options{required(value(QStringLiteral("hcodigo"), {}, QStringLiteral("CODIGO"),
                                      QStringLiteral("a rubrica da folha"))),
                       clearable(value(QStringLiteral("homolognet"), {}, QStringLiteral("CODIGO"),
                                       QStringLiteral("o código do Homolognet (vazio desfaz)"))),
                       clearable(value(QStringLiteral("trct"), {}, QStringLiteral("CODIGO"),
                                       QStringLiteral("a linha do TRCT (vazio desfaz)"))),
                       configuration()},
         runRelacionar},
        {QStringLiteral("funcionario"),
         {},
         QStringLiteral("corrige campos do cadastro do funcionário (CADFUN), com as regras do editor"),
         {},
         baseOptions()
             + Options{employee(),
                       required(
                           repeated(value(QStringLiteral("campo"), {QStringLiteral("set")},
                                          QStringLiteral("CAMPO=VALOR"), QStringLiteral("o campo e o novo valor")))),
                       configuration()},
         runFuncionario},
        {QStringLiteral("historico"),
         {},
         QStringLiteral("lista as alterações que o Quiravo gravou nas tabelas da folha, da mais nova à mais antiga "
                        "(\"não aplicada\" quando a tabela não tem o valor gravado)"),
         {},
         baseOptions()
             + Options{value(QStringLiteral("tabela"), {}, QStringLiteral("TABELA"),
                             QStringLiteral("só as alterações desta tabela")),
                       value(QStringLiteral("desde"), {}, QStringLiteral("DD/MM/AAAA"),
                             QStringLiteral("só as alterações desta data em diante")),
                       configuration()},
         runHistorico},
        {QStringLiteral("desfazer"),
         {},
         QStringLiteral("desfaz uma alteração do histórico, recusada quando o registro mudou depois dela"),
         {},
         baseOptions()
             + Options{required(value(QStringLiteral("id"), {}, QStringLiteral("N"),
                                      QStringLiteral("o número da alteração no histórico"))),
                       configuration()},
         runDesfazer},
    };
    return all;
}

const Command *findCommand(const QString &name)
{
    for (const Command &c : commands()) {
        if (c.name == name || c.aliases.contains(name))
            return &c;
    }
    return nullptr;
}

}  // namespace cli
