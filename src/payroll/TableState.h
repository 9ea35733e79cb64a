#pragma once

// What is beside a table, for a report that only looks (the base health
// check): its secondary indexes, lock files and what interrupted writes
// left. Read only; the writer uses the same answers to decide what it may do.

#include "payroll/Field.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace payroll {

// A table as every job reads it (through the same cache, so a large table
// is read once), checked without decoding its rows: its file and fields,
// and whether its primary index points at the blocks just walked. Throws
// DatabaseError with the jobs' own message when the table cannot be read.
struct TableInspection {
    QString path;
    FieldList fields;
    QString indexProblem;  // empty when the index agrees (or the table has no key)
};
TableInspection inspectTable(const QString &folder, const QString &name);

// The distinct combinations of some fields' values over a whole table
// (null for an empty field), found in one pass over its records that
// compares their bytes and decodes only one record of each combination;
// in the order first met. Throws DatabaseError when the table cannot be
// read or lacks a field.
QVector<Row> distinctValues(const QString &folder, const QString &table, const QStringList &fields);

// The payroll keeps secondary indexes beside some tables (.Xnn data files
// with their .Ynn indexes). Quiravo never updates them, so a write is
// allowed only where no index holds what it changes.
struct SecondaryIndex {
    QString path;        // the .X?? file, or a .Y?? file without its .X??
    QStringList fields;  // the table's fields it holds (indexed and key fields), as the table spells them
    QString problem;     // why it cannot be read; empty when it was read
    QString fileName() const;
};

// Every secondary index beside the table, each read from the header of its
// .X?? file by the table reader. `tableFields` are the table's own fields.
QVector<SecondaryIndex> secondaryIndexes(const QString &dbPath, const FieldList &tableFields);

// The payroll engine's lock file beside a table, or empty when there is none.
QString paradoxLockFile(const QString &dbPath);

// Quiravo's own lock file beside a table, as found on disk.
struct OwnLockFile {
    QString path;           // empty when there is none
    qint64 ageMs = 0;       // since it was last written
    bool readable = false;  // it names a process and a machine
    qint64 processId = 0;
    QString host;
    bool stale = false;  // the next writer takes it over
};
OwnLockFile ownLockFile(const QString &dbPath);

// Files that a finished or abandoned write of this table left beside it
// (temporary and backup copies of its files); the next write removes them.
QStringList switchLeftovers(const QString &dbPath);

}  // namespace payroll
