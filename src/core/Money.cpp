#include "Money.h"

#include "Locale.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

// Wide enough for a count of units times a 15-digit mantissa.
using Wide = __int128;

constexpr Wide kMaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr Wide kWideLimit = Wide(1) << 125;  // leaves room for doubling a remainder

Wide magnitude(Wide value)
{
    return value < 0 ? -value : value;
}

Wide powerOf10(int exponent)
{
    Wide power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

[[noreturn]] void throwOutOfRange()
{
    throw std::out_of_range("Valor monetário fora da faixa permitida");
}

// numerator / denominator (denominator > 0), rounded as asked.
Wide roundedQuotient(Wide numerator, Wide denominator, Rounding mode)
{
    Wide quotient = numerator / denominator;
    const Wide twiceRest = magnitude(numerator % denominator) * 2;
    const bool roundAway = twiceRest > denominator
        || (twiceRest == denominator && (mode == Rounding::HalfAwayFromZero || quotient % 2 != 0));
    if (roundAway)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

// value * 10^exponent, rounded to an integer; throws when far outside int64.
Wide scaled(Wide value, int exponent, Rounding mode)
{
    if (value == 0)
        return 0;
    if (exponent >= 0) {
        for (; exponent > 0; --exponent) {
            value *= 10;
            if (magnitude(value) > kMaxUnits)
                throwOutOfRange();
        }
        return value;
    }
    // Callers pass |value| < 10^35, so a larger divisor leaves less than a half.
    if (exponent < -36)
        return 0;
    return roundedQuotient(value, powerOf10(-exponent), mode);
}

Money toMoney(Wide units)
{
    if (magnitude(units) > kMaxUnits)
        throwOutOfRange();
    return Money::fromUnits(std::int64_t(units));
}

// A double read as the decimal it stands for, to 15 significant digits: every
// decimal of up to 15 digits survives the trip through a double, and the
// noise of the last bits goes. So 2.675 (stored as 2.67499999999999982...)
// counts as 2,675, which is what the operator typed.
struct Decimal {
    std::int64_t mantissa = 0;  // at most 15 digits
    int exponent = 0;           // value = mantissa * 10^exponent
};

Decimal decimalOf(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Valor numérico inválido");
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    // "-d.dddddddddddddde+XX"
    const char *at = buffer;
    const bool negative = *at == '-';
    if (negative)
        ++at;
    Decimal decimal;
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at != '.')
            decimal.mantissa = decimal.mantissa * 10 + (*at - '0');
    }
    ++at;  // 'e'
    if (at < written.ptr && *at == '+')
        ++at;
    int exponent = 0;
    std::from_chars(at, written.ptr, exponent);
    decimal.exponent = exponent - 14;
    if (negative)
        decimal.mantissa = -decimal.mantissa;
    return decimal;
}

// --- text ---

bool isAsciiDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// "1.234.567": a first group of one to three digits (not a lone leading
// zero), then groups of exactly three.
bool isGroupedInteger(QStringView text, QChar separator)
{
    const auto groups = text.split(separator);
    if (groups.size() < 2)
        return false;
    const QStringView first = groups.front();
    if (first.isEmpty() || first.size() > 3 || !isAsciiDigits(first) || first.front() == QLatin1Char('0'))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3 || !isAsciiDigits(groups.at(i)))
            return false;
    }
    return true;
}

bool takePrefix(QString &text, const QString &prefix)
{
    if (prefix.isEmpty() || !text.startsWith(prefix))
        return false;
    text = text.mid(prefix.size()).trimmed();
    return true;
}

bool takeSign(QString &text, bool &negative)
{
    if (takePrefix(text, QStringLiteral("-"))) {
        negative = true;
        return true;
    }
    return takePrefix(text, QStringLiteral("+"));
}

// Splits the number into integer and fraction digits; false on bad text.
bool splitNumber(const QString &number, QChar decimal, QChar group, QString &whole, QString &fraction)
{
    const QChar point = QLatin1Char('.');
    QString integerText = number;
    if (number.count(decimal) == 1) {
        const qsizetype at = number.indexOf(decimal);
        integerText = number.left(at);
        fraction = number.mid(at + 1);
    } else if (number.count(decimal) > 1) {
        return false;
    } else if (decimal != point && number.contains(point)) {
        // No regional decimal separator: points that group thousands are
        // grouping ("1.234"); a single other point is a decimal point ("12.5").
        if (isGroupedInteger(number, point)) {
            integerText.remove(point);
        } else {
            if (number.count(point) != 1)
                return false;
            const qsizetype at = number.indexOf(point);
            integerText = number.left(at);
            fraction = number.mid(at + 1);
        }
    }
    if (integerText.contains(group)) {
        if (!isGroupedInteger(integerText, group))
            return false;
        integerText.remove(group);
    }
    whole = integerText;
    return isAsciiDigits(whole) && isAsciiDigits(fraction) && !(whole.isEmpty() && fraction.isEmpty());
}

