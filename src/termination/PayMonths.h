#pragma once

#include <QString>
#include <QVector>

namespace termination {

struct PayMonth {
    QString year;   // OCORRANO
    QString month;  // OCORRMES
    bool operator==(const PayMonth &) const = default;
};

// The months whose payroll ('F') paid the employee an official pay item
// that is not a discount, each once, oldest first: the answer of
// monthsSql(). Throws payroll::DatabaseError.
//
// The query joins each of the employee's entries (some thousands) to its
// pay item, row by row, for a few dozen months. Here the pay items are
// asked for once and the entries are read in place, from the records a
// case's statements gather for the employee anyway. Every field compared
// is text (a table declaring one otherwise is refused as it is read), so
// texts equal as the query's comparisons find them.
QVector<PayMonth> officialPayMonths(const QString &folder, const QString &employeeCode);

}  // namespace termination
