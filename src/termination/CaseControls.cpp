#include "CaseInputs.h"

// The catalogue of the case page's controls: names, captions, items and the
// values they take at creation and at loading.

namespace termination {

namespace {

const QString kBlank = QString::fromLatin1(kBlankDate);

ControlDef check(const char *name, int tab, const char *caption)
{
    ControlDef c;
    c.name = QString::fromLatin1(name);
    c.kind = ControlKind::CheckBox;
    c.tab = tab;
    c.caption = QString::fromUtf8(caption);
    c.atCreation = false;
    c.atLoading = false;
    return c;
}

ControlDef radio(const char *name, int tab, const char *group, const char *caption, const QStringList &items,
                 Loading loading = Loading::Fixed)
{
    ControlDef c;
    c.name = QString::fromLatin1(name);
    c.kind = ControlKind::RadioGroup;
    c.tab = tab;
    c.group = QString::fromUtf8(group);
    c.caption = QString::fromUtf8(caption);
    c.items = items;
    c.atCreation = 0;
    c.loading = loading;
    if (loading == Loading::Fixed)
        c.atLoading = 0;
    return c;
}

ControlDef textual(ControlKind kind, const char *name, int tab, const char *caption, const QString &atCreation,
                   Loading loading, const QString &atLoading = QString())
{
    ControlDef c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.tab = tab;
    c.caption = QString::fromUtf8(caption);
    c.atCreation = atCreation;
    c.loading = loading;
    if (loading == Loading::Fixed)
        c.atLoading = atLoading;
    return c;
}

ControlDef edit(const char *name, int tab, const char *caption, const char *group = "")
{
    ControlDef c = textual(ControlKind::Edit, name, tab, caption, QString(), Loading::Fixed);
    c.group = QString::fromUtf8(group);
    return c;
}

ControlDef dateEdit(const char *name, int tab, const char *caption, Loading loading = Loading::Fixed)
{
    return textual(ControlKind::DateEdit, name, tab, caption, kBlank, loading, kBlank);
}

ControlDef combo(const char *name, int tab, const char *caption, const QStringList &items, Loading loading)
{
    ControlDef c = textual(ControlKind::ComboBox, name, tab, caption, QString(), loading);
    c.items = items;
    return c;
}

ControlDef shows(const char *name, int tab, const char *caption, RowSource source, const char *field)
{
    ControlDef c;
    c.name = QString::fromLatin1(name);
    c.kind = ControlKind::DataField;
    c.tab = tab;
    c.caption = QString::fromUtf8(caption);
    c.loading = Loading::FollowsRow;
    c.source = source;
    c.sourceField = QString::fromLatin1(field);
    return c;
}

ControlDef kept(ControlKind kind, const char *name, const char *caption)
{
    return textual(kind, name, 8, caption, QString(), Loading::Kept);
}

const QStringList kMethodItems = {QStringLiteral("1. CLT"), QStringLiteral("2. Convencionado")};
const QStringList kBaseItems = {QStringLiteral("1. Ultimos Meses"), QStringLiteral("2. Ano corrente")};
const QStringList kInscricaoItems = {QStringLiteral("1. Cnpj"), QStringLiteral("2. Cei")};
const char kMethodCaption[] = "Forma de cálculo das médias das verbas salariais :";
const char kBaseCaption[] = "Forma de apuração da base";
const char kMonthsCaption[] = "Qtd de Meses p/ Base";
const char kBiggestCaption[] = "Qtd meses maiores p/ média";

QVector<ControlDef> buildCatalogue()
{
    QVector<ControlDef> all;

    // 0 - Dados Iniciais
    all << check("i_TPJornadaCumpridaIntegralmente", 0,
                 "A jornada de trabalho da semana do afastamento foi cumprida integralmente ?")
        << check("i_TPJornadaSemana", 0,
                 "A jornada de trabalho relativa ao sábado da semana do afastamento foi compensada durante a semana ?");
    const char g13[] = "13º Salário :";
    all << radio("i_TPCalculoMediasVariaveisDecimoTerceiro", 0, g13, kMethodCaption, kMethodItems)
        << radio("i_TPDecimoTerceiro", 0, g13, kBaseCaption, kBaseItems)
        << edit("i_NRDecimoTerceiroUltimosMesesQuantidade", 0, kMonthsCaption, g13)
        << edit("i_NRDecimoTerceiroUltimosMesesMaiores", 0, kBiggestCaption, g13);
    const char gFerias[] = "Férias :";
    all << radio("i_TPCalculoMediasVariaveisFerias", 0, gFerias, kMethodCaption, kMethodItems)
        << radio("i_TPFerias", 0, gFerias, kBaseCaption, kBaseItems)
        << edit("i_NRFeriasUltimosMesesQuantidade", 0, kMonthsCaption, gFerias)
        << edit("i_NRFeriasUltimosMesesMaiores", 0, kBiggestCaption, gFerias);
    const char gAviso[] = "Aviso prévio :";
    all << radio("i_TPCalculoMediasVariaveisAvisoPrevio", 0, gAviso, kMethodCaption, kMethodItems)
        << edit("i_NRAvisoPrevioUltimosMesesQuantidade", 0, kMonthsCaption, gAviso)
        << edit("i_NRAvisoPrevioUltimosMesesMaiores", 0, kBiggestCaption, gAviso)
        << edit("i_NRDuracaoAvisoPrevio", 0, "Duração", gAviso);
    all << textual(ControlKind::FileNameEdit, "eArqXml", 0, "Nome do arquivo :", QString(), Loading::Computed)
        << check("ChkNaoQueroValidarOArquivo", 0, "Não quero validar o arquivo...");

    // 1 - Dados do empregador
    all << radio("i_TPInscricao", 1, "", "Tipo de Incrição :", kInscricaoItems, Loading::Kept)
        << shows("DbeCnpjEmpregador", 1, "Cnpj / Cei", RowSource::Branch, "CGC")
        << shows("Dbe_NomeEmpregador", 1, "Nome", RowSource::Branch, "NOME")
        << shows("DbeCepEnderecoEmpregador", 1, "Cep", RowSource::Branch, "FIL_CEP")
        << shows("DbeEnderecoEmpregador", 1, "Endereço", RowSource::Branch, "FIL_ENDERE")
        << shows("DbeNumEnderecoEmpregador", 1, "Numero", RowSource::Branch, "FIL_NUMERO")
        << shows("DbeBairroEmpregador", 1, "Bairro", RowSource::Branch, "FIL_BAIRRO")
        << shows("DbeMunicipioEmpregador", 1, "Municipio", RowSource::Branch, "FIL_CIDADE")
        << shows("DbeUFEmpregador", 1, "UF", RowSource::Branch, "FIL_ESTADO")
        << shows("DbeCnaeEmpregador", 1, "CNAE", RowSource::Branch, "COD_CNAE")
        << shows("DbeNomeSindicato", 1, "Nome sindicato", RowSource::Union, "NOME_SIND")
        << textual(ControlKind::Edit, "eNumeroCnpjSindicatoFilial", 1, "Cnpj Sindicato", QString(), Loading::Computed)
        << textual(ControlKind::Edit, "i_NRCodigoSindicalEspCees", 1, "Codigo Sindical da Entidade Sindical Patronal",
                   QStringLiteral("000000000000000"), Loading::Computed);
    ControlDef tomador = combo("CbxTomador", 1, "Tomador ?", {QStringLiteral("SIM"), QStringLiteral("NÃO")},
                               Loading::Fixed);
    tomador.group = QStringLiteral("Tomador");
    tomador.atLoading = QString();
    all << tomador;
    ControlDef inscricaoTomador = radio("i_TPInscricaoTomadorObra", 1, "Tomador",
                                        "Tipo de Incrição (Tomador / Obra) :", kInscricaoItems, Loading::Kept);
    all << inscricaoTomador;
    for (ControlDef c : {shows("DBEdit11", 1, "Codigo / Nome do Tomador", RowSource::Taker, "COD_TOMAD"),
                         shows("DBEdit12", 1, "Codigo / Nome do Tomador", RowSource::Taker, "NOME"),
                         shows("i_NRCnpjCeiTomadorObra", 1, "Cnpj / Cei", RowSource::Taker, "CGC")}) {
        c.group = QStringLiteral("Tomador");
        all << c;
    }

    // 2 - Dados do Funcionário
    all << shows("DbeCodFuncionario", 2, "Codigo", RowSource::Employee, "CODFUN")
        << shows("DbeNomeFuncionario", 2, "Nome", RowSource::Employee, "NOME")
        << textual(ControlKind::Edit, "edEnderecoFuncionario", 2, "Endereço", QString(), Loading::Computed)
        << textual(ControlKind::Edit, "edNumeroFuncionario", 2, "Numero", QString(), Loading::Computed)
        << shows("DbeCidadeFuncionario", 2, "Cidade", RowSource::Employee, "CIDADE")
        << shows("DbeBairroFuncionario", 2, "Bairro", RowSource::Employee, "BAIRRO")
        << shows("DbeUfFuncionario", 2, "UF", RowSource::Employee, "UF")
        << shows("DbeCepFuncionario", 2, "Cep", RowSource::Employee, "CEP")
        << shows("DbeNumeroPis", 2, "PIS", RowSource::Employee, "NR_PIS")
        << shows("DbeNumeroCpf", 2, "CPF", RowSource::Employee, "NR_CPF")
        << shows("DbeDataNascFuncionario", 2, "Data Nascimento", RowSource::Employee, "DT_NASC")
        << shows("DbeNumeroRg", 2, "RG", RowSource::Employee, "RG")
        << shows("DbeNomeMaeFuncionario", 2, "Nome da Mãe", RowSource::Employee, "NOMEMAE")
        << shows("DbeNumeroCarteiraProf", 2, "Cart. Prof.", RowSource::Employee, "NR_CART")
        << shows("DbeSerieCartProf", 2, "Serie", RowSource::Employee, "SERIE")
        << shows("DbeSiglaUfCarteira", 2, "UF Cart. Prof.", RowSource::Employee, "SIGLA")
        << shows("DbeNumeroCBOFunc", 2, "CBO", RowSource::Employee, "CBO")
        << shows("DbeNumeroDependentesFuncionario", 2, "Dependentes", RowSource::Employee, "DEPENDEN");

    // 3 - Dados do contrato de trabalho
    all << combo("i_TPCausaAfastamento", 3, "Causa de afastamento :", causeItems(), Loading::Computed)
        << shows("DbeDataAfastaFuncionario", 3, "Data Afastamento", RowSource::Employee, "DT_AFAST")
        << shows("DbeDataAdmissFunc", 3, "Data Admissão", RowSource::Employee, "DT_ADMIS")
        << shows("DbeHorasSemanaisFuncionario", 3, "Horas Semanais", RowSource::Employee, "HR_SEMAN")
        << dateEdit("i_DTAvisoPrevio", 3, "Data Aviso Previo", Loading::Computed)
        << dateEdit("i_DTQuitacaoRescisao", 3, "Data Prevista p/ Quitação da Rescisão")
        << dateEdit("i_DTTerminoContratoPrazoDeterminado", 3, "Data Termino Contrato Prazo Determinado")
        << textual(ControlKind::NumberEdit, "i_PCPensaoAlimenticiaTRCT", 3, "Pensão Alimentícia : % TRCT",
                   QStringLiteral("0"), Loading::Fixed, QStringLiteral("0"))
        << textual(ControlKind::NumberEdit, "i_PCPensaoAlimenticiaFGTS", 3, "Pensão Alimentícia : % FGTS",
                   QStringLiteral("0"), Loading::Fixed, QStringLiteral("0"))
        << combo("i_TPCategoriaTrabalhador", 3, "Categoria do trabalhador :", categoryItems(), Loading::Computed)
        << combo("i_TPContratoTrabalho", 3, "Tipo de Contrato de Trabalho", contractTypeItems(), Loading::Computed);
    ControlDef dataBase = edit("i_DTBaseCategoriaProfissional", 3, "Data Base Cat. Profissional");
    dataBase.hint = QStringLiteral("Informar data base da catergoria profissional.\n"
                                   "Formato mmdd\n"
                                   "Ex : Dia 25 de oubutro : preencher com 1025\n"
                                   "       Dia 10 de janeiro   : preencher com 0110");
    all << dataBase
        << check("i_TPEmpregadoDispensadoAvisoPrevio", 3, "Empregador dispensou o empregado do aviso prévio")
        << check("i_TPComprovacaoEmpregoDuranteAvisoPrevio", 3,
                 "Empregado Comprovou ter novo emprego durante periodo do Aviso Prévio")
        << check("i_TPContratoTempoParcial", 3, "Contrato a Tempo Parcial")
        << check("i_TPTrabalhador", 3, "Trabalhador Rural")
        << textual(ControlKind::MoneyEdit, "eSalarioLiqMesAnteriorResc", 3, "Salario Liquido Mes Anterior Rescisão",
                   QString(), Loading::Computed)
        << edit("eQtdDescansoRemMesAfast", 3, "Qtd Descanso Semanal Remunerado Mes Afastamento");

    // 8 - Descontos (Mes Afastamento): what the operator typed stays for the next case.
    all << kept(ControlKind::MoneyEdit, "i_VLAdiantamentoSalarial", "Adiantamento Salarial")
        << kept(ControlKind::MoneyEdit, "i_VLAdiantamento13Salario", "Adiantamento 13º Salario")
        << kept(ControlKind::NumberEdit, "i_NRFaltas", "Faltas Injustificadas acrescidas do DSR correspondente")
        << kept(ControlKind::MoneyEdit, "i_VLValeTransporte", "Valor Total Vale Transporte")
        << kept(ControlKind::MoneyEdit, "i_VLValeAlimentacao", "Desconto Vale Alimentação")
        << kept(ControlKind::MoneyEdit, "i_VLReembolsoVT", "Reembolso Vale Transporte")
        << kept(ControlKind::MoneyEdit, "i_VLReembolsoVA", "Reembolso Vale Alimentação")
        << kept(ControlKind::MoneyEdit, "i_VLCreditoConsignado", "Saldo Devedor Atual Emprestimo Consignado")
        << kept(ControlKind::MoneyEdit, "i_VLIndenizacao", "Indenização Art. 480 CLT")
        << kept(ControlKind::MoneyEdit, "i_VLContribuicaoFapi", "Contribuição para o FAPÌ")
        << kept(ControlKind::MoneyEdit, "i_VLOutrasDeducoesBaseCalculoIRRF", "Outras deduções para Base IRPF")
        << kept(ControlKind::MoneyEdit, "i_VLContribuicaoSindicalLaboral", "Contrbuição Sindical Laboral")
        << kept(ControlKind::MoneyEdit, "i_VLContribuicaoPrevidenciaPrivada", "Contribuição previdência privada");
    return all;
}

}  // namespace

const QStringList &causeItems()
{
    static const QStringList items = {
        QStringLiteral("SJ2 - Despedida sem justa causa, pelo empregador"),
        QStringLiteral("JC2 - Despedida por justa causa, pelo empregador"),
        QStringLiteral("RA2 - Rescisão antecipada, pelo empregador, do contrato de trabalho por prazo determinado"),
        QStringLiteral("FE2 - Rescisão do contrato de trabalho por falecimento do empregador individual sem "
                       "continuação da at. da empresa"),
        QStringLiteral("FE1 - Rescisão do contrato de trabalho por falecimento do empregador individual por opção do "
                       "empregado"),
        QStringLiteral("RA1 - Rescisão antecipada, pelo empregado, do contrato de trabalho por prazo determinado"),
        QStringLiteral("SJ1 - Rescisão contratual a pedido do empregado"),
        QStringLiteral("FT1 - Rescisão do contrato de trabalho por falecimento do empregado"),
        QStringLiteral("PD0 - Extinção normal do contrato de trabalho por prazo determinado"),
        QStringLiteral("RI2 - Rescisão indireta"),
        QStringLiteral("CR0 - Rescisão por cupla reciproca"),
        QStringLiteral("FM0 - Rescisão por força maior"),
        QStringLiteral("R1 - Ddemissão por acordo"),
    };
    return items;
}

const QStringList &categoryItems()
{
    static const QStringList items = {
        QStringLiteral("01 - Empregado"),
        QStringLiteral("02 - Trabalhador Avulso"),
        QStringLiteral("03 - Trabalhador não vinculado ao RGPS, mas com direito ao FGTS"),
        QStringLiteral("04 - Empregado sob contrato de trabalho por prazo determinado (Lei nº 9.601/98)"),
        QStringLiteral("05 - Diretor não-empregado beneficiario do FGTS"),
        QStringLiteral("06 - Empregado doméstico"),
        QStringLiteral("07 - Menor aprendiz (Lei 10.097/2000)"),
    };
    return items;
}

const QStringList &contractTypeItems()
{
    static const QStringList items = {
        QStringLiteral("1 - Contrato de trabalho por prazo indeterminado"),
        QStringLiteral("2 - Contrato de trabalho por prazo determinado com clausula assecuratória de direito "
                       "reciproco de rescisão antecipada"),
        QStringLiteral("3 - Contrato de trabalho por prazo determinado sem clausula assecuratória de direito "
                       "reciproco de rescisão antecipada"),
    };
    return items;
}

const QVector<ControlDef> &caseControls()
{
    static const QVector<ControlDef> all = buildCatalogue();
    return all;
}

const ControlDef *findControl(const QString &name)
{
    for (const ControlDef &c : caseControls()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

const QStringList &caseTabCaptions()
{
    static const QStringList captions = {
        QStringLiteral("0 - Dados Iniciais : "),
        QStringLiteral("1 - Dados do empregador :"),
        QStringLiteral("2 - Dados do Funcionário :"),
        QStringLiteral("3 - Dados do contrato de trabalho :"),
        QStringLiteral("4 - Dados de férias :"),
        QStringLiteral("5 - 13º Salário"),
        QStringLiteral("6 - Movimentações"),
        QStringLiteral("7 - Dados Financeiros"),
        QStringLiteral("8 - Descontos (Mes Afastamento) :"),
    };
    return captions;
}

const QVector<CoveringPanel> &coveringPanels()
{
    static const QVector<CoveringPanel> panels = {
        {QStringLiteral("PCobreOpcoes13salarioConvencionado"),
         0,
         QStringLiteral("i_TPCalculoMediasVariaveisDecimoTerceiro"),
         {QStringLiteral("i_TPDecimoTerceiro"), QStringLiteral("i_NRDecimoTerceiroUltimosMesesQuantidade"),
          QStringLiteral("i_NRDecimoTerceiroUltimosMesesMaiores")}},
        {QStringLiteral("PCobreOpcoesFeriasConvencionado"),
         0,
         QStringLiteral("i_TPCalculoMediasVariaveisFerias"),
         {QStringLiteral("i_TPFerias"), QStringLiteral("i_NRFeriasUltimosMesesQuantidade"),
          QStringLiteral("i_NRFeriasUltimosMesesMaiores")}},
        {QStringLiteral("PCobreOpcoesAvisoPrevioConvencionado"),
         0,
         QStringLiteral("i_TPCalculoMediasVariaveisAvisoPrevio"),
         {QStringLiteral("i_NRAvisoPrevioUltimosMesesQuantidade"), QStringLiteral("i_NRAvisoPrevioUltimosMesesMaiores"),
          QStringLiteral("i_NRDuracaoAvisoPrevio")}},
        {QStringLiteral("PCobreOpcoesTomadorGuia1"),
         1,
         QStringLiteral("CbxTomador"),
         {QStringLiteral("i_TPInscricaoTomadorObra"), QStringLiteral("DBEdit11"), QStringLiteral("DBEdit12"),
          QStringLiteral("i_NRCnpjCeiTomadorObra")}},
    };
    return panels;
}

}  // namespace termination
