#pragma once

// Internal to the payroll layer: the few places where the SQL the payroll
// queries are written in differs from SQLite's, kept together so that each
// has one test. What SQLite already reads as the old engine did
// ("SELECT *FROM", quoted "Desc", names in any letter case, IS NULL) needs
// nothing here.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace payroll::dialect {

// The statement text: the lines joined by line breaks, as the old engine
// received them.
QString statementText(const QStringList &lines);

// Connection settings: LIKE compares letter case as the old engine did, and
// a double-quoted name is always a name (never a string), so that a
// misspelt "Desc" fails instead of reading as text.
void configure(sqlite3 *db);

// The table a failed prepare could not find ("no such table: Ocorrenc"),
// or empty when the failure is something else.
QString missingTable(const QString &sqliteMessage);

// How a table of the folder is named in SQL: its name as the query wrote it.
QString quotedName(const QString &name);

}  // namespace payroll::dialect
