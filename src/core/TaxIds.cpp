#include "core/TaxIds.h"

namespace core {

namespace {

bool oneRepeatedDigit(const QString &text)
{
    return text.count(text.front()) == text.size();
}

// Modulus 11 over `count` digits with the given weights, as both numbers use it.
int checkDigit(const QString &digits, int count, const int *weights)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits[i].digitValue() * weights[i];
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

}  // namespace

bool isDigits(const QString &text, int minLength, int maxLength)
{
    if (text.size() < minLength || text.size() > maxLength)
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool isValidCpf(const QString &digits)
{
    if (!isDigits(digits, 11, 11) || oneRepeatedDigit(digits))
        return false;
    static const int first[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int second[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(digits, 9, first) == digits[9].digitValue()
        && checkDigit(digits, 10, second) == digits[10].digitValue();
}

bool isValidCnpj(const QString &digits)
{
    if (!isDigits(digits, 14, 14) || oneRepeatedDigit(digits))
        return false;
    static const int first[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int second[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(digits, 12, first) == digits[12].digitValue()
        && checkDigit(digits, 13, second) == digits[13].digitValue();
}

QString formattedCpf(const QString &digits)
{
    if (!isDigits(digits, 11, 11))
        return digits;
    return digits.left(3) + QLatin1Char('.') + digits.mid(3, 3) + QLatin1Char('.') + digits.mid(6, 3) + QLatin1Char('-')
        + digits.mid(9);
}

QString formattedCnpj(const QString &digits)
{
    if (!isDigits(digits, 14, 14))
        return digits;
    return digits.left(2) + QLatin1Char('.') + digits.mid(2, 3) + QLatin1Char('.') + digits.mid(5, 3) + QLatin1Char('/')
        + digits.mid(8, 4) + QLatin1Char('-') + digits.mid(12);
}

}  // namespace core
