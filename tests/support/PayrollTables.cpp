#include "support/PayrollTables.h"

#include "payroll/ParadoxFile.h"
#include "tools/PayrollSchema.h"

#include <QDir>

#include <stdexcept>

namespace fixture {

namespace {

payroll::TableDefinition definitionOf(const QString &table, Keyed keyed)
{
    payroll::TableDefinition definition = demo::schemaOf(table).definition;
    if (keyed == Keyed::No)
        definition.keyFieldCount = 0;
    return definition;
}

}  // namespace

QString tablePath(const QString &folder, const QString &table)
{
    return QDir(folder).filePath(demo::schemaOf(table).fileName);
}

void writePayrollTable(const QString &dbPath, const QString &table, const QVector<demo::NamedRow> &rows, Keyed keyed)
{
    const payroll::TableDefinition definition = definitionOf(table, keyed);
    QVector<payroll::Row> converted;
    converted.reserve(rows.size());
    for (const demo::NamedRow &row : rows)
        converted.append(demo::rowOf(definition, row));
    payroll::createTable(dbPath, definition, converted);
}

void writePayrollRows(const QString &dbPath, const QString &table, const QVector<payroll::Row> &rows, Keyed keyed)
{
    const payroll::TableDefinition definition = definitionOf(table, keyed);
    const qsizetype width = definition.fields.size();
    QVector<payroll::Row> converted;
    converted.reserve(rows.size());
    for (const payroll::Row &row : rows) {
        if (row.size() > width)
            throw std::invalid_argument(QString("%1: linha com campos demais").arg(table).toStdString());
        payroll::Row full(width);
        for (qsizetype i = 0; i < row.size(); ++i)
            full[i] = demo::fieldValue(definition.fields[i], row[i]);
        converted.append(full);
    }
    payroll::createTable(dbPath, definition, converted);
}

int fieldIndex(const QString &table, const QString &field)
{
    const payroll::FieldList fields = demo::schemaOf(table).definition.fields;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw std::invalid_argument(QString("campo desconhecido: %1.%2").arg(table, field).toStdString());
}

}  // namespace fixture
