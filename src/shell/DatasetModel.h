#pragma once

#include "EmployeeList.h"

#include "payroll/Dataset.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace shell {

// A read-only grid model over a payroll dataset: the display texts of the
// listed columns, taken when reload() is called (after the dataset opens,
// closes or is re-run). Row i of the grid is visible row i of the dataset.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(payroll::Dataset &dataset, QVector<ListColumn> columns, QObject *parent = nullptr);

    void reload();  // keeps the dataset's cursor where it was

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    payroll::Dataset &m_dataset;
    QVector<ListColumn> m_columns;
    QVector<QStringList> m_rows;
};

}  // namespace shell
