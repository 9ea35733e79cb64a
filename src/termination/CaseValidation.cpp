#include "CaseValidation.h"

#include <iterator>

namespace termination {

namespace {

class CaseView {
public:
    CaseView(const CaseInputs &inputs, const Record &employer, const DisplayTexts &shown)
        : m_inputs(inputs), m_employer(employer), m_shown(shown)
    {
    }
    QString input(const char *name) const { return m_inputs.text(QString::fromLatin1(name)); }
    bool inputEmpty(const char *name) const { return input(name).isEmpty(); }
    bool convencionado(const char *method) const { return m_inputs.itemIndex(QString::fromLatin1(method)) == 1; }
    bool lastMonths(const char *base) const { return m_inputs.itemIndex(QString::fromLatin1(base)) == 0; }
    // Absent fields count as empty: the check never fails.
    bool employerEmpty(const char *field) const
    {
        const QString name = QString::fromLatin1(field);
        return !m_employer.has(name) || m_employer.text(name).isEmpty();
    }
    QString shown(const char *name) const { return m_shown.value(QString::fromLatin1(name)); }
    bool shownEmpty(const char *name) const { return shown(name).isEmpty(); }

private:
    const CaseInputs &m_inputs;
    const Record &m_employer;
    const DisplayTexts &m_shown;
};

const QString kBlank = QString::fromLatin1(kBlankDate);

bool dataBaseMonthWrong(const QString &mmdd)
{
    static const QStringList months = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    return !months.contains(mmdd.left(2));
}

bool dataBaseDayOutOfRange(const QString &mmdd)
{
    const QString day = mmdd.mid(2, 2);
    return QString::compare(day, QLatin1String("01")) < 0 || QString::compare(day, QLatin1String("31")) > 0;
}

bool causeNeedsNotice(const QString &cause)
{
    static const QStringList codes = {"SJ1", "SJ2", "JC2", "RA1", "RA2", "FE1", "FE2"};
    return codes.contains(cause.left(3));
}

QString dataBase(const CaseView &v)
{
    return v.input("i_DTBaseCategoriaProfissional");
}

// One rule: the finding's text (the operators know it as written) and when
// it fails.
struct Rule {
    const char *message;
    bool (*fails)(const CaseView &);
};

// Every rule, in the order the findings are listed.
constexpr Rule kRules[] = {
    {"Não selecionou nome do arquivo... Guia 0", [](const CaseView &v) { return v.inputEmpty("eArqXml"); }},
    {"Para Calculo Convencionado do 13º c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses p/ Base... Guia 0",
     [](const CaseView &v) {
         return v.convencionado("i_TPCalculoMediasVariaveisDecimoTerceiro") && v.lastMonths("i_TPDecimoTerceiro")
             && v.inputEmpty("i_NRDecimoTerceiroUltimosMesesQuantidade");
     }},
    {"Para Calculo Convencionado do 13º c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses Maiores p/ "
     "Base... Guia 0",
     [](const CaseView &v) {
         return v.convencionado("i_TPCalculoMediasVariaveisDecimoTerceiro") && v.lastMonths("i_TPDecimoTerceiro")
             && v.inputEmpty("i_NRDecimoTerceiroUltimosMesesMaiores");
     }},
    {"Para Calculo Convencionado das férias c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses p/ Base "
     "Guia... 0",
     [](const CaseView &v) {
         return v.convencionado("i_TPCalculoMediasVariaveisFerias") && v.lastMonths("i_TPFerias")
             && v.inputEmpty("i_NRFeriasUltimosMesesQuantidade");
     }},
    {"Para Calculo Convencionado das férias c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses Maiores p/ "
     "Base... Guia 0",
     [](const CaseView &v) {
         return v.convencionado("i_TPCalculoMediasVariaveisFerias") && v.lastMonths("i_TPFerias")
             && v.inputEmpty("i_NRFeriasUltimosMesesMaiores");
     }},
    {"Para Calculo Convencionado do aviso prévio, deve preencher Qtd de Meses p/ Base... Guia 0",
     [](const CaseView &v) {
         return v.convencionado("i_TPCalculoMediasVariaveisAvisoPrevio")
             && v.inputEmpty("i_NRAvisoPrevioUltimosMesesQuantidade");
     }},
    {"Para Calculo Convencionado do aviso prévio, deve preencher Qtd de Ultimos Meses Maiores... Guia 0",
     [](const CaseView &v) {
         return v.convencionado("i_TPCalculoMediasVariaveisAvisoPrevio")
             && v.inputEmpty("i_NRAvisoPrevioUltimosMesesMaiores");
     }},
    {"Para Calculo Convencionado do aviso prévio, deve preencher Duração do Aviso prévio... Guia 0",
     [](const CaseView &v) {
         return v.convencionado("i_TPCalculoMediasVariaveisAvisoPrevio") && v.inputEmpty("i_NRDuracaoAvisoPrevio");
     }},
    {"Cnpj / Cei do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("CGC"); }},
    {"Nome do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("NOME"); }},
    {"Cep do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("FIL_CEP"); }},
    {"Endereço do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("FIL_ENDERE"); }},
    {"Numero do Endereço do Empregador em branco... Guia 1",
     [](const CaseView &v) { return v.employerEmpty("FIL_NUMERO"); }},
    {"Bairro do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("FIL_BAIRRO"); }},
    {"Cidade do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("FIL_CIDADE"); }},
    {"Estado/UF do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("FIL_ESTADO"); }},
    {"CNAE do Empregador em branco... Guia 1", [](const CaseView &v) { return v.employerEmpty("COD_CNAE"); }},
    {"Cnpj da Entidade Sindical Patronal em branco... Guia 1",
     [](const CaseView &v) { return v.inputEmpty("eNumeroCnpjSindicatoFilial"); }},
    {"Codigo Sindical da Entidade Sindical Patronal em branco... Guia 1",
     [](const CaseView &v) { return v.inputEmpty("i_NRCodigoSindicalEspCees"); }},
    {"Selecione Tomador com SIM ou NÂO... Guia 1", [](const CaseView &v) { return v.inputEmpty("CbxTomador"); }},
    {"Para selecionar Tomador,  informe o numero de inscrição CNPJ / CEI do mesmo... Guia 1",
     [](const CaseView &v) {
         return v.input("CbxTomador") == QLatin1String("SIM") && v.shownEmpty("i_NRCnpjCeiTomadorObra");
     }},
    {"Numero do PIS do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeNumeroPis"); }},
    {"Numero do CPF do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeNumeroCpf"); }},
    {"Nome do Trabalhador em branco... Guia 2", [](const CaseView &v) { return v.shownEmpty("DbeNomeFuncionario"); }},
    {"Data Nascimento do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeDataNascFuncionario"); }},
    {"Nome Mae do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeNomeMaeFuncionario"); }},
    {"CEP do Trabalhador em branco... Guia 2", [](const CaseView &v) { return v.shownEmpty("DbeCepFuncionario"); }},
    {"Endereço do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.inputEmpty("edEnderecoFuncionario"); }},
    {"Numero do Endereço do do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.inputEmpty("edNumeroFuncionario"); }},
    {"Bairro do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeBairroFuncionario"); }},
    {"Cidade do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeCidadeFuncionario"); }},
    {"EStado/UF do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeUfFuncionario"); }},
    {"Numero Cart. Prof. do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeNumeroCarteiraProf"); }},
    {"Serie Cart. Prof. do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeSerieCartProf"); }},
    {"Sigla UF Cart. Prof. do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeSiglaUfCarteira"); }},
    {"Codigo CBO do Trabalhador em branco... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeNumeroCBOFunc"); }},
    {"Não selecionou Data Base da Categoria Profissional... Guia 3",
     [](const CaseView &v) { return dataBase(v).isEmpty(); }},
    // The four format rules are independent: one bad text may give several findings.
    {"Formato de Data Base da Categoria Diferente de 4 digitos : deve ser mmdd (mesdia) Exemplo : 10 de oububro fica "
     "1010, ou 01 de fevereiro fica 0201... Guia 2",
     [](const CaseView &v) { return !dataBase(v).isEmpty() && dataBase(v).size() != 4; }},
    {"Formato de Data Base da Categoria Profissional (Mês)... Guia 2",
     [](const CaseView &v) { return !dataBase(v).isEmpty() && dataBaseMonthWrong(dataBase(v)); }},
    {"Formato de Data Base da Categoria Profissional (Dia em branco ou com menos de dois digitos)... Guia 2",
     [](const CaseView &v) { return !dataBase(v).isEmpty() && dataBase(v).size() < 4; }},
    {"Formato de Data Base da Categoria Profissional (Dia Deve estar entre 01 e 31)... Guia 2",
     [](const CaseView &v) { return !dataBase(v).isEmpty() && dataBaseDayOutOfRange(dataBase(v)); }},
    {"Não selecionou Salario Liquido Mes Anterior Rescisão... Guia 3",
     [](const CaseView &v) { return v.inputEmpty("eSalarioLiqMesAnteriorResc"); }},
    {"Não selecionou Quantidade Descanso Remunerado Mes Rescisão... Guia 3",
     [](const CaseView &v) { return v.inputEmpty("eQtdDescansoRemMesAfast"); }},
    {"Não selecionou Data de Admissão do Funcionário... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeDataAdmissFunc"); }},
    {"Não selecionou Numero Horas Jornada Semanal do Funcionário... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeHorasSemanaisFuncionario"); }},
    {"Causa do afastamento precisa que informe Data do Aviso Prévio ... Guia 3",
     [](const CaseView &v) {
         return causeNeedsNotice(v.input("i_TPCausaAfastamento")) && v.input("i_DTAvisoPrevio") == kBlank;
     }},
    {"Não selecionou Data de Afastamento... Guia 3",
     [](const CaseView &v) {
         return v.shownEmpty("DbeDataAfastaFuncionario") || v.shown("DbeDataAfastaFuncionario") == kBlank;
     }},
    {"Não selecionou Causa do Afastamento... Guia 3",
     [](const CaseView &v) { return v.inputEmpty("i_TPCausaAfastamento"); }},
    {"Não selecionou Tipo do Contrato de Trabalho... Guia 3",
     [](const CaseView &v) { return v.inputEmpty("i_TPContratoTrabalho"); }},
    {"Não selecionou Categoria de Trabalhador... Guia 3",
     [](const CaseView &v) { return v.inputEmpty("i_TPCategoriaTrabalhador"); }},
    {"Não selecionou numero de dependentes... Guia 2",
     [](const CaseView &v) { return v.shownEmpty("DbeNumeroDependentesFuncionario"); }},
    {"Tipo de contrato de trabalho precisa que informe data do término de contrato por prazo determinado... Guia 3",
     [](const CaseView &v) {
         const QString kind = v.input("i_TPContratoTrabalho").left(1);
         return (kind == QLatin1String("2") || kind == QLatin1String("3"))
             && v.input("i_DTTerminoContratoPrazoDeterminado") == kBlank;
     }},
};
static_assert(std::size(kRules) == 52, "the validation has 52 rules");

}  // namespace

ValidationResult validateCase(const CaseInputs &inputs, const Record &employer, const DisplayTexts &shown)
{
    ValidationResult result;
    result.log << QStringLiteral("Iniciando geração de arquivo para Homolognet...")
               << QStringLiteral("Validação básica...")
               << QStringLiteral("Selecionou Funcionario : ") + shown.value(QStringLiteral("DbeCodFuncionario"))
            + QStringLiteral(" - ") + shown.value(QStringLiteral("DbeNomeFuncionario"));

    const CaseView view(inputs, employer, shown);
    for (const Rule &rule : kRules) {
        if (rule.fails(view))
            result.findings << QString::fromUtf8(rule.message);
    }
    if (result.findings.isEmpty()) {
        result.generateEnabled = true;
        return result;
    }
    result.log << QString()
               << QStringLiteral("Erros encontrados : Verifique de acordo com a guia e preencha corretamente antes de "
                                 "prossguir...")
               << result.findings;
    const bool overridden = inputs.checked(QStringLiteral("ChkNaoQueroValidarOArquivo"));
    result.generateEnabled = overridden;
    result.errosValidacao = overridden ? 0 : 1;
    return result;
}

}  // namespace termination
