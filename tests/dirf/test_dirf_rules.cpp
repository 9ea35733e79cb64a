// The accumulation rules of one pay entry, and the month it goes to.
#include "dirf/Collection.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using core::Money;
using namespace dirf;

enum Basis { Competence, Cash };

struct RuleCase {
    const char *name;
    const char *group;
    const char *kind;
    const char *f1;
    const char *f2;
    bool dismissed;
    Basis basis;
    int month;  // the entry's target month, as computed
    // What the entry adds to each field (cents); absent fields stay zero.
    std::vector<std::pair<ValueField, int>> expected;
};

constexpr int V = 10000;  // every entry is worth R$ 100,00 = 10000 cents

const RuleCase kRules[] = {
    {"SalaryTaxable", "", "F", "1", "1", false, Competence, 5, {{RendTributavel, V}}},
    {"DeductionSubtracts", "", "F", "1", "0", false, Competence, 5, {{RendTributavel, -V}}},
    {"NeitherFlagNothing", "", "F", "1", "2", false, Competence, 5, {}},
    {"ThirteenthKindD", "019", "D", "2", "1", false, Competence, 13, {{RendTributavel, V}}},
    {"ThirteenthItemKindF", "", "F", "2", "1", true, Competence, 13, {{RendTributavel, V}}},
    {"HolidayKindI", "021", "I", "3", "1", false, Competence, 5, {{RendTributavel, V}}},
    {"HolidayFlagKindF", "", "F", "3", "1", false, Competence, 5, {}},
    {"AdvanceKindA", "017", "A", "1", "1", false, Competence, 5, {}},
    {"InssMonthly", "012", "F", "1", "0", false, Competence, 5, {{RendTributavel, -V}, {PrevOficial, V}}},
    {"Inss13EmployedD", "014", "D", "0", "0", false, Competence, 13, {{PrevOficial, V}}},
    {"Inss13EmployedF", "014", "F", "0", "0", false, Competence, 13, {}},
    {"Inss13DismissedF", "014", "F", "0", "0", true, Competence, 13, {{PrevOficial, V}}},
    {"Inss13DismissedD", "014", "D", "0", "0", true, Competence, 13, {}},
    {"Dependants", "034", "F", "0", "0", false, Competence, 5, {{Dependentes, V}}},
    {"DependantsHoliday", "036", "F", "0", "0", false, Competence, 5, {{Dependentes, V}}},
    {"Dependants13D", "035", "D", "0", "0", false, Competence, 13, {{Dependentes, V}}},
    {"Dependants13DismissedF", "035", "F", "0", "0", true, Competence, 13, {{Dependentes, V}}},
    {"TaxMonthly", "016", "F", "0", "0", false, Competence, 5, {{ImpostoRetido, V}}},
    {"TaxHoliday", "020", "F", "0", "0", false, Competence, 5, {{ImpostoRetido, V}}},
    {"TaxAdvanceCompetence", "016", "A", "0", "0", false, Competence, 5, {}},
    {"TaxAdvanceCash", "016", "A", "0", "0", false, Cash, 5, {{ImpostoRetido, V}}},
    {"Tax13D", "018", "D", "0", "0", false, Competence, 13, {{ImpostoRetido, V}}},
    {"Tax13DismissedF", "018", "F", "0", "0", true, Competence, 13, {{ImpostoRetido, V}}},
    {"IndemnityDismissed", "046", "F", "0", "0", true, Competence, 5, {{Isentos_IndenizaOuRescisa, V}}},
    {"IndemnityEmployed", "009", "F", "0", "0", false, Competence, 5, {}},
    {"AlimonyAnyKind", "701", "I", "0", "0", false, Competence, 5, {{PensaoAlimenticia, V}}},
    {"SimplifiedMonthly", "787", "F", "0", "0", false, Competence, 5, {{DescontoSimplificado, V}}},
    {"Simplified13OnlyThat", "788", "D", "2", "1", false, Competence, 13, {{DescontoSimplificado, V}}},
    {"Simplified13KindF", "788", "F", "0", "0", false, Competence, 13, {}},
    {"CashAdvance", "017", "A", "1", "1", false, Cash, 5, {{RendTributavel, V}}},
    {"CashHolidayI", "021", "I", "3", "1", false, Cash, 5, {{RendTributavel, V}}},
    {"CashHolidayA", "021", "A", "3", "1", false, Cash, 5, {{RendTributavel, V}}},
    {"CashSalaryNothing", "", "F", "1", "1", false, Cash, 5, {}},
    {"Cash13EmployedD", "019", "D", "2", "1", false, Cash, 13, {{RendTributavel, V}}},
    {"Cash13EmployedF", "019", "F", "2", "1", false, Cash, 13, {}},
    {"Cash13DismissedF", "019", "F", "2", "1", true, Cash, 13, {{RendTributavel, V}}},
};

