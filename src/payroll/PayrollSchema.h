#pragma once

#include "payroll/ParadoxFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace payroll {

// The structure of every payroll table the program reads: the fields it
// declares or reads, with their types, as the demo base, the large
// benchmark bases and the test fixtures create them.
struct TableSchema {
    QString fileName;  // "CADFUN.DB", "TabRubricas.DB"
    TableDefinition definition;
};

// By table name, without regard to letter case, with or without ".DB"
// ("Cadfun", "CADFUN_2", "TabRubricas.DB"); nothing for a table that is no
// payroll table the program knows.
std::optional<TableSchema> payrollSchema(const QString &table);

// Every table of a company folder, in the order the generator writes them.
QStringList companyTables();

// A field type in the operator's words ("texto", "data", "binário (bytes)").
QString fieldKindText(FieldKind kind);

// Why the fields of the table file at `dbPath` cannot be read as the
// program reads them: a field it knows whose type is of another sort (text,
// number, date) than expected. The message names the table, the folder,
// the field, the expected and the found type; empty when they agree, for a
// table the program does not know, and for fields it does not read (a
// missing field is refused where it is read).
QString fieldTypeProblem(const QString &dbPath, const FieldList &fields);

}  // namespace payroll
