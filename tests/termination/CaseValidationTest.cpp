#include "termination/CaseValidation.h"
#include "support/QStringPrinter.h"
#include "tools/PayrollSchema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace termination;

namespace {

// A branch record with the fields of the payroll's FILIAL table, filled by name.
Record employer(const QVariantMap &values)
{
    const payroll::FieldList fields = demo::schemaOf(QStringLiteral("FILIAL")).definition.fields;
    payroll::Row row;
    for (const payroll::FieldInfo &field : fields)
        row.append(values.value(field.name));
    return Record("Filial", fields, row);
}

const QVariantMap kFullEmployer = {
    {"CGC", "12345678000199"}, {"NOME", "EMPRESA"},      {"FIL_CEP", "01001000"},     {"FIL_ENDERE", "RUA X"},
    {"FIL_NUMERO", 100.0},     {"FIL_BAIRRO", "CENTRO"}, {"FIL_CIDADE", "SAO PAULO"}, {"FIL_ESTADO", "SP"},
    {"COD_CNAE", 4711302.0},   {"CODIGO", "001"}};

struct Case {
    CaseInputs inputs;
    Record branch = employer(kFullEmployer);
    DisplayTexts shown;
};

Case completeCase()
{
    Case c;
    CaseInputs &in = c.inputs;
    in.setText("eArqXml", "/tmp/010036.xml");
    in.setText("eNumeroCnpjSindicatoFilial", "11222333000181");
    in.setText("CbxTomador", "NÃO");
    in.setText("edEnderecoFuncionario", "RUA DAS FLORES");
    in.setText("edNumeroFuncionario", "123");
    in.setText("i_DTBaseCategoriaProfissional", "1025");
    in.setText("eSalarioLiqMesAnteriorResc", "1500");
    in.setText("eQtdDescansoRemMesAfast", "4");
    in.setText("i_TPCausaAfastamento", causeItems()[0]);
    in.setText("i_DTAvisoPrevio", "01/09/2023");
    in.setText("i_TPContratoTrabalho", contractTypeItems()[0]);
    in.setText("i_TPCategoriaTrabalhador", categoryItems()[0]);
    for (const ControlDef &def : caseControls()) {
        if (def.kind == ControlKind::DataField)
            c.shown.insert(def.name, "1");
    }
    c.shown["DbeCodFuncionario"] = "010036";
    c.shown["DbeNomeFuncionario"] = "ANA";
    c.shown["DbeDataAfastaFuncionario"] = "20/09/2023";
    return c;
}

const QStringList kHeader = {"Iniciando geração de arquivo para Homolognet...", "Validação básica...",
                             "Selecionou Funcionario : 010036 - ANA"};

}  // namespace

TEST(CaseValidation, CompleteCasePasses)
{
    const Case c = completeCase();
    const ValidationResult r = validateCase(c.inputs, c.branch, c.shown);
    EXPECT_EQ(r.log, kHeader);
    EXPECT_TRUE(r.findings.isEmpty());
    EXPECT_TRUE(r.generateEnabled);
    EXPECT_EQ(r.errosValidacao, 0);
}

TEST(CaseValidation, FindingsGoToTheLogAfterTheHeader)
{
    Case c = completeCase();
    c.inputs.setText("eArqXml", "");
    c.inputs.setText("i_TPCausaAfastamento", "");
    const ValidationResult r = validateCase(c.inputs, c.branch, c.shown);
    const QStringList expected = kHeader
        + QStringList{"",
                      "Erros encontrados : Verifique de acordo com a guia e preencha "
                      "corretamente antes de prossguir...",
                      "Não selecionou nome do arquivo... Guia 0", "Não selecionou Causa do Afastamento... Guia 3"};
    EXPECT_EQ(r.log, expected);
    EXPECT_FALSE(r.generateEnabled);
    EXPECT_EQ(r.errosValidacao, 1);

    c.inputs.setChecked("ChkNaoQueroValidarOArquivo", true);
    const ValidationResult overridden = validateCase(c.inputs, c.branch, c.shown);
    EXPECT_EQ(overridden.log, r.log);
    EXPECT_TRUE(overridden.generateEnabled);
    EXPECT_EQ(overridden.errosValidacao, 0);
}

