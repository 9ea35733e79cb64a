// The TRCT record, its totals and display rules, and the line lists.

#include "trct/TrctDataSet.h"
#include "trct/TrctLines.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using core::Money;
using trct::TrctDataSet;

namespace {

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

}  // namespace

TEST(TrctRecord, FieldsInOrderWithTheirWidths)
{
    const QVector<core::FieldDef> &fields = trct::recordFields();
    ASSERT_EQ(fields.size(), 34 + 59 + 1 + 25 + 2 + 1);
    EXPECT_EQ(fields.first().name, "01_Empregador_CnpjCei");
    EXPECT_EQ(fields.first().size, 14);
    EXPECT_EQ(fields.at(22).name, "23_EmpregadoSalarioMesAntAfast");
    EXPECT_EQ(fields.at(34).name, "50_Rub_SaldoDiasSalLiq");
    EXPECT_EQ(fields.at(34 + 59).name, "TotalBrutoVerbasResc");
    EXPECT_EQ(fields.at(34 + 60).name, "100_Desc_PensaoAliment");
    EXPECT_EQ(fields.at(34 + 60 + 25).name, "TotalBrutoDescontos");
    EXPECT_EQ(fields.at(34 + 60 + 26).name, "ValorRescisorioLiquido");
    EXPECT_EQ(fields.last().name, "ValorRescLiquido_Extenso");
    EXPECT_EQ(fields.last().size, 200);
    EXPECT_EQ(trct::earningsLines().size(), 59);
    EXPECT_EQ(trct::deductionLines().size(), 25);
}

TEST(TrctRecord, LineCodesComeFromTheFieldNames)
{
    const QVector<std::pair<const char *, const char *>> cases = {
        {"51_Rub_Comissoes", "51"},
        {"56_1_Rub_Horas70", "56.1"},
        {"89_1_Art479Clt", "89.1"},
        {"104_1_DescMultaArt487_2Clt", "104.1"},
        {"112_2_Desc_PrevidenciaSocial13", "112.2"},
        {"118_Desc_ConvMedico", "118"},
        {"DescCodAfastamento", ""},
    };
    for (const auto &[field, code] : cases)
        EXPECT_EQ(trct::lineCodeOf(field), QString::fromLatin1(code)) << field;
}

TEST(TrctRecord, FreshRecordHasZeroTotals)
{
    TrctDataSet data;
    data.startRecord();
    for (const char *total : {trct::kTotalEarnings, trct::kTotalDeductions, trct::kNetAmount})
        EXPECT_EQ(data.displayText(total), "0,00") << total;
}

TEST(TrctRecord, TotalsFollowEveryChangeWhileEditingAndAfterPost)
{
    TrctDataSet data;
    data.startRecord();
    data.setMoney("50_Rub_SaldoDiasSalLiq", money("1000.0001"));
    data.setMoney("99_Rub_AjusteSaldoDevedor", money("0.0002"));
    data.setMoney("98_1_IndenizArt392CLT", money("10"));
    EXPECT_EQ(data.money(trct::kTotalEarnings), money("1010.0003"));  // before post: exact, no rounding
    data.JvTermoRescisao().post();

    data.setMoney("112_1_Desc_PrevidenciaSocial", money("2000"));
    data.setMoney("115_1_FaltasNaoJustificadas", money("0.5"));
    EXPECT_EQ(data.money(trct::kTotalDeductions), money("2000.5"));
    EXPECT_EQ(data.money(trct::kNetAmount), money("-990.4997"));  // a debt stays negative

    // The operator's lines count like any other.
    ASSERT_TRUE(data.setFieldText("67_Rub_FeriasOutros", "1.000,50").isEmpty());
    ASSERT_TRUE(data.setFieldText("117_Desc_DescContribAssit", "0,5").isEmpty());
    EXPECT_EQ(data.money(trct::kTotalEarnings), money("2010.5003"));
    EXPECT_EQ(data.money(trct::kTotalDeductions), money("2001"));
    ASSERT_TRUE(data.setFieldText("67_Rub_FeriasOutros", "").isEmpty());  // empty counts as zero
    EXPECT_TRUE(data.JvTermoRescisao().isNull("67_Rub_FeriasOutros"));
    data.JvTermoRescisao().post();
    EXPECT_EQ(data.displayText(trct::kNetAmount), "-991,00");  // -990,9997
}

