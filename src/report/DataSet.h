#pragma once

#include "core/MemTable.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace report {

// What a report reads: a named table of rows, fields looked up by name
// without regard to case. value() is the typed value (a null QVariant for an
// empty field); displayText() is what a bound text box shows.
class DataSet {
public:
    virtual ~DataSet() = default;
    virtual QString name() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual bool hasField(const QString &field) const;
    virtual QVariant value(int row, const QString &field) const = 0;
    virtual QString displayText(int row, const QString &field) const = 0;
};

// The display text of a value with no rule of its own: text as it is, a
// money amount or a number in general form (regional separator, no
// grouping, no trailing zeros), a date dd/mm/yyyy, empty for a null value.
QString defaultDisplayText(const QVariant &value);

// A MemTable published under a data-set name. The table is read in its
// current state at each call, never copied. Fields whose display has rules
// of their own get them from `display` (the row and the field's declared
// name), which returns a null QString to leave a field to the default.
class MemTableDataSet : public DataSet {
public:
    using DisplayFunction = std::function<QString(int row, const QString &field)>;

    MemTableDataSet(QString name, const core::MemTable &table, DisplayFunction display = {});

    QString name() const override { return m_name; }
    QStringList fieldNames() const override;
    int rowCount() const override;
    bool hasField(const QString &field) const override;
    QVariant value(int row, const QString &field) const override;
    QString displayText(int row, const QString &field) const override;

private:
    QString m_name;
    const core::MemTable &m_table;
    DisplayFunction m_display;
};

// The data sets a report may read, by name (without regard to case). The
// data sets are not owned.
class DataSources {
public:
    DataSources() = default;
    DataSources(std::initializer_list<const DataSet *> sets);
    void add(const DataSet *set);
    const DataSet *find(const QString &name) const;

private:
    QVector<const DataSet *> m_sets;
};

}  // namespace report
