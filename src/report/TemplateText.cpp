/*
 * Turns a memo of a report template into the text to print. memoText either takes the value of a
 * bound data field or copies the memo's text, replacing each bracketed expression through
 * evaluate. Both routes reach fieldText for data-set fields, which picks the current row and hands
 * the raw value and its ready display text to formatValue. That function applies the memo's own
 * format when it suits the value's type and otherwise keeps the display text. The TextContext
 * supplies data sets, row positions, page numbers and variables, and also carries results back:
 * problems found and whether the page total was used.
 */
#include "TemplateText.h"

#include "core/Locale.h"
#include "core/Money.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace report {

namespace {

// Money is tested apart because it is a custom metatype with no case label in the switch. Text
// yields nullopt even when it looks like a number, so numeric formats and zero hiding pass it by.
std::optional<double> numberOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return value.value<core::Money>().toDouble();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toDouble();
    default: return std::nullopt;
    }
}

QLocale numberLocale()
{
    QLocale locale = core::regionalLocale();
    // Resets the number options so that group separators appear by default; ungrouped switches
    // them off on its own copy.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

QString withSeparator(QString text, const QString &decimalSeparator)
{
    if (decimalSeparator.isEmpty())
        return text;
    // Only the decimal separator is swapped; grouping stays regional.
    const QString regional = core::regionalLocale().decimalPoint();
    // The last occurrence is taken because the decimals come after any grouping. An integer result
    // without the separator is returned unchanged.
    const qsizetype at = text.lastIndexOf(regional);
    if (at >= 0)
        text.replace(at, regional.size(), decimalSeparator);
    return text;
}

QString grouped(double value, int decimals, const QLocale &locale)
{
    return locale.toString(value, 'f', decimals);
}

QString ungrouped(double value, int decimals, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

// Delphi's Format with one number: %d %f %n %m %g %e, width and precision.
QString formatPercent(double value, const QString &format, const QLocale &locale)
{
    static const QRegularExpression directive(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([dDfFnNmMgGeE])"));
    const QRegularExpressionMatch m = directive.match(format);
    if (!m.hasMatch())
        return format;
    // An absent precision and an explicit zero both give 0 from toInt, so presence is kept apart:
    // %.0f prints no decimals, while %f falls back to two.
    const bool hasPrecision = !m.captured(3).isEmpty();
    const int precision = m.captured(3).toInt();
    QString number;
    switch (m.captured(4).at(0).toLower().unicode()) {
    // Rounds halves away from zero before printing, so 2.5 gives 3 and -2.5 gives -3.
    case 'd': number = ungrouped(std::round(value), 0, locale); break;
    case 'f': number = ungrouped(value, hasPrecision ? precision : 2, locale); break;
    case 'n': number = grouped(value, hasPrecision ? precision : 2, locale); break;
    case 'm': number = locale.toCurrencyString(value, QString(), hasPrecision ? precision : 2); break;
    case 'e': number = locale.toString(value, 'e', hasPrecision ? precision : 6); break;
    default: number = core::Money::fromDouble(value).formatGeneral(); break;
    }
    // Width is a minimum and never cuts. With %8.2f, 3.5 becomes four characters padded on the
    // left with four spaces; %-8.2f puts the spaces on the right.
    const int width = m.captured(2).toInt();
    if (number.size() < width)
        number = m.captured(1).isEmpty() ? number.rightJustified(width) : number.leftJustified(width);
    QString result = format;
    result.replace(m.capturedStart(), m.capturedLength(), number);
    return result;
}

// Delphi's FormatFloat: "#,##0.00", "0.##", literal text around; the first
// of ';'-separated sections.
QString formatPattern(double value, const QString &pattern, const QLocale &locale)
{
    QStringList sections = pattern.split(QLatin1Char(';'));
    QString section = sections.first();
    // The negative section carries its own sign, so the value is made positive first: -5 with
    // "0.00;(0.00)" gives 5.00 in parentheses. Without that section, the locale's minus sign
    // remains.
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        value = -value;
    } else if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        return sections.at(2);
    }
    static const QRegularExpression body(QStringLiteral("[#0][#0,.]*"));
    const QRegularExpressionMatch m = body.match(section);
    if (!m.hasMatch())
        return section;
    const QString digits = m.captured();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // Zeros after the point are compulsory decimals and hashes optional ones. The number is first
    // printed with the maximum, then trimmed back towards the minimum.
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(fraction.count(QLatin1Char('#')));
    const bool grouping = integer.contains(QLatin1Char(','));
    QString number = grouping ? grouped(value, maxDecimals, locale) : ungrouped(value, maxDecimals, locale);
    // Optional decimals ('#') drop their trailing zeros.
    const QString decimalPoint = locale.decimalPoint();
    if (maxDecimals > minDecimals) {
        const qsizetype at = number.lastIndexOf(decimalPoint);
        if (at >= 0) {
            qsizetype keep = number.size();
            // Stops at the compulsory decimals: with "0.0#", 1.5 is printed as 1.50 and cut to
            // 1.5, while 2 is printed as 2.00 and cut to 2.0.
            while (keep > at + decimalPoint.size() + minDecimals && number.at(keep - 1) == QLatin1Char('0'))
                --keep;
            number.truncate(keep);
            // With "0.##", 3 loses both zeros, and the separator left hanging must go too.
            if (number.endsWith(decimalPoint))
                number.chop(decimalPoint.size());
        }
    }
    QString result = section;
    result.replace(m.capturedStart(), m.capturedLength(), number);
    return result;
}

// Delphi date tokens to Qt's: mm is the month (nn the minutes).
QString qtDatePattern(const QString &pattern)
{
    QString result;
    // One pass over the source characters keeps the two meanings of m apart: "dd/mm/yyyy hh:nn"
    // becomes "dd/MM/yyyy hh:mm". Successive replacements on the whole string could convert a
    // letter twice.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('m') || c == QLatin1Char('M'))
            result += QLatin1Char('M');
        else if (c == QLatin1Char('n') || c == QLatin1Char('N'))
            result += QLatin1Char('m');
        else if (c == QLatin1Char('D'))
            result += QLatin1Char('d');
        else if (c == QLatin1Char('Y'))
            result += QLatin1Char('y');
        else
            result += c;
    }
    return result;
}

}  // namespace

