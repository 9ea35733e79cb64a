#include "core/TextHelpers.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace core;

namespace {

TEST(TextHelpers, PadsWithoutEverCutting)
{
    EXPECT_EQ(LPad(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
    EXPECT_EQ(LPad(QStringLiteral("007"), 3, u'0'), QStringLiteral("007"));
    EXPECT_EQ(LPad(QStringLiteral("1234"), 3, u'0'), QStringLiteral("1234"));
    EXPECT_EQ(LPad(QString(), 3, u'0'), QStringLiteral("000"));
    EXPECT_EQ(LPad(QStringLiteral("Ã"), 3, u'*'), QStringLiteral("**Ã"));
    EXPECT_EQ(LPad(QStringLiteral("7"), -1, u'0'), QStringLiteral("7"));
    EXPECT_EQ(RPad(QStringLiteral("AB"), 4, u'X'), QStringLiteral("ABXX"));
    EXPECT_EQ(RPad(QStringLiteral("ABCDE"), 4, u'X'), QStringLiteral("ABCDE"));
    EXPECT_EQ(RPad(QString(), 2, u' '), QStringLiteral("  "));
}

TEST(TextHelpers, PreencheCharAppendsTheWholeFiller)
{
    EXPECT_EQ(PreencheChar(QStringLiteral("123"), QStringLiteral("0"), 6), QStringLiteral("123000"));
    EXPECT_EQ(PreencheChar(QStringLiteral("123"), QStringLiteral("00"), 6), QStringLiteral("1230000"));
    EXPECT_EQ(PreencheChar(QStringLiteral("123456"), QStringLiteral("0"), 6), QStringLiteral("123456"));
    EXPECT_EQ(PreencheChar(QStringLiteral("1234567"), QStringLiteral("0"), 6), QStringLiteral("1234567"));
    // An empty filler would never reach the width.
    EXPECT_THROW(PreencheChar(QStringLiteral("1"), QString(), 6), std::invalid_argument);
    EXPECT_EQ(PreencheChar(QStringLiteral("123456"), QString(), 6), QStringLiteral("123456"));
}

TEST(TextHelpers, DecimalPontoTakesEveryPointForGrouping)
{
    EXPECT_EQ(DecimalPonto(QStringLiteral("1.234.567,89")), QStringLiteral("1234567.89"));
    EXPECT_EQ(DecimalPonto(QStringLiteral("1.234,56")), QStringLiteral("1234.56"));
    EXPECT_EQ(DecimalPonto(QStringLiteral("12,5")), QStringLiteral("12.5"));
    EXPECT_EQ(DecimalPonto(QStringLiteral("12.5")), QStringLiteral("125"));
    EXPECT_EQ(DecimalPonto(QString()), QString());
}

struct NumberCase {
    const char *text;
    int value;
};

TEST(TextHelpers, PurifynumeroReadsTheLeadingNumber)
{
    const NumberCase cases[] = {
        {", 123 fundos", 123},
        {",123", 123},
        {" 45", 45},
        {",  45", 0},  // only one blank is skipped
        {"  45", 0},
        {" ,45", 0},  // the comma must come first
        {"S/N", 0},
        {"", 0},
        {",", 0},
        {"12a3", 12},
        {"000000000000000123", 123},
        {"2147483647", 2147483647},
        {"-5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(purifynumero(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST(TextHelpers, PurifynumeroKeepsFortyCharactersAfterTheComma)
{
    const QString digits41 = QString(39, u'0') + QStringLiteral("12");  // 41 characters
    EXPECT_EQ(purifynumero(QStringLiteral(",") + digits41), 1);
    EXPECT_EQ(purifynumero(digits41), 12);
}

TEST(TextHelpers, PurifynumeroRefusesNumbersBeyondInt32)
{
    EXPECT_THROW(purifynumero(QStringLiteral("2147483648")), std::out_of_range);
    EXPECT_THROW(purifynumero(QStringLiteral(", 99999999999 fundos")), std::out_of_range);
    try {
        purifynumero(QStringLiteral("99999999999"));
    } catch (const std::out_of_range &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("\"99999999999\"")));
    }
}

struct CountCase {
    const char *text;
    int count;
    int firstPosition;
};

TEST(TextHelpers, NumOFcharCountsAndFindsTheFirst)
{
    const CountCase cases[] = {
        {"RUA X, 10", 1, 6}, {"A,B,C", 2, 2}, {"ABC", 0, 0}, {",A", 1, 1}, {"", 0, 0}, {"ÁGUA, 5", 1, 5},
    };
    for (const auto &c : cases) {
        const CharCount found = numOFchar(u',', QString::fromUtf8(c.text));
        EXPECT_EQ(found.count, c.count) << c.text;
        EXPECT_EQ(found.firstPosition, c.firstPosition) << c.text;
    }
}

}  // namespace
