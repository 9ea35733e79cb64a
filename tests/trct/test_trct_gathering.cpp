// "  Termo Rescisão": from the case and the month's pay entries to the record.

#include "trct/TrctDataSet.h"
#include "trct/TrctGathering.h"

#include "core/Messages.h"
#include "support/PayrollTables.h"
#include "support/QStringPrinter.h"
#include "tools/PayrollSchema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using core::Money;
using trct::TrctDataSet;

namespace {

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

termination::Record employee(const QVariantMap &values)
{
    const payroll::FieldList fields = demo::schemaOf(QStringLiteral("CADFUN")).definition.fields;
    payroll::Row row;
    for (const payroll::FieldInfo &field : fields)
        row.append(values.value(field.name));
    return termination::Record("CADFUN", fields, row);
}

demo::NamedRow entry(const char *year, const char *month, const char *kind, const char *item, const char *value,
                     const char *codfun = "000100")
{
    return {{"OCORRANO", year}, {"OCORRMES", month}, {"TIPOFOLHA", kind},
            {"HCODIGO", item},  {"CODFUN", codfun},  {"VALOR", value}};
}

// Pay items 001-009 related to TRCT lines; 008's code is missing from the
// TRCT table and 009 has none. Entries of employee 000100 around the
// termination month 07/2023, and one of another employee.
class Gathering : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        fixture::writePayrollTable(fixture::tablePath(folder, "HISTFP"), "HISTFP",
                                   {{{"HCODIGO", "001"}, {"COD_TRCT01", "50"}},
                                    {{"HCODIGO", "002"}, {"COD_TRCT01", "56.1"}},
                                    {{"HCODIGO", "003"}, {"COD_TRCT01", "112.1"}},
                                    {{"HCODIGO", "004"}, {"COD_TRCT01", "67"}},
                                    {{"HCODIGO", "005"}, {"COD_TRCT01", "117"}},
                                    {{"HCODIGO", "006"}, {"COD_TRCT01", "66"}},
                                    {{"HCODIGO", "007"}, {"COD_TRCT01", "115.1"}},
                                    {{"HCODIGO", "008"}, {"COD_TRCT01", "999"}},
                                    {{"HCODIGO", "009"}}});
        fixture::writePayrollTable(folder + "/TabRubricaTRCT.DB", "TabRubricaTRCT",
                                   {{{"TRCT", "50"}},
                                    {{"TRCT", "56.1"}},
                                    {{"TRCT", "112.1"}},
                                    {{"TRCT", "67"}},
                                    {{"TRCT", "117"}},
                                    {{"TRCT", "66"}},
                                    {{"TRCT", "115.1"}}});
        fixture::writePayrollTable(fixture::tablePath(folder, "OCORRENC"), "OCORRENC",
                                   {
                                       entry("2023", "07", "F", "001", "1000.00"),
                                       entry("2023", "07", "D", "001", "200.00005"),  // two kinds, one field
                                       entry("2023", "07", "F", "002", "10.5"),
                                       entry("2023", "07", "F", "003", "300"),
                                       entry("2023", "07", "F", "004", "77"),  // operator's line 67
                                       entry("2023", "07", "F", "005", "11"),  // operator's line 117
                                       entry("2023", "07", "I", "007", "5"),
                                       entry("2023", "07", "F", "008", "900"),    // code not in the TRCT table
                                       entry("2023", "07", "F", "009", "900"),    // no code
                                       entry("2023", "07", "F", "010", "12.34"),  // a pay item HISTFP lacks
                                       entry("2023", "06", "F", "001", "900"),    // another month
                                       entry("2022", "07", "F", "001", "900"),    // another year
                                       entry("2023", "07", "X", "001", "900"),    // a kind not asked for
                                       entry("2023", "07", "F", "001", "900", "000200"),
                                   });
        source.companyFolder = folder;
        source.employee = employee(
            {{"CODFUN", "000100"}, {"DT_INIFERI", QDate(2022, 3, 1)}, {"DT_FINFERI", QDate(2023, 2, 28)}});
        source.shown = {{"DbeDataAfastaFuncionario", "14/07/2023"}};
        source.inputs.setText("i_TPContratoTrabalho", termination::contractTypeItems().first());
        source.inputs.setText("i_TPCausaAfastamento", "SJ2 - Despedida sem justa causa, pelo empregador");
        source.inputs.setText("i_TPCategoriaTrabalhador", "01 - Empregado");
        source.inputs.setText("eSalarioLiqMesAnteriorResc", "2.850,50");
    }

    core::Outcome<trct::GatherResult> gather(const QStringList &answers = {QString()})
    {
        boxes.answerInputs(answers);
        return trct::gatherTrct(source, data, boxes);
    }

    QTemporaryDir dir;
    QString folder;
    trct::TrctSource source;
    TrctDataSet data;
    core::ScriptedMessages boxes;
};

}  // namespace

