#pragma once

#include "MemTable.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace core {

// Shows a MemTable in a grid: one column per listed field, with a title.
// Booleans read "SIM" / "NÃO" (empty when null), currency ",0.00##", dates
// dd/mm/yyyy. Edits through the grid store into the table (text cut to the
// field's width, currency and dates parsed from regional text; a text that
// is not a date or a number is refused).
class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
    };

    MemTableModel(MemTable *table, QVector<Column> columns, QObject *parent = nullptr);
    void setEditable(bool editable) { m_editable = editable; }
    MemTable *table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    bool isShown(const QModelIndex &index) const;  // a cell of this grid, quietly

    QPointer<MemTable> m_table;
    QVector<Column> m_columns;
    QVector<int> m_fieldIndexes;
    bool m_editable = false;
};

}  // namespace core
