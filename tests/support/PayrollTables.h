#pragma once

// Payroll tables for test fixtures, with the structures the demo base
// generator declares (tools/PayrollSchema): a fixture only gives its rows.

#include "tools/FixtureBase.h"

#include "payroll/Field.h"

#include <QString>
#include <QVector>

namespace fixture {

// Keyed::Yes writes the primary index (.PX) as the payroll has it and
// stores the rows sorted by key; Keyed::No keeps the rows in the order given.
enum class Keyed { No, Yes };

// Where the payroll keeps `table` in `folder` ("CADFUN" -> folder/CADFUN.DB).
QString tablePath(const QString &folder, const QString &table);

// Writes `dbPath` (any file name, so a test may choose its letter case) with
// the structure of the payroll table `table`. Values are read as
// demo::fieldValue reads them; a field not given is empty. Throws
// payroll::DatabaseError or std::invalid_argument.
void writePayrollTable(const QString &dbPath, const QString &table, const QVector<demo::NamedRow> &rows,
                       Keyed keyed = Keyed::No);

// The same with rows in the table's field order; a short row leaves the
// fields after it empty.
void writePayrollRows(const QString &dbPath, const QString &table, const QVector<payroll::Row> &rows,
                      Keyed keyed = Keyed::No);

// The position of a field of the payroll table (any letter case); throws
// std::invalid_argument for a field the table does not have.
int fieldIndex(const QString &table, const QString &field);

}  // namespace fixture
