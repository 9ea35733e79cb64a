#include "DateText.h"

namespace core {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Two-digit day, two-digit month, four-digit year, with slashes where the
// positions say; the callers cut the text by position, so nothing looser.
bool hasDateShape(const QString &text)
{
    if (text.size() != 10 || text.at(2) != QLatin1Char('/') || text.at(5) != QLatin1Char('/'))
        return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!isAsciiDigit(text.at(i)))
            return false;
    }
    return true;
}

QDate readDate(const QString &text)
{
    if (!hasDateShape(text))
        return {};
    return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.mid(0, 2).toInt());
}

}  // namespace

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool isBlankDate(const QString &text)
{
    // A masked edit reports its empty mask either as shown ("  /  /    ")
    // or with the blanks dropped ("//").
    QString withoutBlanks = text;
    withoutBlanks.remove(QLatin1Char(' '));
    return withoutBlanks.isEmpty() || withoutBlanks == QLatin1String("//");
}

QDate parseDate(const QString &text, const QString &field)
{
    if (isBlankDate(text))
        return {};
    const QDate date = readDate(text);
    if (date.isValid())
        return date;
    const QString message = field.isEmpty() ? QStringLiteral("Data inválida: \"%1\"").arg(text)
                                            : QStringLiteral("Data inválida no campo %1: \"%2\"").arg(field, text);
    throw DateError(message.toStdString());
}

std::optional<QDate> tryParseDate(const QString &text)
{
    if (isBlankDate(text))
        return QDate();
    const QDate date = readDate(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace core
