#pragma once

// Internal to the payroll layer: the pxlib calls that write a table's files.
// Messages carry no table context; callers add it. Tables are read through
// ParadoxReader.

#include "payroll/ParadoxFile.h"
#include "payroll/read/ParadoxRecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace payroll::px {

// Writes a new .DB (and its .PX when keyFieldCount > 0) from records that
// are already in key order, then reads both back and compares them with
// what was meant: the data through ParadoxReader, the index through pxlib.
// Removes what it created when anything fails.
void writeTableFiles(const QString &dbPath, const QString &pxPath, const QString &tableName, const FieldList &fields,
                     int keyFieldCount, int codePageNumber, const QVector<QByteArray> &records);

// Checks a table's primary index against its data as the writer checks what
// it wrote: pxlib attaches it, and each entry names the blocks in chain
// order with their first key. Throws DatabaseError; nothing for a table
// without key.
void verifyPrimaryIndex(const QString &dbPath, const QString &pxPath);

// Writes a secondary index of a table: the .Xnn data file (indexed field,
// the table's key fields, the hint Short; records already in that order)
// and the .Ynn index over its first `keyFieldCount` fields, read back.
void writeSecondaryIndexFiles(const QString &xPath, const QString &yPath, const QString &tableName,
                              const FieldList &fields, int keyFieldCount, int codePageNumber,
                              const QVector<QByteArray> &records);

// The most records a table of these fields holds as writeTableFiles lays
// it out (block numbers and index counts are 16-bit); 0 when none fit.
qsizetype largestRecordCount(const FieldList &fields, int keyFieldCount);

}  // namespace payroll::px
