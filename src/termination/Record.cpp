#include "Record.h"

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"

#include "core/TextHelpers.h"

namespace termination {

Record::Record(QString source, payroll::FieldList fields, payroll::Row row)
    : m_source(std::move(source)), m_fields(std::move(fields)), m_row(std::move(row))
{
}

Record Record::current(const payroll::Dataset &dataset, const QString &source)
{
    if (!dataset.isOpen() || dataset.isEmpty())
        return Record(source, dataset.isOpen() ? dataset.fields() : payroll::FieldList{}, {});
    return Record(source, dataset.fields(), dataset.currentRow());
}

int Record::indexOf(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (core::sameNameIgnoringCase(m_fields[i].name, field))
            return i;
    }
    return -1;
}

int Record::require(const QString &field) const
{
    const int index = indexOf(field);
    if (index < 0 && !m_fields.isEmpty())
        throw payroll::DatabaseError(QStringLiteral("Campo '%1' não encontrado em %2.").arg(field, m_source));
    return index;
}

QVariant Record::value(const QString &field) const
{
    const int index = require(field);
    if (index < 0 || index >= m_row.size())
        return {};
    return m_row[index];
}

bool Record::isNull(const QString &field) const
{
    return value(field).isNull();
}

QString Record::text(const QString &field) const
{
    return payroll::displayText(value(field));
}

QDate Record::date(const QString &field) const
{
    const QVariant v = value(field);
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
}

core::Money Record::money(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        const auto parsed = core::Money::parse(v.toString());
        if (!parsed)
            throw payroll::DatabaseError(
                QStringLiteral("Valor '%1' do campo '%2' de %3 não é numérico.").arg(v.toString(), field, m_source));
        return *parsed;
    }
    return core::Money::fromDouble(v.toDouble());
}

}  // namespace termination
