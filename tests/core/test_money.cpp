#include "core/Locale.h"
#include "core/Money.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using core::Money;
using core::Rounding;

namespace {

constexpr auto Away = Rounding::HalfAwayFromZero;
constexpr auto Even = Rounding::HalfEven;

struct DoubleCase {
    const char *name;
    double value;
    Rounding mode;
    std::int64_t units;
};

TEST(MoneyFromDouble, RoundsTheDecimalTheDoubleStandsFor)
{
    const DoubleCase cases[] = {
        {"exact", 1234.5, Away, 12345000},
        {"2.675 is not 2.67499...", 2.675, Away, 26750},
        {"sum with binary noise", 0.1 + 0.2, Away, 3000},
        {"fifth decimal half, away", 0.00005, Away, 1},
        {"fifth decimal half, even down", 0.00005, Even, 0},
        {"fifth decimal half, even up", 0.00015, Even, 2},
        {"negative half, away", -0.00005, Away, -1},
        {"negative half, even", -0.00005, Even, 0},
        {"below half", 1.23454999, Away, 12345},
        {"above half", 1.23455001, Even, 12346},
        {"many digits", 123456789.12345, Away, 1234567891235},
        {"many digits, even", 123456789.12345, Even, 1234567891234},
        {"tiny", 1e-300, Away, 0},
        {"negative zero", -0.0, Away, 0},
        {"four places just below 10^11", 99999999999.9999, Away, 999999999999999},
        {"four places past 10^10", -12345678901.2345, Even, -123456789012345},
        {"from 10^11 on, fifteen digits decide", 123456789012.34567, Even, 1234567890123460},
        {"a fifth place of a double that is no four-place decimal", 1.23455, Even, 12346},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromDouble(c.value, c.mode).units(), c.units) << c.name;
}

TEST(MoneyFromDouble, EveryFourPlaceDecimalComesBackWhole)
{
    for (std::int64_t units : {std::int64_t(1), std::int64_t(7), std::int64_t(29), std::int64_t(12345),
                               std::int64_t(99999999), std::int64_t(123456789012345)}) {
        for (std::int64_t step = 0; step < 2000; ++step) {
            const std::int64_t u = units + step * 997;
            for (const std::int64_t signedUnits : {u, -u})
                EXPECT_EQ(Money::fromDouble(double(signedUnits) / 10000.0).units(), signedUnits) << signedUnits;
        }
    }
}

TEST(MoneyFromDouble, RefusesWhatIsNoAmount)
{
    EXPECT_THROW(Money::fromDouble(std::nan("")), std::invalid_argument);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(Money::fromDouble(1e300), std::out_of_range);
    EXPECT_THROW(Money::fromDouble(-1e16), std::out_of_range);
    EXPECT_EQ(Money::fromDouble(9e14).units(), std::int64_t(9e14) * Money::kScale);
}

struct RoundCase {
    const char *name;
    std::int64_t units;
    int decimals;
    Rounding mode;
    std::int64_t expected;
};

TEST(MoneyRoundedTo, BothModesBothSigns)
{
    const RoundCase cases[] = {
        {"0,125 even to cents", 1250, 2, Even, 1200},
        {"0,125 away to cents", 1250, 2, Away, 1300},
        {"0,135 even to cents", 1350, 2, Even, 1400},
        {"-0,125 even", -1250, 2, Even, -1200},
        {"-0,125 away", -1250, 2, Away, -1300},
        {"0,1251 is above half", 1251, 2, Even, 1300},
        {"2,5 even to units", 25000, 0, Even, 20000},
        {"3,5 even to units", 35000, 0, Even, 40000},
        {"2,5 away to units", 25000, 0, Away, 30000},
        {"-2,5 away to units", -25000, 0, Away, -30000},
        {"-2,5 even to units", -25000, 0, Even, -20000},
        {"four decimals untouched", 12345, 4, Even, 12345},
        {"1,25 even to one decimal", 12500, 1, Even, 12000},
        {"1,25 away to one decimal", 12500, 1, Away, 13000},
        {"largest amount", std::numeric_limits<std::int64_t>::max(), 2, Away,
         std::numeric_limits<std::int64_t>::max() - 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromUnits(c.units).roundedTo(c.decimals, c.mode).units(), c.expected) << c.name;
}

TEST(MoneyRoundedTo, DoubleThenCentsHasNoBinaryArtefacts)
{
    EXPECT_EQ(Money::fromDouble(2.675).roundedTo(2, Away), Money::fromUnits(26800));
    EXPECT_EQ(Money::fromDouble(2.665).roundedTo(2, Even), Money::fromUnits(26600));
    EXPECT_EQ(Money::fromDouble(1.005).roundedTo(2, Away), Money::fromUnits(10100));
    EXPECT_EQ(Money::fromDouble(0.125).roundedTo(2, Even), Money::fromUnits(1200));
}

TEST(MoneyRoundedTo, RefusesDecimalsOutsideZeroToFour)
{
    EXPECT_THROW(Money::fromInteger(1).roundedTo(5, Away), std::invalid_argument);
    EXPECT_THROW(Money::fromInteger(1).roundedTo(-1, Away), std::invalid_argument);
}

TEST(MoneyArithmetic, MultiplyAndDivideRoundOnceFromExactValues)
{
    EXPECT_EQ(Money::fromInteger(100).multipliedBy(0.075), Money::fromUnits(75000));
    EXPECT_EQ(Money::fromUnits(12345600).multipliedBy(1.1), Money::fromUnits(13580160));
    EXPECT_EQ(Money::fromUnits(1).multipliedBy(0.5, Away), Money::fromUnits(1));
    EXPECT_EQ(Money::fromUnits(1).multipliedBy(0.5, Even), Money::fromUnits(0));
    EXPECT_EQ(Money::fromUnits(-3).multipliedBy(0.5, Even), Money::fromUnits(-2));
    EXPECT_EQ(Money::fromInteger(10).multipliedBy(-1.5), Money::fromInteger(-15));
    EXPECT_EQ(Money::fromInteger(10).multipliedBy(1e-30), Money());

    EXPECT_EQ(Money::fromInteger(100).dividedBy(3), Money::fromUnits(333333));
    EXPECT_EQ(Money::fromInteger(200).dividedBy(3), Money::fromUnits(666667));
    EXPECT_EQ(Money::fromInteger(1).dividedBy(8), Money::fromUnits(1250));
    EXPECT_EQ(Money::fromUnits(1).dividedBy(2, Away), Money::fromUnits(1));
    EXPECT_EQ(Money::fromUnits(1).dividedBy(2, Even), Money::fromUnits(0));
    EXPECT_EQ(Money::fromUnits(3).dividedBy(2, Even), Money::fromUnits(2));
    EXPECT_EQ(Money::fromInteger(10).dividedBy(-4), Money::fromUnits(-25000));
    EXPECT_EQ(Money::fromInteger(10).dividedBy(0.1), Money::fromInteger(100));
    EXPECT_EQ(Money::fromInteger(1).dividedBy(1e30), Money());
    EXPECT_EQ(Money::fromUnits(1).dividedBy(1e-10), Money::fromInteger(1000000));

    EXPECT_THROW(Money::fromInteger(1).dividedBy(0.0), std::domain_error);
    EXPECT_THROW(Money::fromInteger(1).dividedBy(1e-20), std::out_of_range);
    EXPECT_THROW(Money::fromInteger(1).multipliedBy(1e20), std::out_of_range);
    EXPECT_THROW(Money::fromInteger(1).multipliedBy(std::nan("")), std::invalid_argument);
}

struct ParseCase {
    const char *text;
    std::optional<std::int64_t> units;
};

TEST(MoneyParse, RegionalTextAndPlainPoint)
{
    const ParseCase cases[] = {
        {"1.234,56", 12345600},
        {"22487,25", 224872500},
        {"-3,5", -35000},
        {"R$ 1.234,56", 12345600},
        {"R$1.234,56", 12345600},
        {"-R$ 1,00", -10000},
        {"R$ -1,00", -10000},
        {"12.5", 125000},
        {"1.234", 12340000},
        {"1.234.567", 12345670000},
        {"0.125", 1250},
        {"1.2345", 12345},
        {" 7 ", 70000},
        {"+7", 70000},
        {",5", 5000},
        {"5,", 50000},
        {"1,23456", 12346},
        {"1,23454", 12345},
        {"0,0000", 0},
        {"922337203685477,5807", std::numeric_limits<std::int64_t>::max()},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"R$", std::nullopt},
        {",", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12.34,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1..2", std::nullopt},
        {"1e5", std::nullopt},
        {"1 234,56", std::nullopt},
        {"--1", std::nullopt},
        {"12,5 abc", std::nullopt},
        {"922337203685477,5808", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto parsed = Money::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.units.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units) << c.text;
        }
    }
}

TEST(MoneyParse, RoundsOnceFromTheDigitsAsWritten)
{
    struct Case {
        const char *name;
        const char *text;
        int decimals;
        std::optional<std::int64_t> units;
    };
    const Case cases[] = {
        {"five decimals below half a cent", "0,004995", 2, 0},
        {"half a cent", "0,005", 2, 100},
        {"half a cent negative", "-0,005", 2, -100},
        {"half a cent, even cent below", "0,025", 2, 300},
        {"only the first dropped digit decides", "0,0149999", 2, 100},
        {"four places", "1,23455", 4, 12346},
        {"whole, half", "0,5", 0, 10000},
        {"whole, negative half", "-0,5", 0, -10000},
        {"whole, below half", "2,49", 0, 20000},
        {"fewer decimals than asked", "1,5", 4, 15000},
        {"leading zeros are no digits", "00000000000000000001,5", 2, 15000},
        {"largest", "922337203685477,5807", 4, std::numeric_limits<std::int64_t>::max()},
        {"largest to cents", "922337203685477,58", 2, 9223372036854775800},
        {"rounds past the largest", "922337203685477,585", 2, std::nullopt},
        {"bad text", "1,2,3", 2, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto parsed = Money::parseRounded(QString::fromUtf8(c.text), c.decimals);
        ASSERT_EQ(parsed.has_value(), c.units.has_value()) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units) << c.name;
        }
    }
    EXPECT_THROW(Money::parseRounded(QStringLiteral("1"), 5), std::invalid_argument);
}

