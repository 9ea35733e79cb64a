#pragma once

#include "payroll/Field.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace payroll {

// Writing Paradox tables with pxlib, never leaving a table or its primary
// index broken. Every function throws DatabaseError with a Portuguese
// message naming the table and folder, and on failure leaves the files it
// was given byte for byte as they were.

struct TableDefinition {
    FieldList fields;
    int keyFieldCount = 0;  // the first N fields form the primary key (.PX)
};

// Reads the structure and rows of a .DB file directly (no cache), through
// the reader the table cache uses: a file it refuses is refused here with
// the same message.
TableDefinition readDefinition(const QString &dbPath);
QVector<Row> readRows(const QString &dbPath);

// Creates a new table (and its .PX when keyed) with the given rows, sorted
// by key when keyed. Fails when the file exists.
void createTable(const QString &dbPath, const TableDefinition &definition, const QVector<Row> &rows = {},
                 const QString &codePage = "CP1252");

// The writes below run under the table's write lock (TableLock.h): a table
// the payroll program has open is refused, and Quiravo's own writers take
// turns. Before anything is written they refuse a write that would leave a
// secondary index beside the table (.X??/.Y??) out of date
// (SecondaryIndex.h): only an in-place change of fields no index holds
// passes such a table.

// Replaces every row of an existing table: writes a temporary table in the
// same folder, rebuilds its primary index, reads both back to check them,
// and only then renames them over the old files; a crash between the
// renames is finished or undone by the next opening of the table
// (TableSwitch.h). Leftovers of an earlier interrupted write go first.
void rewriteTable(const QString &dbPath, const QVector<Row> &rows);

// Rewrites the table (as rewriteTable) with one record replaced by `row`,
// removed (no row) or added (recordNumber -1), every other record kept byte
// for byte.
void rewriteRecord(const QString &dbPath, int recordNumber, const std::optional<Row> &row);

// Changes one record in place (record number in file order) when its key is
// unchanged.
void updateRecord(const QString &dbPath, int recordNumber, const Row &row);

// The most rows a table of this structure holds as the functions above lay
// it out: data block numbers and index entries are 16-bit in the format.
qsizetype largestRowCount(const TableDefinition &definition);

// Deletes a table and its index files.
void dropTable(const QString &dbPath);

// The index file beside a .DB (any letter case), or where a new one goes:
// CADFUN.DB -> CADFUN.PX, TabRubricas.DB -> TabRubricas.px.
QString primaryIndexPath(const QString &dbPath);
// Why the table's primary index does not agree with its data (missing for a
// keyed table, not attachable by pxlib, an entry naming the wrong block or
// first key); empty when it agrees or the table has no key.
QString primaryIndexProblem(const QString &dbPath);
// Secondary index files (.X??, .Y??) beside a .DB.
QStringList secondaryIndexFiles(const QString &dbPath);

// Writes a single-field secondary index of the table as it is now, as the
// payroll keeps them: <table>.Xnn (the field, the key fields, the hint
// Short) and <table>.Ynn over it, nn the field's number in hex. For bases
// that must look like real ones (the demo base, test fixtures).
void createSecondaryIndex(const QString &dbPath, const QString &field);

// Copies the table `table` (its .DB and its primary index .px, shipped in
// `fromFolder`) into `toFolder` when it is not there; a file already there
// is never overwritten. Both files are written under temporary names first
// and then named, the index first and the data last, under the table's
// write lock, so that a crash never leaves the data without its index; a
// .DB identical to the shipped one whose index is gone gets the shipped
// index. Throws DatabaseError with the system's reason in Portuguese when
// a copy fails (nothing is left half-written). Nothing happens when the
// source folder lacks the table.
void copyTablePairIfMissing(const QString &fromFolder, const QString &toFolder, const QString &table);

namespace faults {
// Makes writes fail on purpose at a step, to show that a failed write
// leaves the old files as they were: the step fails once it has been passed
// `passesBefore` times, and then every time until reset to Nothing.
// TableWritten: a table's new files are written and checked. The steps of
// a table's switch to new files: TempWritten, BackupKept, IntentWritten,
// IndexRenamed, DataRenamed, SwitchFinished (backups gone, record not yet;
// a Crash point only: past DataRenamed the new pair stands).
// The steps of copying a shipped reference table into a company folder:
// ReferenceIndexCopied, ReferenceDataCopied (both under temporary names),
// ReferenceIndexRenamed. JournalWritten: a write's lines go to the change
// journal (ChangeJournal.h).
enum class FailAt {
    Nothing,
    TableWritten,
    TempWritten,
    BackupKept,
    IntentWritten,
    IndexRenamed,
    DataRenamed,
    SwitchFinished,
    RecordWritten,
    ReferenceIndexCopied,
    ReferenceDataCopied,
    ReferenceIndexRenamed,
    JournalWritten,
};
// Error: the step reports a failure (DatabaseError) and the write cleans up
// as it would after a real one. Crash: the step throws SimulatedCrash, which
// no cleanup catches, leaving the files as a killed process would.
enum class Failure { Error, Crash };
struct SimulatedCrash { };
void setFailurePoint(FailAt step, int passesBefore = 0, Failure how = Failure::Error);
// Throws when the test asked for a failure at this step.
void failIfAsked(FailAt step);

// A test's change to a table file (cut, grown, replaced) made while the
// file is held open for reading: once a table is read and before the file
// is checked again, and once a statement has read its rows and before its
// tables are checked. Empty: nothing happens (the default).
void setWhileReading(std::function<void(const QString &path)> step);
void whileReading(const QString &path);
}  // namespace faults

}  // namespace payroll
