#include "DirfGrids.h"

#include "dirf/ValuesTable.h"

namespace dirf::ui {

EmployeeListModel::EmployeeListModel(core::MemTable *list, QObject *parent)
    : core::MemTableModel(list,
                          {{QStringLiteral("Enviar"), QStringLiteral("Enviar")},
                           {QStringLiteral("Codigo"), QStringLiteral("Codigo")},
                           {QStringLiteral("Nome"), QStringLiteral("Nome")},
                           {QStringLiteral("Cpf"), QStringLiteral("Cpf")},
                           {QStringLiteral("Admissao"), QStringLiteral("Admissao")},
                           {QStringLiteral("Afastamento"), QStringLiteral("Afastamento")}},
                          parent)
{
}

QVariant EmployeeListModel::data(const QModelIndex &index, int role) const
{
    if (index.column() != 0)
        return core::MemTableModel::data(index, role);
    if (role == Qt::CheckStateRole)
        return core::MemTableModel::data(index, Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
    return role == Qt::DisplayRole ? QVariant() : core::MemTableModel::data(index, role);
}

Qt::ItemFlags EmployeeListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = core::MemTableModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool EmployeeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.column() != 0 || role != Qt::CheckStateRole || !table())
        return false;
    table()->setValueAt(index.row(), table()->fieldIndex(QStringLiteral("Enviar")), value.toInt() == Qt::Checked);
    emit dataChanged(index, index);
    return true;
}

namespace {

QVector<core::MemTableModel::Column> valueColumns()
{
    return {{QStringLiteral("DescMes"), QStringLiteral("Mês")},
            {QStringLiteral("RendTributavel"), QStringLiteral("Rendimento Tributável")},
            {QStringLiteral("PrevOficial"), QStringLiteral("Prev. Oficial")},
            {QStringLiteral("PrevPrivadaComFapi"), QStringLiteral("Prev. Privada e FAPI")},
            {QStringLiteral("Dependentes"), QStringLiteral("Dependentes")},
            {QStringLiteral("PensaoAlimenticia"), QStringLiteral("Pensão Alimentícia")},
            {QStringLiteral("ImpostoRetido"), QStringLiteral("Imposto Retido")},
            {QStringLiteral("Isentos_IndenizaOuRescisa"), QStringLiteral("Isentos Indeniza ou Rescisão")},
            {QStringLiteral("PSE_ValorPagoAnoTitular"), QStringLiteral("PSE - Plano Privado Saude")},
            {QStringLiteral("DescontoSimplificado"), QStringLiteral("Desconto Simplificado")}};
}

}  // namespace

ValuesModel::ValuesModel(core::MemTable *table, QObject *parent) : core::MemTableModel(table, valueColumns(), parent)
{
    setEditable(true);
}

Qt::ItemFlags ValuesModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags f = core::MemTableModel::flags(index);
    return index.column() == 0 ? f & ~Qt::ItemIsEditable : f;
}

CpfFilterModel::CpfFilterModel(core::MemTable *table, QObject *parent) : QSortFilterProxyModel(parent), m_table(table)
{
}

void CpfFilterModel::setCpf(const QString &cpf)
{
    m_cpf = cpf;
    invalidateFilter();
}

QVariant CpfFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Vertical || role != Qt::DisplayRole)
        return QSortFilterProxyModel::headerData(section, orientation, role);
    const QModelIndex source = mapToSource(index(section, 0));
    return source.isValid() ? m_table->valueAt(source.row(), QStringLiteral("Mes")) : QVariant();
}

bool CpfFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_cpf.isEmpty() || m_table->valueAt(sourceRow, QStringLiteral("Cpf")).toString() == m_cpf;
}

}  // namespace dirf::ui
