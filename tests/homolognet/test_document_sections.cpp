// The contract's repeated sections and the external code list, case by case.
#include "DocumentCheck.h"
#include "HomologFixture.h"
#include "LineCases.h"
#include "support/QStringPrinter.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

using fixture::external;
using fixture::official;

namespace {

QString at(int blanks, const QString &text)
{
    return QString(blanks, QLatin1Char(' ')) + text;
}
QString el(int blanks, const QString &tag, const QString &value)
{
    return at(blanks, QStringLiteral("<%1>%2</%1>").arg(tag, value));
}
QStringList rubrica(const QString &code, const QStringList &valueLines = {})
{
    return QStringList{at(28, "<Rubrica>"), el(32, "CDTipoRubrica", code)} + valueLines
        + QStringList{at(28, "</Rubrica>")};
}
QStringList rubricaExterna(const QString &code, const QString &value, const QString &incidence = "110",
                           const QString &integration = "101")
{
    return {at(28, "<RubricaExterna>"),
            el(32, "CDRubricaExterna", code),
            el(32, "VLVerbaRescisoria", value),
            el(32, "CDIncidenteTributacao", incidence),
            el(32, "CDIndicadorIntegracaoBaseCalculo", integration),
            at(28, "</RubricaExterna>")};
}
QStringList salario(const QString &mesAno, const QString &formacao, const QString &tipo)
{
    QStringList lines{at(20, "<Salario>"), el(24, "DTAnoMes", mesAno), el(24, "TPFormacao", formacao)};
    if (!tipo.isEmpty())
        lines << el(24, "TPSalario", tipo);
    return lines;
}

using SectionCase = check::LineCase;

class DocumentSections : public check::LineCaseTest { };

TEST_P(DocumentSections, Lines)
{
    check::expectLines(GetParam());
}

void none(fixture::Case &) { }

const QStringList kDescontoZero = {
    at(12, "<Desconto>"),
    el(16, "VLAdiantamentoSalarial", "0.00"),
    el(16, "VLAdiantamento13Salario", "0.00"),
    el(16, "NRFaltas", "0"),
    el(16, "VLValeTransporte", "0.00"),
    el(16, "VLValeAlimentacao", "0.00"),
    el(16, "VLReembolsoVT", "0.00"),
    el(16, "VLReembolsoVA", "0.00"),
    el(16, "VLCreditoConsignado", "0.00"),
    el(16, "VLIndenizacao", "0.00"),
    el(16, "VLContribuicaoPrevidenciaPrivada", "0.00"),
    el(16, "VLContribuicaoFapi", "0.00"),
    el(16, "VLContribuicaoSindicalLaboral", "0.00"),
    el(16, "VLOutrasDeducoesBaseCalculoIRRF", "0.00"),
    at(12, "</Desconto>"),
};

const SectionCase sectionCases[] = {
    {"EmptyTablesOnlyDesconto",
     none,
     {QStringList{el(12, "TPTrabalhador", "1")} + kDescontoZero + QStringList{at(8, "</Contrato>")}},
     {"<Ferias>", "<DecimosTerceiros>", "<Movimentacoes>", "<Outros>", "<Financeiro>", "NRQuantidadeDsr",
      "VLSalarioLiquidoMesAnteriorRescisao", "<Codigos>"}},
    {"DeductionValues",
     [](fixture::Case &c) {
         c.inputs.setText("i_VLAdiantamentoSalarial", "1.000,5");
         c.inputs.setText("i_NRFaltas", "1,5");
         c.inputs.setText("i_VLContribuicaoFapi", "12,345");
         c.inputs.setText("i_VLOutrasDeducoesBaseCalculoIRRF", "-3");
     },
     {{el(16, "VLAdiantamentoSalarial", "1000.50"), el(16, "VLAdiantamento13Salario", "0.00"),
       el(16, "NRFaltas", "1,5")},
      {el(16, "VLContribuicaoFapi", "12.35")},
      {el(16, "VLOutrasDeducoesBaseCalculoIRRF", "-3.00")}}},
    {"WholeAbsences", [](fixture::Case &c) { c.inputs.setText("i_NRFaltas", "2"); }, {{el(16, "NRFaltas", "2")}}},
    {"DeductionsRoundedOnceFromTheTypedDigits",
     [](fixture::Case &c) {
         c.inputs.setText("i_NRFaltas", "0,00004999");
         c.inputs.setText("i_VLValeTransporte", "0,004995");
         c.inputs.setText("i_VLReembolsoVT", "2,675");
     },
     {{el(16, "NRFaltas", "0"), el(16, "VLValeTransporte", "0.00")}, {el(16, "VLReembolsoVT", "2.68")}}},
    {"HolidayPeriods",
     [](fixture::Case &c) {
         c.addFerias(QDate(2023, 2, 11), QDate(2023, 9, 20));
         c.addFerias(QDate(2022, 2, 11), QDate(2023, 2, 10), true);
         c.addFerias(QDate(2021, 2, 11), QDate(2022, 2, 10), false);
     },
     {{el(12, "TPTrabalhador", "1"), at(12, "<Ferias>"), at(16, "<PeriodoAquisitivo>"), el(16, "DTInicio", "20230211"),
       el(16, "DTFim", "20230920"), el(16, "TPQuitacaoFerias", "2"), at(16, "</PeriodoAquisitivo>"),
       at(16, "<PeriodoAquisitivo>"), el(16, "DTInicio", "20220211"), el(16, "DTFim", "20230210"),
       el(16, "TPQuitacaoFerias", "1"), at(16, "</PeriodoAquisitivo>"), at(16, "<PeriodoAquisitivo>"),
       el(16, "DTInicio", "20210211"), el(16, "DTFim", "20220210"), el(16, "TPQuitacaoFerias", "2"),
       at(16, "</PeriodoAquisitivo>"), at(12, "</Ferias>"), at(12, "<Desconto>")}}},
    {"ThirteenthSalaries",
     [](fixture::Case &c) {
         c.add13("2023", false);
         c.add13("2021", true);
         c.add13("2022", false);
     },
     {{at(12, "<DecimosTerceiros>"), at(12, "<DecimoTerceiro>"), el(16, "NRAno", "2023"), el(16, "STPago", "2"),
       at(12, "</DecimoTerceiro>"), at(12, "<DecimoTerceiro>"), el(16, "NRAno", "2021"), el(16, "STPago", "1"),
       at(12, "</DecimoTerceiro>"), at(12, "<DecimoTerceiro>"), el(16, "NRAno", "2022"), el(16, "STPago", "2"),
       at(12, "</DecimoTerceiro>"), at(12, "</DecimosTerceiros>"), at(12, "<Desconto>")}}},
    {"Movements",
     [](fixture::Case &c) {
         c.addMovement("P1 ", "02/05/2023");
         c.addMovement("Z7", "20/06/2023");
     },
     {{at(12, "<Movimentacoes>"), at(16, "<Movimentacao>"), el(20, "CDMotivo", "P1 "),
       el(20, "DTMovimentacao", "20230502"), at(16, "</Movimentacao>"), at(16, "<Movimentacao>"),
       el(20, "CDMotivo", "Z7"), el(20, "DTMovimentacao", "20230620"), at(16, "</Movimentacao>"),
       at(12, "</Movimentacoes>"), at(12, "<Desconto>")}}},
    {"MonthsNewestFirstItemsReversed",
     [](fixture::Case &c) {
         c.addMonth("072023", "1", "2");
         c.addMonth("082023", "3", "1");
         c.monthItems["072023"] = {official("001", "2500"), official("016", "100,1", "NNS")};
         c.monthItems["082023"] = {official("001", "2500"), external("150", "10", "AJUDA DE CUSTO"),
                                   official("003", "12,5", "SSS"), official("004", "7", "NNN"),
                                   external("151", "20,004", "BONUS", "000", "111")};
         c.inputs.setText("eQtdDescansoRemMesAfast", "4");
         c.inputs.setText("eSalarioLiqMesAnteriorResc", "2.345,678");
     },
     {QStringList{at(12, "<Financeiro>"), at(16, "<Salarios>")} + salario("082023", "3", "1")
      + QStringList{at(24, "<Rubricas>")} + rubrica("004")
      + rubrica("003",
                {el(32, "VLRubrica", "12.50"), el(32, "PCPercentualRubrica", "12.50"), el(32, "NRHoras", "12.50")})
      + rubrica("001", {el(32, "VLRubrica", "2500.00")})
      + QStringList{at(24, "</Rubricas>"), at(24, "<RubricasExternas>")} + rubricaExterna("151", "20.00", "000", "111")
      + rubricaExterna("150", "10.00") + QStringList{at(24, "</RubricasExternas>"), at(20, "</Salario>")}
      + salario("072023", "1", "2") + QStringList{at(24, "<Rubricas>")} + rubrica("016", {el(32, "NRHoras", "100.10")})
      + rubrica("001", {el(32, "VLRubrica", "2500.00")})
      + QStringList{at(24, "</Rubricas>"), at(20, "</Salario>"), at(16, "</Salarios>"), el(16, "NRQuantidadeDsr", "4"),
                    el(16, "VLSalarioLiquidoMesAnteriorRescisao", "2345.68"), at(12, "</Financeiro>"),
                    at(12, "<Desconto>")}}},
    {"VariableMonthHasNoSalaryKind",
     [](fixture::Case &c) { c.addMonth("082023", "2", "1"); },
     {{el(24, "TPFormacao", "2"), at(20, "</Salario>")}},
     {"TPSalario"}},
    {"MonthWithoutEntries",
     [](fixture::Case &c) { c.addMonth("082023", "1", "3"); },
     {salario("082023", "1", "3") + QStringList{at(20, "</Salario>")}},
     {"Rubricas"}},
    {"HourlyCodeOnlyInHourlyMonths",
     [](fixture::Case &c) {
         c.addMonth("062023", "1", "1");
         c.addMonth("072023", "1", "2");
         c.addMonth("082023", "1", "3");
         for (const char *m : {"062023", "072023", "082023"})
             c.monthItems[m] = {official("005", "10"), official("035", "20"), official("001", "30")};
     },
     {salario("082023", "1", "3") + QStringList{at(24, "<Rubricas>")} + rubrica("001", {el(32, "VLRubrica", "30.00")})
          + rubrica("035", {el(32, "VLRubrica", "20.00")}) + QStringList{at(24, "</Rubricas>")},
      salario("072023", "1", "2") + QStringList{at(24, "<Rubricas>")} + rubrica("001", {el(32, "VLRubrica", "30.00")})
          + QStringList{at(24, "</Rubricas>")},
      salario("062023", "1", "1") + QStringList{at(24, "<Rubricas>")} + rubrica("001", {el(32, "VLRubrica", "30.00")})
          + rubrica("005", {el(32, "VLRubrica", "10.00")}) + QStringList{at(24, "</Rubricas>")}}},
    {"OnlyHourlyCodeInMonthlyMonthLeavesEmptyBlock",
     [](fixture::Case &c) {
         c.addMonth("082023", "1", "2");
         c.monthItems["082023"] = {official("005", "10")};
     },
     {salario("082023", "1", "2") + QStringList{at(24, "<Rubricas>"), at(24, "</Rubricas>"), at(20, "</Salario>")}}},
    {"OfficialOnlyMonth",
     [](fixture::Case &c) {
         c.addMonth("082023", "1", "2");
         c.monthItems["082023"] = {official("001", "1234,5678")};
     },
     {rubrica("001", {el(32, "VLRubrica", "1234.57")})},
     {"RubricasExternas", "Codigos"}},
    {"ExternalOnlyMonth",
     [](fixture::Case &c) {
         c.addMonth("082023", "1", "2");
         c.monthItems["082023"] = {external("150", "10", "AJUDA DE CUSTO")};
     },
     {salario("082023", "1", "2") + QStringList{at(24, "<RubricasExternas>")} + rubricaExterna("150", "10.00")
          + QStringList{at(24, "</RubricasExternas>"), at(20, "</Salario>")},
      {at(4, "</Empregado>"), at(4, "<Codigos>"), at(8, "<Codigo>"), el(12, "TPCodigo", "2"), el(12, "CDCodigo", "150"),
       el(12, "DSCodigo", "AJUDA DE CUSTO"), at(8, "</Codigo>"), at(4, "</Codigos>"), at(0, "</Empregador>")}},
     {"<Rubricas>"}},
    {"DiscountRowsSkipped",
     [](fixture::Case &c) {
         c.addMonth("082023", "1", "2");
         auto discounted = official("001", "99");
         discounted.rubricaDesconto = "S";
         auto externalDiscount = external("310", "5", "DESCONTO");
         externalDiscount.rubricaDesconto = "S";
         c.monthItems["082023"] = {discounted, externalDiscount};
     },
     {salario("082023", "1", "2") + QStringList{at(20, "</Salario>")}},
     {"Rubrica", ">310<"}},
    {"ExternalWithBlankOfficialFlagNeedsAnN",
     [](fixture::Case &c) {
         c.addMonth("082023", "1", "2");
         c.addMonth("092023", "1", "2");
         auto blank = external("160", "1", "SEM FLAG");
         blank.rubricaOficial = "";
         c.monthItems["082023"] = {blank};
         c.monthItems["092023"] = {blank, external("150", "2", "COM FLAG")};
     },
     {salario("092023", "1", "2") + QStringList{at(24, "<RubricasExternas>")} + rubricaExterna("150", "2.00")
      + rubricaExterna("160", "1.00") + QStringList{at(24, "</RubricasExternas>"), at(20, "</Salario>")}
      + salario("082023", "1", "2") + QStringList{at(20, "</Salario>")}}},
    {"ExternalCodeListedOnce",
     [](fixture::Case &c) {
         for (const char *m : {"062023", "072023", "082023"}) {
             c.addMonth(m, "1", "2");
             c.monthItems[m] = {external("150", "10", "AJUDA DE CUSTO")};
         }
         c.addOtherDiscount("150", "5", "OUTRA DESCRICAO", "000");
         c.addOtherDiscount("301", "12,3", "PENSAO & CIA", "001");
     },
     {{at(12, "<Outros>"), at(16, "<Outro>"), el(20, "CDOutro", "150"), el(20, "VLDesconto", "5.00"),
       el(20, "CDIncidenteTributacao", "000"), at(16, "</Outro>"), at(16, "<Outro>"), el(20, "CDOutro", "301"),
       el(20, "VLDesconto", "12.30"), el(20, "CDIncidenteTributacao", "001"), at(16, "</Outro>"), at(12, "</Outros>"),
       at(8, "</Contrato>")},
      {at(4, "<Codigos>"), at(8, "<Codigo>"), el(12, "TPCodigo", "2"), el(12, "CDCodigo", "150"),
       el(12, "DSCodigo", "AJUDA DE CUSTO"), at(8, "</Codigo>"), at(8, "<Codigo>"), el(12, "TPCodigo", "3"),
       el(12, "CDCodigo", "301"), el(12, "DSCodigo", "PENSAO &amp; CIA"), at(8, "</Codigo>"), at(4, "</Codigos>")}},
     {"OUTRA DESCRICAO"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentSections, ::testing::ValuesIn(sectionCases),
                         [](const auto &rowInfo) { return std::string(rowInfo.param.name); });

class SectionState : public ::testing::Test { };

TEST_F(SectionState, MonthQueryPerMonthAndCursorsAfterwards)
{
    fixture::Case c = fixture::complete();
    c.addMonth("062023", "1", "2");
    c.addMonth("072023", "1", "2");
    c.addMonth("082023", "1", "2");
    c.monthItems["072023"] = {external("150", "1", "A")};
    c.addOtherDiscount("301", "1", "B", "000");
    c.write();
    EXPECT_EQ(c.monthsAsked, QStringList({"082023", "072023", "062023"}));
    EXPECT_EQ(c.tables->JvDadosFinaceiros.currentRow(), 0);
    // The codes stay until the next generation empties them.
    EXPECT_EQ(c.tables->JvCodigosRubricasExt.rowCount(), 2);
    // Writing again gives the same document.
    const QByteArray first = c.write();
    EXPECT_EQ(c.write(), first);
}

}  // namespace
