#pragma once

// Internal to the payroll layer: the pxlib calls that read a table's header
// and write a table's files. Messages carry no table context; callers add it.

#include "ParadoxRecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace payroll::px {

// Header of a .DB file, checked for consistency. Throws DatabaseError.
Layout readLayout(const QString &dbPath);

// The file's records in file order (raw bytes, one per record).
QVector<QByteArray> readRecords(const QString &dbPath, Layout *layoutOut = nullptr);

// Writes a new .DB (and its .PX when keyFieldCount > 0) from records that
// are already in key order, then reads both back and compares them with
// what was meant. Removes what it created when anything fails.
void writeTableFiles(const QString &dbPath, const QString &pxPath, const QString &tableName,
                     const FieldList &fields, int keyFieldCount, int codePageNumber,
                     const QVector<QByteArray> &records);

}  // namespace payroll::px