TEST(TrctRecord, MoneyFieldsShowByTheirRule)
{
    struct Case {
        const char *field;
        const char *amount;
        const char *shown;
        const char *edited;
    };
    const Case cases[] = {
        {"TotalBrutoVerbasResc", "1234.5", "1234,50", "1234,50"},
        {"23_EmpregadoSalarioMesAntAfast", "1234.5", "R$ 1.234,50", "1234,50"},
        {"118_Desc_ConvMedico", "0.5", "R$ 0,50", "0,50"},
        {"51_Rub_Comissoes", "1234.5", "1234,5", "1234,5"},
        {"51_Rub_Comissoes", "1234", "1234", "1234"},
    };
    for (const Case &c : cases) {
        TrctDataSet data;
        data.startRecord();
        if (QString(c.field) == "TotalBrutoVerbasResc")
            data.setMoney("50_Rub_SaldoDiasSalLiq", money(c.amount));
        else
            data.setMoney(c.field, money(c.amount));
        EXPECT_EQ(data.displayText(c.field).replace(QChar(0xa0), ' '), c.shown) << c.field;
        EXPECT_EQ(data.editText(c.field), c.edited) << c.field;
    }
    TrctDataSet data;
    data.startRecord();
    EXPECT_EQ(data.displayText("23_EmpregadoSalarioMesAntAfast"), "");  // empty box
}

TEST(TrctRecord, TextsAreCutToTheirWidthAndBadAmountsRefused)
{
    TrctDataSet data;
    data.startRecord();
    const QString contract(117, 'x');
    ASSERT_TRUE(data.setFieldText("21_EmpregadoTipoContrato", contract).isEmpty());
    EXPECT_EQ(data.displayText("21_EmpregadoTipoContrato").size(), 75);
    ASSERT_TRUE(data.setFieldText("30_EmpregadoCatTrab", "03 - Trabalhador não vinculado ao RGPS").isEmpty());
    EXPECT_EQ(data.displayText("30_EmpregadoCatTrab"), "03 - Trabalhador não");

    data.setMoney("51_Rub_Comissoes", money("10"));
    const QString problem = data.setFieldText("51_Rub_Comissoes", "12a");
    EXPECT_TRUE(problem.contains("51_Rub_Comissoes")) << qPrintable(problem);
    EXPECT_EQ(data.money("51_Rub_Comissoes"), money("10"));
    EXPECT_FALSE(data.setFieldText(trct::kNetAmount, "1").isEmpty());
}

TEST(TrctLists, CalcValorShowsEveryAmountButZero)
{
    TrctDataSet data;
    data.emptyLists();
    core::MemTable &list = data.JvTermoRescisao_VerbasResc();
    for (const char *amount : {"0", "-5", "1234.5", "0.004", "1006291062.68"}) {
        list.append();
        list.setValue("Valor", QVariant::fromValue(money(amount)));
        list.post();
    }
    EXPECT_EQ(list.valueAt(0, "CALC_Valor").toString(), "");
    EXPECT_EQ(list.valueAt(1, "CALC_Valor").toString(), "-5,00");
    EXPECT_EQ(list.valueAt(2, "CALC_Valor").toString(), "1.234,50");
    EXPECT_EQ(trct::displayTextAt(list, 2, "CALC_Valor"), "1.234,50");
    EXPECT_EQ(list.valueAt(3, "CALC_Valor").toString(), "0,00");
    EXPECT_EQ(list.valueAt(4, "CALC_Valor").toString(), "1.006.291.062,68");  // every digit
}
