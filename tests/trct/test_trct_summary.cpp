// The summarised table and the two line lists, in both layouts.

#include "trct/TrctDataSet.h"
#include "trct/TrctLines.h"
#include "trct/TrctSummary.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using core::Money;
using trct::Model;
using trct::OperatorInputs;
using trct::TrctDataSet;
using trct::TrctSummary;

namespace {

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

QStringList column(const core::MemTable &table, const char *field)
{
    QStringList values;
    for (int row = 0; row < table.rowCount(); ++row)
        values << table.valueAt(row, field).toString();
    return values;
}

class Summary : public ::testing::Test {
protected:
    void SetUp() override { data.startRecord(); }
    void prepare(Model model) { summary.prepare(inputs, model); }
    QStringList summarised(const char *field = "Rubrica") const
    {
        return column(summary.JvVerbasResc_Resumido(), field);
    }
    // The rows of one group, up to and including its total line.
    QStringList earningsGroup() const
    {
        const QStringList names = summarised();
        return names.mid(0, names.indexOf(trct::kTotalEarningsLine) + 1);
    }

    TrctDataSet data;
    TrctSummary summary{data};
    OperatorInputs inputs;
};

}  // namespace

TEST(TrctSummaryFillers, KeepEachTotalInTheThirdCell)
{
    const QVector<std::pair<int, int>> cases = {{0, 0}, {1, 1},  {2, 0},  {3, 2},  {4, 1},
                                                {5, 0}, {34, 1}, {36, 2}, {37, 0}, {59, 0}};
    for (const auto &[count, fillers] : cases)
        EXPECT_EQ(trct::fillersAfter(count), fillers) << count;
}

TEST_F(Summary, NormalWithNothingGatheredListsTheMandatoryLines)
{
    prepare(Model::Normal);
    const core::MemTable &earnings = data.JvTermoRescisao_VerbasResc();
    const core::MemTable &deductions = data.JvTermoRescisao_Deducoes();
    ASSERT_EQ(earnings.rowCount(), 33);
    ASSERT_EQ(deductions.rowCount(), 15);
    const QStringList earningNames = column(earnings, "Rubrica");
    EXPECT_EQ(earningNames.indexOf(QString()), 27);  // 27 mandatory lines, then 6 empty rows
    EXPECT_EQ(earningNames.count(QString()), 6);
    EXPECT_EQ(column(deductions, "Rubrica").indexOf(QString()), 9);
    EXPECT_EQ(column(earnings, "CALC_Valor").join(""), "");
    EXPECT_EQ(column(deductions, "CALC_Valor").join(""), "");

    // The summarised table holds everything, zeros included: 59 lines (no
    // filler) and the total; 25 lines, one filler, the total, two fillers and
    // the net. Each total counts as a named line of its group.
    EXPECT_EQ(summary.iVerbasQTD, 60);
    EXPECT_EQ(summary.iDescQTD, 27);
    EXPECT_EQ(summary.JvVerbasResc_Resumido().rowCount(), 60 + 25 + 1 + 1 + 2 + 1);
}

TEST_F(Summary, NormalListsOptionalLinesWithAnAmountLine99IncludedInFullRowsOfThree)
{
    int optional = 0;
    for (const trct::TrctLine &line : trct::earningsLines())
        if (line.kind == trct::LineKind::Optional && line.field != QLatin1String("99_Rub_AjusteSaldoDevedor")
            && optional++ < 13)
            data.setMoney(line.field, money("1"));
    data.setMoney("99_Rub_AjusteSaldoDevedor", money("5"));
    prepare(Model::Normal);
    const QStringList names = column(data.JvTermoRescisao_VerbasResc(), "Rubrica");
    // 27 + 13 lines and line 99, which the total counts, in its place at the
    // end; one empty row completes the last row of three.
    ASSERT_EQ(names.size(), 42);
    EXPECT_EQ(names.at(40), "99-Ajuste Saldo Devedor");
    EXPECT_EQ(names.at(41), QString());
    EXPECT_FALSE(names.contains(trct::kTotalEarningsLine));
    EXPECT_EQ(data.JvTermoRescisao_Deducoes().rowCount(), 15);
}

TEST_F(Summary, ResumidoGroupsKeepOnlyLinesWithAnAmount)
{
    struct Case {
        const char *name;
        QStringList fields;
        QStringList group;  // earnings rows up to the total ("" a filler)
    };
    const QVector<Case> cases = {
        {"two lines, no filler",
         {"51_Rub_Comissoes", "52_Rub_Gratificacoes"},
         {"51-Comissões", "52-Gratificações", trct::kTotalEarningsLine}},
        {"one line, one filler", {"51_Rub_Comissoes"}, {"51-Comissões", "", trct::kTotalEarningsLine}},
        {"three lines, two fillers",
         {"51_Rub_Comissoes", "52_Rub_Gratificacoes", "57_Rub_Gorjetas"},
         {"51-Comissões", "52-Gratificações", "57-Gorjetas", "", "", trct::kTotalEarningsLine}},
    };
    for (const Case &c : cases) {
        data.startRecord();
        for (const QString &field : c.fields)
            data.setMoney(field, money("100"));
        data.JvTermoRescisao().post();
        prepare(Model::Resumido);
        EXPECT_EQ(earningsGroup(), c.group) << c.name;
        EXPECT_EQ(summary.iVerbasQTD, c.fields.size() + 1) << c.name;
    }
}

