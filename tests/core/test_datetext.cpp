#include "core/DateText.h"
#include "support/QStringPrinter.h"
#include <gtest/gtest.h>

namespace {

TEST(DateText, FormatsDayMonthYearAndTheZeroDateAsEmpty)
{
    EXPECT_EQ(core::formatDate(QDate(2023, 2, 5)), QStringLiteral("05/02/2023"));
    EXPECT_EQ(core::formatDate(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
    EXPECT_EQ(core::formatDate(QDate()), QString());
    EXPECT_TRUE(core::isZeroDate(QDate()));
    EXPECT_FALSE(core::isZeroDate(QDate(2023, 1, 1)));
}

TEST(DateText, BlankTextsAreTheZeroDate)
{
    for (const char *text : {"", "   ", core::kEmptyDateMask, "//", "  /  /"}) {
        EXPECT_TRUE(core::isBlankDate(QString::fromLatin1(text))) << '"' << text << '"';
        EXPECT_EQ(core::parseDate(QString::fromLatin1(text), QStringLiteral("DT_AFAST")), QDate()) << text;
        const auto tried = core::tryParseDate(QString::fromLatin1(text));
        ASSERT_TRUE(tried.has_value()) << text;
        EXPECT_FALSE(tried->isValid()) << text;
    }
    for (const char *text : {"/", "0 /  /    ", "01/01/2023", "-"})
        EXPECT_FALSE(core::isBlankDate(QString::fromLatin1(text))) << text;
}

TEST(DateText, ReadsRealDates)
{
    EXPECT_EQ(core::parseDate(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    EXPECT_EQ(core::parseDate(QStringLiteral("31/12/1999")), QDate(1999, 12, 31));
    EXPECT_EQ(core::parseDate(QStringLiteral("01/01/0001")), QDate(1, 1, 1));
    EXPECT_EQ(core::tryParseDate(QStringLiteral("05/02/2023")), QDate(2023, 2, 5));
    const QDate date(2023, 7, 9);
    EXPECT_EQ(core::parseDate(core::formatDate(date)), date);
}

TEST(DateText, AnythingElseIsAnError)
{
    const char *bad[] = {
        "31/02/2023", "29/02/2023", "32/01/2023", "00/01/2023",  "01/00/2023",  "01/13/2023",
        "1/2/2023",   "12/13/20",   "01-02-2023", "01/02/2023 ", " 01/02/2023", "aa/bb/cccc",
        "01/02/0000", "01/02/23",   "010/2/2023", "1 /02/2023",  "+1/02/2023",  "01/02/2023x",
    };
    for (const char *text : bad) {
        EXPECT_THROW(core::parseDate(QString::fromLatin1(text)), core::DateError) << text;
        EXPECT_FALSE(core::tryParseDate(QString::fromLatin1(text)).has_value()) << text;
    }
    // Digits of other scripts are digits to Unicode, not to the payroll.
    EXPECT_THROW(core::parseDate(QStringLiteral("\u0661\u0662/02/2023")), core::DateError);
}

TEST(DateText, MessageNamesTheFieldAndTheText)
{
    try {
        core::parseDate(QStringLiteral("31/02/2023"), QStringLiteral("DT_AFAST"));
        FAIL() << "no error";
    } catch (const core::DateError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Data inválida no campo DT_AFAST: \"31/02/2023\""));
    }
    try {
        core::parseDate(QStringLiteral("1/2/2023"));
        FAIL() << "no error";
    } catch (const core::DateError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Data inválida: \"1/2/2023\""));
    }
}

}  // namespace
