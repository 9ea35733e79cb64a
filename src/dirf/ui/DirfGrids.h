#pragma once

#include "core/MemTableModel.h"

#include <QSortFilterProxyModel>

namespace dirf::ui {

// The employee grid: Enviar as a check box the operator ticks, the other
// columns read-only.
class EmployeeListModel : public core::MemTableModel {
    Q_OBJECT
public:
    explicit EmployeeListModel(core::MemTable *JvFuncionarios, QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};

// The check panel's grid: the month name read-only, every value editable.
class ValuesModel : public core::MemTableModel {
    Q_OBJECT
public:
    explicit ValuesModel(core::MemTable *TmpValoresExportar, QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};

// The rows of one CPF of the values table (the per-employee restriction);
// an empty CPF shows every row. The rows are numbered by their month.
class CpfFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    CpfFilterModel(core::MemTable *TmpValoresExportar, QObject *parent = nullptr);
    void setCpf(const QString &cpf);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    core::MemTable *m_table;
    QString m_cpf;
};

}  // namespace dirf::ui
