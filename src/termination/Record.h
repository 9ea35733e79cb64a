#pragma once

#include "payroll/Field.h"

#include "core/Money.h"

#include <QDate>
#include <QString>

namespace payroll {
class Dataset;
}

namespace termination {

// A read-only copy of one payroll row (the current employee of QFunc, the
// branch of QFilial, the union, the service taker), read by field name
// without regard to case. Reading a field the row does not have throws
// payroll::DatabaseError naming the field and the source.
class Record {
public:
    Record() = default;
    Record(QString source, payroll::FieldList fields, payroll::Row row);
    // The current row of an open dataset; an empty Record when it has none.
    static Record current(const payroll::Dataset &dataset, const QString &source);

    bool isEmpty() const { return m_row.isEmpty(); }
    bool has(const QString &field) const { return indexOf(field) >= 0; }
    const QString &source() const { return m_source; }
    const payroll::FieldList &fields() const { return m_fields; }
    const payroll::Row &row() const { return m_row; }

    // An empty Record reads every field as empty (a query with no row).
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const;
    QString text(const QString &field) const;  // display text (payroll::displayText)
    QDate date(const QString &field) const;    // null date when empty
    core::Money money(const QString &field) const;

    bool operator==(const Record &other) const
    {
        return m_fields.size() == other.m_fields.size() && m_row == other.m_row;
    }

private:
    int indexOf(const QString &field) const;
    int require(const QString &field) const;

    QString m_source;
    payroll::FieldList m_fields;
    payroll::Row m_row;
};

}  // namespace termination