TEST(MoneyParse, AmountTextWhateverItsSize)
{
    EXPECT_TRUE(Money::isAmountText(QStringLiteral("99999999999999999999")));
    EXPECT_TRUE(Money::isAmountText(QStringLiteral("R$ 1.234,56")));
    for (const char *bad : {"", "1e3", "nan", "inf", "1,2,3", "-"})
        EXPECT_FALSE(Money::isAmountText(QString::fromUtf8(bad))) << bad;
}

TEST(MoneyParse, NonAsciiDigitsAreRefused)
{
    EXPECT_FALSE(Money::parse(QStringLiteral("\u0661\u0662")));
    EXPECT_FALSE(Money::parse(QStringLiteral("1\u0662,00")));
}

struct FormatCase {
    std::int64_t units;
    const char *format00;
    const char *decimalPoint;
    const char *grouped2to4;
    const char *grouped2;
    const char *currency;
    const char *general;
};

TEST(MoneyFormat, EveryFormatOnTheSameAmounts)
{
    const FormatCase cases[] = {
        {12345000, "1234,50", "1234.50", "1.234,50", "1.234,50", "R$ 1.234,50", "1234,5"},
        {-5000, "-0,50", "-0.50", "-0,50", "-0,50", "R$ -0,50", "-0,5"},
        {12345678, "1234,57", "1234.57", "1.234,5678", "1.234,57", "R$ 1.234,57", "1234,5678"},
        {12345650, "1234,57", "1234.57", "1.234,565", "1.234,57", "R$ 1.234,57", "1234,565"},
        {-12345650, "-1234,57", "-1234.57", "-1.234,565", "-1.234,57", "R$ -1.234,57", "-1234,565"},
        {0, "0,00", "0.00", "0,00", "0,00", "R$ 0,00", "0"},
        {-40, "0,00", "0.00", "-0,004", "0,00", "R$ 0,00", "-0,004"},
        {440000, "44,00", "44.00", "44,00", "44,00", "R$ 44,00", "44"},
        {123456789010000, "12345678901,00", "12345678901.00", "12.345.678.901,00", "12.345.678.901,00",
         "R$ 12.345.678.901,00", "12345678901"},
        {9223372036854775807, "922337203685477,58", "922337203685477.58", "922.337.203.685.477,5807",
         "922.337.203.685.477,58", "R$ 922.337.203.685.477,58", "922337203685477,5807"},
        {1000, "0,10", "0.10", "0,10", "0,10", "R$ 0,10", "0,1"},
        {1234567, "123,46", "123.46", "123,4567", "123,46", "R$ 123,46", "123,4567"},
    };
    for (const auto &c : cases) {
        const Money m = Money::fromUnits(c.units);
        SCOPED_TRACE(c.units);
        EXPECT_EQ(m.format00(), QString::fromUtf8(c.format00));
        EXPECT_EQ(m.formatDecimalPoint(), QString::fromUtf8(c.decimalPoint));
        EXPECT_EQ(m.formatGrouped2to4(), QString::fromUtf8(c.grouped2to4));
        EXPECT_EQ(m.formatGrouped2(), QString::fromUtf8(c.grouped2));
        EXPECT_EQ(m.formatCurrency(), QString::fromUtf8(c.currency));
        EXPECT_EQ(m.formatGeneral(), QString::fromUtf8(c.general));
    }
}