QString formatValue(const QVariant &value, const QString &display, const DisplayFormat &format, bool hideZeros)
{
    const std::optional<double> number = numberOf(value);
    // Runs before the format kinds, so a zero is blank under each of them. The unrounded value is
    // compared: 0.001 still prints, even where the format shows it as 0.00.
    if (hideZeros && number && *number == 0)
        return {};
    if (format.kind == DisplayFormat::Numeric && number && !format.format.isEmpty()) {
        const QLocale locale = numberLocale();
        const QString text = format.format.contains(QLatin1Char('%')) ? formatPercent(*number, format.format, locale)
                                                                      : formatPattern(*number, format.format, locale);
        return withSeparator(text, format.decimalSeparator);
    }
    if (format.kind == DisplayFormat::DateTime && !format.format.isEmpty()) {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(qtDatePattern(format.format));
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(qtDatePattern(format.format));
    }
    if (format.kind == DisplayFormat::Boolean && value.typeId() == QMetaType::Bool) {
        // The word for false comes first: "Não,Sim" gives Sim for true. A format that does not
        // split into exactly two words falls through to the display text.
        const QStringList words = format.format.split(QLatin1Char(','));
        if (words.size() == 2)
            return value.toBool() ? words.at(1) : words.at(0);
    }
    return display;
}