TEST(CaseValidation, RulesAsATable)
{
    using Change = std::function<void(Case &)>;
    // The value is held by the change: a row may build it from a temporary.
    auto input = [](const char *name, const QString &value) {
        return [=](Case &c) { c.inputs.setValue(name, value); };
    };
    auto index = [](const char *name, int value) { return [=](Case &c) { c.inputs.setItemIndex(name, value); }; };
    auto shown = [](const char *name, const char *value) {
        return [=](Case &c) { c.shown[name] = QString::fromUtf8(value); };
    };
    const QString monthsBase13
        = "Para Calculo Convencionado do 13º c/ Apuração pelos Ultimos meses, deve preencher Qtd "
          "de Meses p/ Base... Guia 0";
    const QString biggest13 = "Para Calculo Convencionado do 13º c/ Apuração pelos Ultimos meses, deve preencher Qtd "
                              "de Meses Maiores p/ Base... Guia 0";
    const QString length = "Formato de Data Base da Categoria Diferente de 4 digitos : deve ser mmdd (mesdia) Exemplo "
                           ": 10 de oububro fica 1010, ou 01 de fevereiro fica 0201... Guia 2";
    const QString month = "Formato de Data Base da Categoria Profissional (Mês)... Guia 2";
    const QString shortDay
        = "Formato de Data Base da Categoria Profissional (Dia em branco ou com menos de dois digitos)... Guia 2";
    const QString dayRange = "Formato de Data Base da Categoria Profissional (Dia Deve estar entre 01 e 31)... Guia 2";
    const QString notice = "Causa do afastamento precisa que informe Data do Aviso Prévio ... Guia 3";
    const QString endDate = "Tipo de contrato de trabalho precisa que informe data do término de contrato por prazo "
                            "determinado... Guia 3";

    struct Row {
        const char *name;
        QVector<Change> changes;
        QStringList findings;
    };
    const QVector<Row> rows = {
        {"13o convencionado, ano corrente",
         {index("i_TPCalculoMediasVariaveisDecimoTerceiro", 1), index("i_TPDecimoTerceiro", 1)},
         {}},
        {"13o convencionado, ultimos meses",
         {index("i_TPCalculoMediasVariaveisDecimoTerceiro", 1)},
         {monthsBase13, biggest13}},
        {"13o convencionado, meses preenchidos",
         {index("i_TPCalculoMediasVariaveisDecimoTerceiro", 1), input("i_NRDecimoTerceiroUltimosMesesQuantidade", "12"),
          input("i_NRDecimoTerceiroUltimosMesesMaiores", "3")},
         {}},
        {"ferias convencionado",
         {index("i_TPCalculoMediasVariaveisFerias", 1), input("i_NRFeriasUltimosMesesMaiores", "3")},
         {"Para Calculo Convencionado das férias c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses p/ Base "
          "Guia... 0"}},
        {"aviso convencionado",
         {index("i_TPCalculoMediasVariaveisAvisoPrevio", 1)},
         {"Para Calculo Convencionado do aviso prévio, deve preencher Qtd de Meses p/ Base... Guia 0",
          "Para Calculo Convencionado do aviso prévio, deve preencher Qtd de Ultimos Meses Maiores... Guia 0",
          "Para Calculo Convencionado do aviso prévio, deve preencher Duração do Aviso prévio... Guia 0"}},
        {"convencionado escondido nao conta", {input("i_NRDuracaoAvisoPrevio", "")}, {}},
        {"data base 1025", {}, {}},
        {"data base 0231", {input("i_DTBaseCategoriaProfissional", "0231")}, {}},
        {"data base vazia",
         {input("i_DTBaseCategoriaProfissional", "")},
         {"Não selecionou Data Base da Categoria Profissional... Guia 3"}},
        {"data base 1325", {input("i_DTBaseCategoriaProfissional", "1325")}, {month}},
        {"data base 102", {input("i_DTBaseCategoriaProfissional", "102")}, {length, shortDay}},
        {"data base 10", {input("i_DTBaseCategoriaProfissional", "10")}, {length, shortDay, dayRange}},
        {"data base 1000", {input("i_DTBaseCategoriaProfissional", "1000")}, {dayRange}},
        {"data base 1032", {input("i_DTBaseCategoriaProfissional", "1032")}, {dayRange}},
        {"data base 10251", {input("i_DTBaseCategoriaProfissional", "10251")}, {length}},
        {"PD0 sem aviso", {input("i_TPCausaAfastamento", "PD0 - Extinção normal"), input("i_DTAvisoPrevio", "")}, {}},
        {"SJ2 sem aviso", {input("i_DTAvisoPrevio", "")}, {notice}},
        {"causa digitada SJ1", {input("i_TPCausaAfastamento", "SJ1"), input("i_DTAvisoPrevio", "")}, {notice}},
        {"contrato 1 sem termino", {}, {}},
        {"contrato 2 sem termino", {input("i_TPContratoTrabalho", contractTypeItems()[1])}, {endDate}},
        {"contrato 3 com termino",
         {input("i_TPContratoTrabalho", "3 - qualquer"), input("i_DTTerminoContratoPrazoDeterminado", "01/12/2023")},
         {}},
        {"tomador NAO", {}, {}},
        {"tomador vazio", {input("CbxTomador", "")}, {"Selecione Tomador com SIM ou NÂO... Guia 1"}},
        {"tomador SIM sem cnpj",
         {input("CbxTomador", "SIM"), shown("i_NRCnpjCeiTomadorObra", "")},
         {"Para selecionar Tomador,  informe o numero de inscrição CNPJ / CEI do mesmo... Guia 1"}},
        {"tomador SIM com cnpj", {input("CbxTomador", "SIM")}, {}},
        {"horas semanais vazias",
         {shown("DbeHorasSemanaisFuncionario", "")},
         {"Não selecionou Numero Horas Jornada Semanal do Funcionário... Guia 2"}},
        {"afastamento em mascara",
         {shown("DbeDataAfastaFuncionario", "  /  /    ")},
         {"Não selecionou Data de Afastamento... Guia 3"}},
        {"texto de brancos nao e vazio", {input("eQtdDescansoRemMesAfast", " ")}, {}},
        {"trabalhador",
         {shown("DbeNumeroPis", ""), shown("DbeUfFuncionario", ""), input("edNumeroFuncionario", ""),
          shown("DbeNumeroDependentesFuncionario", "")},
         {"Numero do PIS do Trabalhador em branco... Guia 2",
          "Numero do Endereço do do Trabalhador em branco... Guia 2", "EStado/UF do Trabalhador em branco... Guia 2",
          "Não selecionou numero de dependentes... Guia 2"}},
        {"sindicato",
         {input("eNumeroCnpjSindicatoFilial", ""), input("i_NRCodigoSindicalEspCees", "")},
         {"Cnpj da Entidade Sindical Patronal em branco... Guia 1",
          "Codigo Sindical da Entidade Sindical Patronal em branco... Guia 1"}},
        {"empregador sem numero e CNAE",
         {[](Case &c) {
             QVariantMap values = kFullEmployer;
             values.remove("FIL_NUMERO");
             values.remove("COD_CNAE");
             c.branch = employer(values);
         }},
         {"Numero do Endereço do Empregador em branco... Guia 1", "CNAE do Empregador em branco... Guia 1"}},
        {"empregador ausente",
         {[](Case &c) { c.branch = Record(); }},
         {"Cnpj / Cei do Empregador em branco... Guia 1", "Nome do Empregador em branco... Guia 1",
          "Cep do Empregador em branco... Guia 1", "Endereço do Empregador em branco... Guia 1",
          "Numero do Endereço do Empregador em branco... Guia 1", "Bairro do Empregador em branco... Guia 1",
          "Cidade do Empregador em branco... Guia 1", "Estado/UF do Empregador em branco... Guia 1",
          "CNAE do Empregador em branco... Guia 1"}},
    };
    for (const Row &row : rows) {
        Case c = completeCase();
        for (const Change &change : row.changes)
            change(c);
        const ValidationResult r = validateCase(c.inputs, c.branch, c.shown);
        EXPECT_EQ(r.findings, row.findings) << row.name;
        EXPECT_EQ(r.generateEnabled, row.findings.isEmpty()) << row.name;
    }
}