TEST_F(Gathering, AddsTheTerminationMonthIntoTheFieldOfEachLine)
{
    ASSERT_FALSE(gather().refused());  // the kinds box cancelled: 'F','D','I'
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, trct::kKindsPrompt);
    EXPECT_EQ(data.JvTermoRescisao().state(), core::MemTable::State::Browse);

    EXPECT_EQ(data.money("50_Rub_SaldoDiasSalLiq"), money("1200"));  // 200.00005 to even: 200.0000
    EXPECT_EQ(data.money("56_1_Rub_Horas70"), money("10.5"));
    EXPECT_EQ(data.money("112_1_Desc_PrevidenciaSocial"), money("300"));
    EXPECT_EQ(data.money("115_1_FaltasNaoJustificadas"), money("5"));
    EXPECT_TRUE(data.JvTermoRescisao().isNull("67_Rub_FeriasOutros"));
    EXPECT_TRUE(data.JvTermoRescisao().isNull("117_Desc_DescContribAssit"));
    EXPECT_EQ(data.money(trct::kTotalEarnings), money("1210.5"));
    EXPECT_EQ(data.money(trct::kTotalDeductions), money("305"));
    EXPECT_EQ(data.money("23_EmpregadoSalarioMesAntAfast"), money("2850.5"));
    EXPECT_TRUE(boxes.errors().isEmpty());
}

// The form leaves lines 67 and 117 to the operator and has no line for some
// entries: the gathering says what they hold instead of dropping them.
TEST_F(Gathering, ProposesTheOperatorsLinesAndListsEntriesWithoutALine)
{
    const core::Outcome<trct::GatherResult> result = gather();
    ASSERT_FALSE(result.refused());
    ASSERT_EQ(result->proposals.size(), 2);
    EXPECT_EQ(result->proposals.at(0).field, "67_Rub_FeriasOutros");
    EXPECT_EQ(result->proposals.at(0).amount, money("77"));
    EXPECT_EQ(result->proposals.at(1).field, "117_Desc_DescContribAssit");
    EXPECT_EQ(trct::describeProposal(result->proposals.at(1)), "linha 117: 11,00");
    EXPECT_TRUE(data.JvTermoRescisao().isNull("67_Rub_FeriasOutros"));  // proposed, not added

    QStringList listed;
    for (const trct::UnrelatedEntry &e : result->unrelated)
        listed << trct::describeEntry(e);
    EXPECT_EQ(listed,
              (QStringList{"008 (folha F): 900,00 [código do TRCT 999 não é linha do termo]", "009 (folha F): 900,00",
                           "010 (folha F): 12,34"}));

    // Only the kinds asked for.
    EXPECT_TRUE(gather({"D"})->unrelated.isEmpty());
    EXPECT_TRUE(gather({"D"})->proposals.isEmpty());
}

