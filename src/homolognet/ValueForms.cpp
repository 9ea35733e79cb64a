/*
 * Converts texts and amounts of the case into the strings the file carries. Edit texts pass
 * through numberValue(), which rounds or throws, and its result goes on to the same formatting
 * that plain amounts get.
 */
#include "homolognet/ValueForms.h"

#include "termination/NumberInput.h"

#include "core/DateText.h"
#include "core/TextHelpers.h"

namespace homolognet::forms {

QString date(const QString &shownText, const QString &field)
{
    const QDate value = core::parseDate(shownText, field);
    if (!value.isValid()) {
        // A blank date has no value to write: the importer rejects an empty
        // date element, so the writing stops here as for any unreadable date.
        throw core::DateError(QStringLiteral("Data inválida no campo %1: \"%2\"").arg(field, shownText).toStdString());
    }
    return value.toString(QStringLiteral("yyyyMMdd"));
}

QString decimal(core::Money amount)
{
    return amount.formatDecimalPoint();
}

QString padded(const QString &text, int length)
{
    return core::PreencheChar(text, QStringLiteral("0"), length);
}

QString code(const QString &comboText, int n)
{
    return comboText.left(n);
}

QString postal(const QString &text)
{
    QString result = text;
    // Only the first hyphen goes: "12345-678" gives "12345678", and a text without one comes back
    // unchanged.
    const qsizetype hyphen = result.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        result.remove(hyphen, 1);
    return result;
}

QString flag(bool yes)
{
    return yes ? QStringLiteral("1") : QStringLiteral("2");
}

QString generalNumber(core::Money value)
{
    return value.roundedTo(4, core::Rounding::HalfAwayFromZero).formatGeneral();
}

core::Money numberValue(const QString &editText, const QString &field, int decimals)
{
    if (const auto value = termination::numberTextValue(editText, decimals))
        return *value;
    throw NumberError(termination::numberTextProblem(field, editText).toStdString());
}

QString decimalOfEdit(const QString &editText, const QString &field)
{
    // Read straight to two places: going through four first would turn "0,004995" into 0,0050 and
    // then 0.01.
    return decimal(numberValue(editText, field, 2));
}

QString generalNumberOfEdit(const QString &editText, const QString &field)
{
    // The value already has four decimals here, so the rounding inside generalNumber() does not
    // change it again.
    return generalNumber(numberValue(editText, field, 4));
}

}  // namespace homolognet::forms
