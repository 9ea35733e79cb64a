#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

QT_FORWARD_DECLARE_CLASS(QLocale)

namespace core {

enum class Rounding {
    HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3
    HalfEven,          // 2.5 -> 2, 3.5 -> 4 (banker's rounding)
};

// Fixed-point currency: a 64-bit count of 1/10000. Sums and differences are
// exact; only the conversion from double rounds, and always as asked.
class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units)
    {
        Money m;
        m.m_units = units;
        return m;
    }
    static constexpr Money fromInteger(std::int64_t whole) { return fromUnits(whole * kScale); }
    // Rounds to the nearest 1/10000.
    static Money fromDouble(double value, Rounding mode = Rounding::HalfAwayFromZero);
    // Regional text ("1.234,56", "22487,25", "-3,5", "R$ 1.234,56"); also
    // accepts a plain decimal point when no comma is present and the text is
    // not a thousands-grouped number ("12.5" -> 12,5). nullopt on bad text.
    static std::optional<Money> parse(QStringView text);
    // The same with the separators and currency symbol of `locale`.
    static std::optional<Money> parse(QStringView text, const QLocale &locale);
    // Reads `text` as parse() does, rounded once from the digits as written
    // to `decimals` places (0 to 4), halves away from zero: "0,004995" to two
    // places is 0,00, where rounding to four places first would give 0,01.
    static std::optional<Money> parseRounded(QStringView text, int decimals);
    // Whether `text` is written as parse() reads a number, whatever its size.
    static bool isAmountText(QStringView text);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / kScale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    Money roundedTo(int decimals, Rounding mode) const;  // decimals 0..4
    Money abs() const { return fromUnits(m_units < 0 ? -m_units : m_units); }
    // Integer part and cents of the amount rounded to cents.
    std::int64_t wholePart() const { return m_units / kScale; }

    // Multiplication and division by a plain number, rounded to 1/10000.
    Money multipliedBy(double factor, Rounding mode = Rounding::HalfAwayFromZero) const;
    Money dividedBy(double divisor, Rounding mode = Rounding::HalfAwayFromZero) const;

    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money &operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    constexpr Money &operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

    // "0.00" with the regional decimal separator, no grouping: 1234,50
    QString format00() const;
    // "##0.00" with a point, as the Homolognet file wants it: 1234.50
    QString formatDecimalPoint() const;
    // With a point, no grouping, at least 2 and at most 4 decimals, exact:
    // 3115.00, 12.3456 (tab-separated dumps a program reads)
    QString formatDecimalPoint2to4() const;
    // The same text written into `buffer`, the view pointing into it: for a
    // writer of many thousand amounts, which needs no QString of each.
    using DecimalText = std::array<char, 48>;
    std::string_view decimalPoint2to4(DecimalText &buffer) const;
    // ",0.00##": grouping, at least 2 and at most 4 decimals: 1.234,5678 / 1.234,50
    QString formatGrouped2to4() const;
    // Two decimals with grouping: 1.234,50
    QString formatGrouped2() const;
    // Regional currency format: R$ 1.234,50
    QString formatCurrency() const;
    // General number form, regional separator, no grouping, no trailing zeros:
    // 44, 44,5, 12345678901
    QString formatGeneral() const;

private:
    std::int64_t m_units = 0;
};

}  // namespace core

Q_DECLARE_METATYPE(core::Money)