// The digits of a number as written, before any rounding.
struct Written {
    bool negative = false;
    QString whole;
    QString fraction;
};

std::optional<Written> readWritten(QStringView text, const QLocale &locale)
{
    QString rest = text.toString().trimmed();
    Written written;
    const bool signFirst = takeSign(rest, written.negative);
    const QString symbol = locale.currencySymbol();
    if (!takePrefix(rest, symbol) && !symbol.isEmpty() && rest.endsWith(symbol))
        rest = rest.left(rest.size() - symbol.size()).trimmed();
    if (!signFirst)
        takeSign(rest, written.negative);

    const QString decimalText = locale.decimalPoint();
    const QString groupText = locale.groupSeparator();
    const QChar decimal = decimalText.isEmpty() ? QChar(',') : decimalText.front();
    const QChar group = groupText.isEmpty() ? QChar('.') : groupText.front();
    if (!splitNumber(rest, decimal, group, written.whole, written.fraction))
        return std::nullopt;
    return written;
}

// The written number rounded once, from its digits, to `decimals` places,
// halves away from zero (the first dropped digit decides).
std::optional<Money> roundedFromDigits(const Written &written, int decimals)
{
    if (decimals < 0 || decimals > 4)
        throw std::invalid_argument("Número de casas decimais fora de 0 a 4");
    QString whole = written.whole;
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.size() > 16)  // more than int64 holds as 1/10000
        return std::nullopt;

    Wide kept = 0;
    for (QChar c : whole)
        kept = kept * 10 + (c.unicode() - '0');
    for (QChar c : written.fraction.left(decimals).leftJustified(decimals, QLatin1Char('0')))
        kept = kept * 10 + (c.unicode() - '0');
    if (written.fraction.size() > decimals && written.fraction.at(decimals) >= QLatin1Char('5'))
        kept += 1;
    const Wide units = kept * powerOf10(4 - decimals);
    if (units > kMaxUnits)
        return std::nullopt;
    return Money::fromUnits(std::int64_t(written.negative ? -units : units));
}

std::optional<Money> parseWith(QStringView text, const QLocale &locale, int decimals = 4)
{
    const std::optional<Written> written = readWritten(text, locale);
    if (!written)
        return std::nullopt;
    return roundedFromDigits(*written, decimals);
}

struct Digits {
    bool negative = false;
    QString whole;
    QString fraction;  // four digits
};

Digits digitsOf(std::int64_t units)
{
    const Wide value = units;
    const Wide absolute = magnitude(value);
    Digits digits;
    digits.negative = value < 0;
    digits.whole = QString::number(qulonglong(absolute / Money::kScale));
    digits.fraction = QString::number(qulonglong(absolute % Money::kScale)).rightJustified(4, QLatin1Char('0'));
    return digits;
}

QString grouped(const QString &whole, QChar separator)
{
    QString text = whole;
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, separator);
    return text;
}

QString signOf(const Digits &digits)
{
    return digits.negative ? QStringLiteral("-") : QString();
}

// The amount with its cents, rounded as amounts are shown: halves away from zero.
Digits centsOf(const Money &money)
{
    return digitsOf(money.roundedTo(2, Rounding::HalfAwayFromZero).units());
}

}  // namespace

Money Money::fromDouble(double value, Rounding mode)
{
    // Most amounts are the nearest double to a decimal of at most four
    // places, and below 10^11 that decimal is the one the double stands
    // for: dividing back (rounded once, exactly as the decimal itself
    // would be) tells so without writing out its digits.
    if (std::fabs(value) < 1e11) {
        const double units = std::nearbyint(value * 10000.0);
        if (units / 10000.0 == value)
            return toMoney(Wide(units));
    }
    const Decimal decimal = decimalOf(value);
    return toMoney(scaled(decimal.mantissa, decimal.exponent + 4, mode));
}

std::optional<Money> Money::parse(QStringView text)
{
    return parseWith(text, regionalLocale());
}

std::optional<Money> Money::parse(QStringView text, const QLocale &locale)
{
    return parseWith(text, locale);
}

