#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace payroll {

// Paradox field kinds the payroll uses, and the others pxlib may meet.
enum class FieldKind { Alpha, Short, Long, Number, Currency, Date, Logical, Memo, AutoInc, Timestamp, Time, Bcd, Blob };

struct FieldInfo {
    QString name;
    FieldKind kind = FieldKind::Alpha;
    int size = 0;  // Alpha: characters; others: bytes in the record
};

using FieldList = QVector<FieldInfo>;

// One row of values in field order. A null QVariant is an empty field; else
// Alpha/Memo QString, Short/Long/AutoInc int, Number/Currency double, Date
// QDate, Logical bool.
using Row = QVector<QVariant>;

// Text of a value as a data-bound edit shows it: text as stored; a Number
// in general form with the regional decimal separator and no grouping
// (12345678901, 44, 44,5); an integer as such; a date dd/mm/yyyy; a
// Logical "True"/"False"; empty for null.
QString displayText(const QVariant &value);

}  // namespace payroll