TEST_F(Gathering, KindsAnswerChoosesTheEntries)
{
    const QVector<std::pair<QString, const char *>> cases = {
        {"F", "1000"}, {"'F'", "1000"}, {" 'F' , 'D' ", "1200"}, {"D,", "200"}, {"I", ""},
    };
    for (const auto &[answer, line50] : cases) {
        ASSERT_FALSE(gather({answer}).refused()) << qPrintable(answer);
        if (*line50)
            EXPECT_EQ(data.money("50_Rub_SaldoDiasSalLiq"), money(line50)) << qPrintable(answer);
        else
            EXPECT_TRUE(data.JvTermoRescisao().isNull("50_Rub_SaldoDiasSalLiq")) << qPrintable(answer);
    }
}

TEST(TrctKinds, AnswerIsSplitAndUnquoted)
{
    EXPECT_EQ(trct::parseKinds("'F','D','I'"), (QStringList{"F", "D", "I"}));
    EXPECT_EQ(trct::parseKinds(" F , 'D' "), (QStringList{"F", "D"}));
    EXPECT_EQ(trct::parseKinds("''F''"), (QStringList{"'F'"}));  // one pair only
    EXPECT_EQ(trct::parseKinds("F'); DROP TABLE x; --"), (QStringList{"F'); DROP TABLE x; --"}));
    EXPECT_TRUE(trct::parseKinds("").isEmpty());
    EXPECT_TRUE(trct::parseKinds(" , '' ,").isEmpty());
}

TEST_F(Gathering, KindsAreBoundNeverSpliced)
{
    const termination::SqlText sql = trct::trctEntriesSql("000100", {"F'); --", "D"}, "14/07/2023");
    EXPECT_FALSE(sql.lines.join(" ").contains("F'"));
    EXPECT_EQ(sql.params, (QVariantList{"000100", "F'); --", "D", "2023", "07"}));
    const termination::SqlText month = trct::monthEntriesSql("000100", {"F'); --"}, "14/07/2023");
    EXPECT_FALSE(month.lines.join(" ").contains("F'"));
    EXPECT_EQ(month.params, (QVariantList{"000100", "F'); --", "2023", "07"}));
    ASSERT_FALSE(gather({"F') OR ('1'='1"}).refused());
    EXPECT_TRUE(data.JvTermoRescisao().isNull("50_Rub_SaldoDiasSalLiq"));
}

TEST_F(Gathering, HeaderFromTheCase)
{
    source.shown.insert("DbeEnderecoEmpregador", "RUA X");
    source.shown.insert("DbeNumEnderecoEmpregador", "100");
    source.shown.insert("DbeNumeroCarteiraProf", "4512300");
    source.shown.insert("DbeSerieCartProf", "12");
    source.shown.insert("DbeSiglaUfCarteira", "SP");
    source.shown.insert("DbeNomeSindicato", "SIND");
    source.inputs.setText("edEnderecoFuncionario", "RUA DOS TRILHOS");
    source.inputs.setText("edNumeroFuncionario", "1200");
    source.inputs.setText("eNumeroCnpjSindicatoFilial", "123");
    ASSERT_FALSE(gather().refused());
    EXPECT_EQ(data.displayText("03_EmpregadorEndereco"), "RUA X,100");
    EXPECT_EQ(data.displayText("12_EmpregadoEndereco"), "RUA DOS TRILHOS,1200");
    EXPECT_EQ(data.displayText("17_EmpregadoNumCarteiraTrab"), "4512300, 12 , SP");
    EXPECT_EQ(data.displayText("32_EmpregadoCNPJeNomeEntSind"), "123 - SIND");
    EXPECT_EQ(data.displayText("26_EmpregadoDataAfast"), "14/07/2023");
    EXPECT_EQ(data.displayText("27_EmpregadoCodAfast"), "SJ2");
    EXPECT_EQ(data.displayText("DescCodAfastamento"), " - Despedida sem justa causa, pelo empregador");
    EXPECT_EQ(data.displayText("DescCategoriaTrab"), " - Empregado");

    source.inputs.setText("i_TPCausaAfastamento", "R1 - Ddemissão por acordo");
    ASSERT_FALSE(gather().refused());
    EXPECT_EQ(data.displayText("27_EmpregadoCodAfast"), "R1 ");
    EXPECT_EQ(data.displayText("DescCodAfastamento"), "- Ddemissão por acordo");
}

