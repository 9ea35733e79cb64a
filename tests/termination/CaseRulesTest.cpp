#include "support/QStringPrinter.h"
#include "termination/CaseFill.h"
#include "termination/CaseLoader.h"
#include "termination/CaseQueries.h"

#include <gtest/gtest.h>

using namespace termination;

TEST(CaseRules, AddressSplit)
{
    struct Case {
        const char *address, *street, *number;
    };
    const Case cases[] = {
        {"RUA DAS FLORES, 123", "RUA DAS FLORES", "123"},
        {"RUA A,45 FUNDOS", "RUA A FUNDOS", "45"},
        {"RUA A, S/N", "RUA A, S/N", "0"},
        {"AV. B, 10, APTO 3", "AV. B, 10, APTO 3", ""},
        {"RUA C, 1234567890", "RUA C90", "12345678"},
        {"RUA SEM NUMERO", "RUA SEM NUMERO", ""},
        {"", "", ""},
        {",7", "", "7"},
    };
    for (const Case &c : cases) {
        const AddressParts parts = splitAddress(QString::fromUtf8(c.address));
        EXPECT_EQ(parts.street, QString::fromUtf8(c.street)) << c.address;
        EXPECT_EQ(parts.number, QString::fromUtf8(c.number)) << c.address;
    }
}

TEST(CaseRules, ProposedCause)
{
    const QStringList &items = causeItems();
    const QVector<QPair<QString, QString>> cases = {
        {"I1", items[0]},  {"I4", items[0]},  {"K", items[1]},  {"H", items[1]},  {"J", items[6]},   {"S", items[7]},
        {"I3", items[8]},  {"I2", items[10]}, {"L", items[11]}, {"M", items[11]}, {"N1", items[11]}, {"N2", items[11]},
        {"N3", items[11]}, {"i1", ""},        {"I1 ", ""},      {"", ""},         {"Z", ""},
    };
    for (const auto &[code, item] : cases)
        EXPECT_EQ(proposedCause(code), item) << code.toStdString();
}

TEST(CaseRules, ProposedContractFromVinculo)
{
    const QStringList &types = contractTypeItems();
    const QStringList &categories = categoryItems();
    EXPECT_EQ(proposedContract("1").contractType, types[0]);
    EXPECT_EQ(proposedContract("4").contractType, types[1]);
    for (int bond = 1; bond <= 7; ++bond)
        EXPECT_EQ(proposedContract(QString::number(bond)).category, categories[bond - 1]);
    for (const char *none : {"2", "3", "5", "6", "7"})
        EXPECT_EQ(proposedContract(none).contractType, "") << none;
    for (const char *none : {"0", "8", "", "01", " 1", "a"}) {
        EXPECT_EQ(proposedContract(none).category, "") << none;
        EXPECT_EQ(proposedContract(none).contractType, "") << none;
    }
}

TEST(CaseRules, ProportionalThirteenthMonths)
{
    struct Case {
        const char *admission, *termination;
        int months;
    };
    const Case cases[] = {
        {"20/03/2023", "10/09/2023", 6},  // both days count: 9 - 3 + 1 - 1 - 0
        {"05/03/2023", "20/09/2023", 6},  // 9 - 3 + 1 - 0 - 1
        {"15/03/2023", "15/09/2023", 7},  // day 15 is not below 15
        {"14/03/2023", "14/09/2023", 5},
        {"10/05/2019", "14/07/2023", 6},  // another year: only the termination day counts
        {"10/05/2019", "15/07/2023", 7},
        {"", "20/01/2023", 1},
        {"10/09/2023", "12/09/2023", 0},  // both days below 15 in one month: no month, not -1
    };
    for (const Case &c : cases)
        EXPECT_EQ(proportionalMonths(c.admission, c.termination), c.months) << c.admission << " " << c.termination;
}

TEST(CaseRules, ProportionalThirteenthValueRoundsToNearest)
{
    using core::Money;
    EXPECT_EQ(proportionalThirteenth(Money::fromInteger(1200), 6), Money::fromInteger(600));
    // 1000 / 12 * 7 = 583,33333...
    EXPECT_EQ(proportionalThirteenth(Money::fromInteger(1000), 7), Money::fromUnits(5833333));
    // 1000 / 12 * 5 = 416,66666...
    EXPECT_EQ(proportionalThirteenth(Money::fromInteger(1000), 5), Money::fromUnits(4166667));
    EXPECT_EQ(proportionalThirteenth(Money::fromInteger(1000), 0), Money());
}

TEST(CaseRules, TipoSalarioFromTipoPag)
{
    EXPECT_EQ(tipoSalarioFor("1"), "2");
    EXPECT_EQ(tipoSalarioFor("5"), "1");
    EXPECT_EQ(tipoSalarioFor("3"), "1");
    EXPECT_EQ(tipoSalarioFor(""), "1");
}

TEST(CaseQueries, MonthEntriesBindValuesInOrder)
{
    const SqlText sql = monthEntriesSql("010036", "072023");
    EXPECT_EQ(sql.params, QVariantList({"2023", "07", "010036", "F", "N"}));
    EXPECT_EQ(sql.lines.mid(9),
              QStringList({" WHERE   (Ocorrenc.OCORRANO = ?)", "    AND  (Ocorrenc.OCORRMES = ?)",
                           "    AND  (Ocorrenc.CODFUN = ?)", "    AND  (Ocorrenc.TIPOFOLHA = ?) ",
                           "    AND  (Tabrubricas.Desconto = ?)", " ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES"}));
    const SqlText decimos = decimosTerceirosSql("010036", "2023");
    EXPECT_EQ(decimos.params, QVariantList({"D", "010036", "026", "2023"}));
    EXPECT_EQ(decimos.lines.mid(5),
              QStringList({" WHERE   (Ocorrenc.TIPOFOLHA = ?) ", "    AND  (Ocorrenc.CODFUN = ?) ",
                           "    AND  (Fixaocor.FCODIGO = ?) ", "    AND  (Ocorrenc.OCORRANO <> ?) ",
                           " ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES "}));
    // A quote in a value stays a value.
    EXPECT_EQ(feriasSql("01'0036").params.at(1), "01'0036");
}
