#include "DataSet.h"

#include "core/Money.h"

#include <QDate>

namespace report {

bool DataSet::hasField(const QString &field) const
{
    return fieldNames().contains(field, Qt::CaseInsensitive);
}

QString defaultDisplayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return value.value<core::Money>().formatGeneral();
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double: return core::Money::fromDouble(value.toDouble()).formatGeneral();
    default: return value.toString();
    }
}

MemTableDataSet::MemTableDataSet(QString name, const core::MemTable &table, DisplayFunction display)
    : m_name(std::move(name)), m_table(table), m_display(std::move(display))
{
}

QStringList MemTableDataSet::fieldNames() const
{
    QStringList names;
    for (const core::FieldDef &field : m_table.fields())
        names << field.name;
    return names;
}

int MemTableDataSet::rowCount() const
{
    return m_table.isOpen() ? m_table.rowCount() : 0;
}

bool MemTableDataSet::hasField(const QString &field) const
{
    return m_table.fieldIndex(field) >= 0;
}

QVariant MemTableDataSet::value(int row, const QString &field) const
{
    const int index = m_table.fieldIndex(field);
    if (index < 0 || row < 0 || row >= rowCount())
        return {};
    return m_table.valueAt(row, index);
}

QString MemTableDataSet::displayText(int row, const QString &field) const
{
    const int index = m_table.fieldIndex(field);
    if (index < 0 || row < 0 || row >= rowCount())
        return {};
    if (m_display) {
        const QString text = m_display(row, m_table.fields().at(index).name);
        if (!text.isNull())
            return text;
    }
    return defaultDisplayText(m_table.valueAt(row, index));
}

DataSources::DataSources(std::initializer_list<const DataSet *> sets)
{
    for (const DataSet *set : sets)
        add(set);
}

void DataSources::add(const DataSet *set)
{
    if (set)
        m_sets.append(set);
}

const DataSet *DataSources::find(const QString &name) const
{
    for (const DataSet *set : m_sets)
        if (set->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return set;
    return nullptr;
}

}  // namespace report
