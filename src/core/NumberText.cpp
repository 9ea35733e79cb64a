#include "NumberText.h"

#include "Locale.h"

#include <limits>

namespace core {

NumberReading readNumberText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return NumberReading::Accepted;
    if (!Money::isAmountText(text))
        return NumberReading::NotANumber;
    // Within range whatever the places it is rounded to later.
    if (!Money::parseRounded(text, 0))
        return NumberReading::OutOfRange;
    return NumberReading::Accepted;
}

std::optional<Money> numberTextValue(const QString &text, int decimals)
{
    if (readNumberText(text) != NumberReading::Accepted)
        return std::nullopt;
    if (text.trimmed().isEmpty())
        return Money();
    return Money::parseRounded(text, decimals);
}

bool typingMayContinue(const QString &text)
{
    switch (readNumberText(text)) {
    case NumberReading::Accepted: return true;
    case NumberReading::OutOfRange: return false;  // more digits only make it larger
    case NumberReading::NotANumber: break;
    }
    const QChar decimal = decimalSeparator();
    const QChar group = groupSeparator();
    bool decimalSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-') && i == 0)
            continue;
        if (c == decimal) {
            if (decimalSeen)
                return false;
            decimalSeen = true;
        } else if (c == group || c == QLatin1Char('.')) {
            if (decimalSeen)
                return false;  // grouping belongs before the decimals
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString largestNumberText()
{
    return regionalLocale().toString(qlonglong(std::numeric_limits<std::int64_t>::max() / Money::kScale));
}

}  // namespace core
