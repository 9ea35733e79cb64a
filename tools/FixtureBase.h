#pragma once

// Small Paradox bases built in a folder from rows given by field name: the
// demo base generator writes through these, and tests build their fixtures
// with them.

#include "PayrollSchema.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

namespace demo {

using NamedRow = QVariantMap;  // field name (any letter case) -> value; absent: empty

// A value as the field's kind wants it: texts are read as the seed files
// write them ("1234.56", "dd/mm/yyyy", an empty text for an empty field);
// other values pass as they are. Throws std::invalid_argument on bad text.
QVariant fieldValue(const payroll::FieldInfo &field, const QVariant &value);

// Orders named values by the table's fields. Throws std::invalid_argument
// for a field the table does not have.
payroll::Row rowOf(const payroll::TableDefinition &definition, const NamedRow &values);

// Creates one payroll table with its standard structure in `folder` and
// returns its .DB path. Throws payroll::DatabaseError or std::invalid_argument.
QString writeTable(const QString &folder, const QString &table, const QVector<NamedRow> &rows);

// Reads a tab-separated seed file: a header line of field names, then one
// line per row; blank lines and lines starting with '#' are skipped.
QVector<NamedRow> readSeedFile(const QString &path);

}  // namespace demo
