#pragma once

#include "support/FileBytes.h"

// The two ways into a table file, for tests of damaged and odd files:
// reading it through payroll::Table (the table cache) and through the
// writer's own reading (readRows, and writes beside it). Both must give the
// same verdict on a file.

#include "payroll/Field.h"
#include "payroll/ParadoxFile.h"

#include <QByteArray>
#include <QString>

namespace bothways {

bool namesTableAndFolder(const QString &message, const QString &folder, const QString &table);

// What reading through payroll::Table says: empty when every field of every
// row was read, else the message it refused with.
QString readThroughDataset(const QString &folder, const QString &table);
// What the writer's own reading says, as above.
QString readThroughWriter(const QString &folder, const QString &table);

// Empty when both ways in agree on the table; else what went wrong. The
// verdict (empty: the table reads) goes to `verdict`.
QString readBothWays(const QString &folder, const QString &table, QString &verdict);

// What a case expects of the reading: anything sound, that the table reads,
// or a refusal whose message holds `fragment`.
struct Expected {
    enum Outcome { Any, Reads, Refused } outcome = Any;
    QString fragment;
};

// Reads the table both ways, then writes beside it. A refused table must
// refuse an update and an insert (rows made from `intact` and
// `intactFirstRow`, a sound table of the same structure) with its message
// and keep its files; a table that reads takes an update in place, or
// refuses it naming the table, and then still reads the same both ways.
// Empty when all of that holds, else what went wrong.
QString readAndWrite(const QString &folder, const QString &table, const Expected &expected,
                     const payroll::TableDefinition &intact, const payroll::Row &intactFirstRow);

}  // namespace bothways
