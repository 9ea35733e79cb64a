#include "DatasetModel.h"

namespace shell {

DatasetModel::DatasetModel(payroll::Dataset &dataset, QVector<ListColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns))
{
}

void DatasetModel::reload()
{
    beginResetModel();
    m_rows.clear();
    if (m_dataset.isOpen() && !m_dataset.isEmpty()) {
        QVector<int> fieldIndexes;
        for (const ListColumn &c : m_columns)
            fieldIndexes << m_dataset.fieldIndex(QString::fromLatin1(c.field));
        const int current = m_dataset.recNo();
        m_rows.reserve(m_dataset.rowCount());
        for (int row = 0; row < m_dataset.rowCount(); ++row) {
            m_dataset.setRecNo(row);
            QStringList texts;
            for (int c = 0; c < m_columns.size(); ++c)
                texts << (fieldIndexes[c] < 0 ? QString() : m_dataset.text(QString::fromLatin1(m_columns[c].field)));
            m_rows << texts;
        }
        m_dataset.setRecNo(current < 0 ? 0 : current);
    }
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].value(index.column());
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return QString::fromUtf8(m_columns[section].title);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace shell