TEST(MoneyFormat, DecimalPointKeepsTwoToFourPlaces)
{
    const std::pair<std::int64_t, const char *> cases[] = {
        {12345000, "1234.50"},
        {-5000, "-0.50"},
        {12345678, "1234.5678"},
        {-12345650, "-1234.565"},
        {0, "0.00"},
        {-40, "-0.004"},
        {1000, "0.10"},
        {123456789010000, "12345678901.00"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
    };
    for (const auto &[units, text] : cases)
        EXPECT_EQ(Money::fromUnits(units).formatDecimalPoint2to4(), QString::fromLatin1(text)) << units;
}

TEST(MoneyFormat, FormattedTextParsesBack)
{
    for (std::int64_t units : {std::int64_t(0), std::int64_t(12345678), std::int64_t(-98765432100), std::int64_t(50)}) {
        const Money m = Money::fromUnits(units);
        EXPECT_EQ(Money::parse(m.formatGrouped2to4()), m) << units;
        EXPECT_EQ(Money::parse(m.formatGeneral()), m) << units;
        EXPECT_EQ(Money::parse(m.formatCurrency()), m.roundedTo(2, Away)) << units;
    }
}

TEST(MoneyFormat, FollowsTheRegionalSeparators)
{
    core::setRegionalLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const Money m = Money::fromUnits(12345000);
    EXPECT_EQ(m.format00(), QStringLiteral("1234.50"));
    EXPECT_EQ(m.formatGrouped2(), QStringLiteral("1,234.50"));
    EXPECT_EQ(m.formatDecimalPoint(), QStringLiteral("1234.50"));
    EXPECT_EQ(Money::parse(QStringLiteral("1,234.5")), m);
    // Grouped by a narrow blank, decimal comma: a point still reads as the
    // plain decimal point or as thousands.
    core::setRegionalLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(m.formatGrouped2(), QStringLiteral("1\u202F234,50"));
    EXPECT_EQ(Money::parse(QStringLiteral("1\u202F234,5 €")), m);
    EXPECT_EQ(Money::parse(QStringLiteral("1234.5")), m);
    EXPECT_EQ(Money::parse(QStringLiteral("1.234")), Money::fromInteger(1234));

    core::setRegionalLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(m.formatGrouped2(), QStringLiteral("1.234,50"));
}

}  // namespace