TEST_F(Summary, ResumidoNetAmountRow)
{
    // Zero net: no net row, the two fillers stay.
    data.setMoney("51_Rub_Comissoes", money("100"));
    data.setMoney("101_Desc_AdiantamentoSalarial", money("100"));
    data.JvTermoRescisao().post();
    prepare(Model::Resumido);
    QStringList names = summarised();
    EXPECT_FALSE(names.contains(trct::kNetAmountLine));
    EXPECT_EQ(names.mid(names.indexOf(trct::kTotalDeductionsLine) + 1), (QStringList{"", ""}));

    // A debt: the row is there with the amount and its sign, as the net box
    // of "1 - Normal" prints it.
    data.setMoney("101_Desc_AdiantamentoSalarial", money("250"));
    data.JvTermoRescisao().post();
    prepare(Model::Resumido);
    names = summarised();
    ASSERT_EQ(names.last(), trct::kNetAmountLine);
    EXPECT_EQ(summarised("Valor").last(), "-150,00");
    EXPECT_EQ(summarised("Tipo").last(), trct::kGroupDeductions);
}

// A negative amount (a reversal in the payroll) counts in the totals, so it
// is printed with its sign wherever its line is, optional or not.
TEST_F(Summary, NegativeAmountsArePrintedWithTheirSign)
{
    data.setMoney("73_Rub_Premios", money("-10"));           // optional
    data.setMoney("51_Rub_Comissoes", money("-20"));         // mandatory
    data.setMoney("52_Rub_Gratificacoes", money("1234.5"));  // printed
    data.JvTermoRescisao().post();
    prepare(Model::Normal);
    const QStringList listed = column(data.JvTermoRescisao_VerbasResc(), "Rubrica");
    const int premios = listed.indexOf("73-Prêmios");
    ASSERT_GE(premios, 0);
    EXPECT_EQ(data.JvTermoRescisao_VerbasResc().valueAt(premios, "CALC_Valor").toString(), "-10,00");
    const int comissoes = listed.indexOf("51-Comissões");
    ASSERT_GE(comissoes, 0);
    EXPECT_EQ(data.JvTermoRescisao_VerbasResc().valueAt(comissoes, "CALC_Valor").toString(), "-20,00");
    EXPECT_EQ(data.JvTermoRescisao_VerbasResc().valueAt(comissoes + 1, "CALC_Valor").toString(), "1.234,50");

    prepare(Model::Resumido);
    const QStringList names = summarised();
    const int inSummary = names.indexOf("73-Prêmios");
    ASSERT_GE(inSummary, 0);
    EXPECT_EQ(summarised("Valor").at(inSummary), "-10,00");
}

TEST_F(Summary, PrintedNamesCarryTheQuantitiesAndAreCut)
{
    inputs.setText("eNumHoras100Perc", "8");
    inputs.setText("eDecimoTercExercicio", "2022");
    inputs.setText("eDecimoTerc1_12_avos", "3");
    inputs.setText("eAvisoPrevioPagarDias", "{30}");
    inputs.setText("eSaldoDiasLiq", "1234");
    inputs.setText("eSaldoDiasLiq_faltas", "5678");
    prepare(Model::Normal);
    QStringList names = summarised();
    EXPECT_TRUE(names.contains("56.2-H Extras 8 horas a  100%"));
    EXPECT_TRUE(names.contains("64-13º Sal. Exercicios 2022 3 /12 avos"));
    EXPECT_TRUE(names.contains("103-Aviso Prev. Indenizado {30} dias"));
    EXPECT_TRUE(names.contains("103.1-Aviso Prev. Proporcional {30} dias"));
    EXPECT_TRUE(names.contains("75-Sobreviso"));
    EXPECT_TRUE(names.contains("90-Ganhos Enventuais Desvinc. do Sal."));
    EXPECT_TRUE(names.contains("117-Constrib. Assistencial"));
    EXPECT_EQ(names.first(), "50-Saldo de Salário 1234/dias (liquido de 5678/faltas e DSR)");
    EXPECT_EQ(names.first().size(), 60);

    inputs.setInHours(true);
    prepare(Model::Normal);
    names = summarised();
    EXPECT_EQ(names.first(), "50-Saldo de Salário 1234/horas (liquido de 5678/faltas e DSR");  // 61 cut to 60
    EXPECT_EQ(column(data.JvTermoRescisao_VerbasResc(), "Rubrica").first(), names.first());
}

TEST_F(Summary, LargeAmountsKeepEveryDigit)
{
    data.setMoney("51_Rub_Comissoes", money("17402173.70"));
    data.setMoney("52_Rub_Gratificacoes", money("999999999999.99"));
    data.JvTermoRescisao().post();
    prepare(Model::Resumido);
    EXPECT_EQ(summarised("Valor").mid(0, 2), (QStringList{"17.402.173,70", "999.999.999.999,99"}));
}

TEST(TrctOperatorInputs, AssignmentsByControlName)
{
    OperatorInputs inputs;
    EXPECT_TRUE(inputs.applyAssignment("eSaldoDiasLiq=14").isEmpty());
    EXPECT_EQ(inputs.text("eSaldoDiasLiq"), "14");
    EXPECT_TRUE(inputs.applyAssignment("chk_50_emHoras=1").isEmpty());
    EXPECT_TRUE(inputs.inHours());
    EXPECT_FALSE(inputs.applyAssignment("chk_50_emHoras=sim").isEmpty());
    EXPECT_FALSE(inputs.applyAssignment("eNaoExiste=1").isEmpty());
    EXPECT_FALSE(inputs.applyAssignment("eSaldoDiasLiq").isEmpty());
}