namespace {

QString fieldText(const QString &dataSetName, const QString &field, const TemplateObject &memo, TextContext &context)
{
    const DataSet *set = context.sources ? context.sources->find(dataSetName) : nullptr;
    if (!set) {
        if (context.issues)
            context.issues->add(memo.name, QStringLiteral("conjunto de dados \"%1\" inexistente").arg(dataSetName));
        return {};
    }
    if (!set->hasField(field)) {
        if (context.issues)
            context.issues->add(memo.name,
                                QStringLiteral("campo \"%1\" inexistente em \"%2\"").arg(field, dataSetName));
        return {};
    }
    // Row positions are looked up by trimmed, lower-case data-set name, so the map must be filled
    // with such keys. A set without an entry uses its first row.
    const int row = context.rows.value(dataSetName.trimmed().toLower(), 0);
    // An empty set or a position past the end prints nothing and adds no issue, unlike an unknown
    // set or field.
    if (row < 0 || row >= set->rowCount())
        return {};
    return formatValue(set->value(row, field), set->displayText(row, field), memo.display, memo.hideZeros);
}

QString evaluate(const QString &expression, const TemplateObject &memo, TextContext &context)
{
    QString e = expression.trimmed();
    if (e.startsWith(QLatin1Char('<')) && e.endsWith(QLatin1Char('>')))
        e = e.mid(1, e.size() - 2).trimmed();
    // Matches a set name, a dot and a quoted field, as in Itens."Valor". The set name cannot hold
    // dots, quotes or brackets; the field name may hold anything but a quote.
    static const QRegularExpression field(QStringLiteral("^([^.\"<>\\[\\]]+)\\.\"([^\"]*)\"$"));
    const QRegularExpressionMatch m = field.match(e);
    if (m.hasMatch())
        return fieldText(m.captured(1).trimmed(), m.captured(2), memo, context);
    // Built-in names are tried before variables, so a variable called "date" or "page" is never
    // reached. Variables are looked up by the lower-case name.
    const QString key = e.toLower();
    if (key == QLatin1String("date"))
        return context.today.toString(QStringLiteral("dd/MM/yyyy"));
    // The clock is read at each evaluation, so two memos may show different times, whereas the
    // date is fixed by the context.
    if (key == QLatin1String("time"))
        return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (key == QLatin1String("page#") || key == QLatin1String("page"))
        return QString::number(context.page);
    if (key == QLatin1String("totalpages#") || key == QLatin1String("totalpages")) {
        // Set even while the total is unknown and the current page stands in for it, so the caller
        // can tell that this text depends on the total.
        context.usedTotalPages = true;
        return QString::number(context.totalPages > 0 ? context.totalPages : context.page);
    }
    if (key == QLatin1String("line#") || key == QLatin1String("line"))
        return QString::number(context.line);
    if (context.variables && context.variables->contains(key))
        return context.variables->value(key);
    if (context.issues)
        context.issues->add(memo.name, QStringLiteral("expressão [%1] não suportada").arg(expression));
    return {};
}

}  // namespace

QString memoText(const TemplateObject &memo, TextContext &context)
{
    // A complete field binding wins over the memo's text, which is then not read at all.
    if (!memo.dataSet.isEmpty() && !memo.dataField.isEmpty())
        return fieldText(memo.dataSet, memo.dataField, memo, context);
    if (!memo.allowExpressions)
        return memo.text;
    QString result;
    const QString &text = memo.text;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            result += text.mid(i);
            break;
        }
        // The closing bracket, skipping quoted names that may hold one.
        qsizetype close = -1;
        bool quoted = false;
        for (qsizetype k = open + 1; k < text.size(); ++k) {
            const QChar c = text.at(k);
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(']') && !quoted) {
                close = k;
                break;
            }
        }
        // An unclosed bracket is not an expression: the rest of the text, bracket included, is
        // copied as it stands.
        if (close < 0) {
            result += text.mid(i);
            break;
        }
        result += text.mid(i, open - i);
        result += evaluate(text.mid(open + 1, close - open - 1), memo, context);
        // Scanning resumes after the bracket in the source text, so brackets inside an inserted
        // value are not evaluated. "[page]/[totalpages]" on page 2 of 5 gives 2/5.
        i = close + 1;
    }
    return result;
}

}  // namespace report
