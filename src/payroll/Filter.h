#pragma once

#include <QString>
#include <QVector>

namespace payroll {

// A dataset filter: conditions "field = value" joined all by AND or all by
// OR. The value is data, never parsed as an expression. On a text field the
// value compares as text (so "Cod_Sind = 007" matches "007" and not "7");
// on a numeric field as a number; on a date field as dd/mm/yyyy.
struct Filter {
    enum class Join { And, Or };
    struct Condition {
        QString field;
        QString value;
    };

    Join join = Join::And;
    QVector<Condition> conditions;

    bool isEmpty() const { return conditions.isEmpty(); }
    static Filter equals(const QString &field, const QString &value) { return {Join::And, {{field, value}}}; }
};

}  // namespace payroll