TEST_F(Gathering, EmptyTerminationDateGathersNothing)
{
    source.shown.insert("DbeDataAfastaFuncionario", "");
    ASSERT_FALSE(gather().refused());
    for (const core::FieldDef &field : trct::recordFields()) {
        if (trct::isMoneyField(field.name) && !field.calc && field.name != "23_EmpregadoSalarioMesAntAfast") {
            EXPECT_TRUE(data.JvTermoRescisao().isNull(field.name)) << qPrintable(field.name);
        }
    }
    EXPECT_EQ(data.displayText(trct::kNetAmount), "0,00");
}

TEST_F(Gathering, VacationPeriodOnlyWithLine66)
{
    EXPECT_EQ(gather()->vacation.start, "");
    QFile::remove(fixture::tablePath(folder, "OCORRENC"));
    fixture::writePayrollTable(fixture::tablePath(folder, "OCORRENC"), "OCORRENC",
                               {entry("2023", "07", "F", "006", "1500")});
    const core::Outcome<trct::GatherResult> result = gather();
    EXPECT_EQ(result->vacation.start, "01/03/2022");
    EXPECT_EQ(result->vacation.end, "28/02/2023");
}

TEST_F(Gathering, RefusalsStopBeforeTheDataSetChanges)
{
    ASSERT_FALSE(gather().refused());
    const Money before = data.money(trct::kNetAmount);

    struct Case {
        const char *name;
        std::function<void(trct::TrctSource &)> change;
        QStringList answers;
        QString message;  // a part of the refusal
        int inputBoxes;
    };
    const QVector<Case> cases = {
        {"no contract type", [](auto &s) { s.inputs.setText("i_TPContratoTrabalho", ""); }, {}, "Tipo de contrato", 0},
        {"no cause", [](auto &s) { s.inputs.setText("i_TPCausaAfastamento", ""); }, {}, "Causa do afastamento", 0},
        {"no category",
         [](auto &s) { s.inputs.setText("i_TPCategoriaTrabalhador", ""); },
         {},
         "Categoria do trabalhador",
         0},
        {"salary no number",
         [](auto &s) { s.inputs.setText("eSalarioLiqMesAnteriorResc", "12a"); },
         {},
         "eSalarioLiqMesAnteriorResc",
         0},
        {"no kinds", [](auto &) {}, {" , "}, "Nenhum tipo de folha", 1},
        {"no entries table",
         [](auto &s) { QFile::remove(fixture::tablePath(s.companyFolder, "OCORRENC")); },
         {},
         "Ocorrenc",
         1},
    };
    for (const Case &c : cases) {
        trct::TrctSource saved = source;
        c.change(source);
        boxes.clear();
        const core::Outcome<trct::GatherResult> outcome = gather(c.answers);
        ASSERT_TRUE(outcome.refused()) << c.name;
        EXPECT_TRUE(outcome.refusal().contains(c.message, Qt::CaseInsensitive))
            << c.name << ": " << qPrintable(outcome.refusal());
        EXPECT_EQ(boxes.shown().size(), c.inputBoxes) << c.name << ": the refusal is the caller's to show";
        EXPECT_EQ(data.money(trct::kNetAmount), before) << c.name;
        source = saved;
    }
    source.inputs.setText("i_TPContratoTrabalho", "");
    source.inputs.setText("i_TPCausaAfastamento", "");
    boxes.clear();
    EXPECT_EQ(gather().told(), QStringList{"Tipo de contrato de trabalho não foi selecionado!!!"});
}