class Rules : public ::testing::TestWithParam<RuleCase> { };

TEST_P(Rules, AddsToItsFieldsOnly)
{
    const RuleCase &c = GetParam();
    PayEntry e;
    e.ano = "2023";
    e.mes = "05";
    e.grupo = c.group;
    e.tipo = c.kind;
    e.f1 = c.f1;
    e.f2 = c.f2;
    e.valor = Money::fromInteger(100);
    const int month = targetMonth(e);
    EXPECT_EQ(month, c.month);

    MonthValues row;
    Money pse;
    GravaTmp(row, month, e, c.dismissed, {c.basis == Cash, false}, pse);
    for (int f = 0; f < kValueFieldCount; ++f) {
        int cents = 0;
        for (const auto &[field, value] : c.expected) {
            if (field == f)
                cents = value;
        }
        EXPECT_EQ(row[ValueField(f)], Money::fromUnits(std::int64_t(cents) * 100))
            << valueFieldName(ValueField(f)).toStdString();
    }
    EXPECT_TRUE(pse.isZero());
}

INSTANTIATE_TEST_SUITE_P(Dirf, Rules, ::testing::ValuesIn(kRules),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(DirfRules, HealthPlanCountsOnlyWithTheBox)
{
    PayEntry e;
    e.mes = "03";
    e.grupo = "700";
    e.tipo = "F";
    e.valor = Money::fromUnits(1854000);
    MonthValues row;
    Money pse;
    GravaTmp(row, 3, e, false, {false, false}, pse);
    EXPECT_TRUE(row[PSE_ValorPagoAnoTitular].isZero());
    EXPECT_TRUE(pse.isZero());
    GravaTmp(row, 3, e, false, {false, true}, pse);
    GravaTmp(row, 3, e, false, {false, true}, pse);
    EXPECT_EQ(row[PSE_ValorPagoAnoTitular], Money::fromUnits(3708000));
    EXPECT_EQ(pse, Money::fromUnits(3708000));
}

TEST(DirfRules, MonthsOutsideTheYearHaveNoRow)
{
    struct Case {
        const char *mes;
        const char *group;
        const char *kind;
        const char *f1;
        int month;
    };
    const Case cases[] = {{"01", "", "F", "1", 1},     {"12", "", "F", "1", 12}, {"00", "", "F", "1", 0},
                          {"13", "", "F", "1", 0},     {"", "", "F", "1", 0},    {"AB", "", "F", "1", 0},
                          {"00", "014", "F", "1", 13}, {"13", "", "D", "2", 13}, {"13", "", "I", "2", 0}};
    for (const Case &c : cases) {
        PayEntry e;
        e.mes = c.mes;
        e.grupo = c.group;
        e.tipo = c.kind;
        e.f1 = c.f1;
        EXPECT_EQ(targetMonth(e), c.month) << c.mes << " " << c.group << " " << c.kind;
    }
}

TEST(DirfRules, MonthNamesAndNumbers)
{
    EXPECT_EQ(GetMes(1), "Janeiro");
    EXPECT_EQ(GetMes(3), "Março");
    EXPECT_EQ(GetMes(13), "Décimo Terceiro");
    EXPECT_EQ(GetMes(0), "");
    EXPECT_EQ(GetMes(14), "");
    EXPECT_EQ(FormataMes(1), "01");
    EXPECT_EQ(FormataMes(11), "11");
}

}  // namespace