std::optional<Money> Money::parseRounded(QStringView text, int decimals)
{
    return parseWith(text, regionalLocale(), decimals);
}

bool Money::isAmountText(QStringView text)
{
    return readWritten(text, regionalLocale()).has_value();
}

Money Money::roundedTo(int decimals, Rounding mode) const
{
    if (decimals < 0 || decimals > 4)
        throw std::invalid_argument("Número de casas decimais fora de 0 a 4");
    const Wide step = powerOf10(4 - decimals);
    return toMoney(roundedQuotient(m_units, step, mode) * step);
}

Money Money::multipliedBy(double factor, Rounding mode) const
{
    const Decimal decimal = decimalOf(factor);
    return toMoney(scaled(Wide(m_units) * decimal.mantissa, decimal.exponent, mode));
}

Money Money::dividedBy(double divisor, Rounding mode) const
{
    Decimal decimal = decimalOf(divisor);
    if (decimal.mantissa == 0)
        throw std::domain_error("Divisão de valor monetário por zero");
    Wide numerator = m_units;
    if (decimal.mantissa < 0) {
        numerator = -numerator;
        decimal.mantissa = -decimal.mantissa;
    }
    if (numerator == 0)
        return {};
    if (decimal.exponent > 0) {
        // |units| < 10^19: against a divisor of 10^22 or more nothing is left.
        if (decimal.exponent > 22)
            return {};
        return toMoney(roundedQuotient(numerator, decimal.mantissa * powerOf10(decimal.exponent), mode));
    }
    for (int i = decimal.exponent; i < 0; ++i) {
        numerator *= 10;
        if (magnitude(numerator) > kWideLimit)
            throwOutOfRange();  // the quotient is beyond int64 by far
    }
    return toMoney(roundedQuotient(numerator, decimal.mantissa, mode));
}

QString Money::format00() const
{
    const Digits d = centsOf(*this);
    return signOf(d) + d.whole + decimalSeparator() + d.fraction.left(2);
}

QString Money::formatDecimalPoint() const
{
    // Rounded to cents, its last two places are zeros, which go.
    return roundedTo(2, Rounding::HalfAwayFromZero).formatDecimalPoint2to4();
}

QString Money::formatDecimalPoint2to4() const
{
    DecimalText buffer;
    const std::string_view text = decimalPoint2to4(buffer);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string_view Money::decimalPoint2to4(DecimalText &buffer) const
{
    // Written from the end: files of many thousand amounts are written so.
    char *const end = buffer.data() + buffer.size();
    char *at = end;
    // Unsigned 64 bits hold every magnitude, the most negative one too.
    const std::uint64_t absolute = m_units < 0 ? std::uint64_t(0) - std::uint64_t(m_units) : std::uint64_t(m_units);
    auto fraction = std::uint32_t(absolute % kScale);
    int places = 4;
    while (places > 2 && fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    for (int i = 0; i < places; ++i, fraction /= 10)
        *--at = char('0' + fraction % 10);
    *--at = '.';
    auto whole = std::uint64_t(absolute / kScale);
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (m_units < 0)
        *--at = '-';
    return {at, std::size_t(end - at)};
}

QString Money::formatGrouped2to4() const
{
    const Digits d = digitsOf(m_units);
    QString fraction = d.fraction;
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return signOf(d) + grouped(d.whole, groupSeparator()) + decimalSeparator() + fraction;
}

QString Money::formatGrouped2() const
{
    const Digits d = centsOf(*this);
    return signOf(d) + grouped(d.whole, groupSeparator()) + decimalSeparator() + d.fraction.left(2);
}

QString Money::formatCurrency() const
{
    // The locale places the symbol and the sign; the digits are ours, exact
    // at any size (a double would not be).
    const QLocale locale = regionalLocale();
    const Digits d = centsOf(*this);
    const QString pattern = locale.toCurrencyString(d.negative ? -1.0 : 1.0, locale.currencySymbol(), 2);
    const QString one = locale.toString(1.0, 'f', 2);
    const QString amount = grouped(d.whole, groupSeparator()) + decimalSeparator() + d.fraction.left(2);
    QString text = pattern;
    text.replace(one, amount);
    // Printed forms and files want a plain blank after "R$".
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

QString Money::formatGeneral() const
{
    const Digits d = digitsOf(m_units);
    QString fraction = d.fraction;
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.isEmpty())
        return signOf(d) + d.whole;
    return signOf(d) + d.whole + decimalSeparator() + fraction;
}

}  // namespace core
