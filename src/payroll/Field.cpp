#include "payroll/Field.h"

#include "core/DateText.h"
#include "core/Locale.h"

#include <QDateTime>
#include <QTime>

#include <cmath>

namespace payroll {

namespace {

// General number form: up to 15 significant digits, no grouping, no
// trailing zeros, the regional decimal separator.
QString generalNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        text.replace(QLatin1Char('e'), QLatin1Char('E'));
        text.replace(QLatin1String("E+"), QLatin1String("E"));
        text.replace(QLatin1String("E-0"), QLatin1String("E-"));
        text.replace(QLatin1String("E0"), QLatin1String("E"));
    }
    text.replace(QLatin1Char('.'), core::decimalSeparator());
    return text;
}

}  // namespace

QString displayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return generalNumber(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt: return QString::number(value.toLongLong());
    case QMetaType::QDate: return core::formatDate(value.toDate());
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        return core::formatDate(stamp.date()) + QLatin1Char(' ') + stamp.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

}  // namespace payroll
