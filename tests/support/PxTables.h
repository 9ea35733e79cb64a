#pragma once

// Test fixtures: small Paradox tables written with pxlib itself, so that the
// reader is checked against an encoder that is not its own. The payroll
// tables take their structure from the demo generator (tools/PayrollSchema).

#include "payroll/Field.h"

#include <QString>
#include <QStringList>
#include <QVector>

extern "C" {
#include <paradox.h>
}

namespace fixture {

struct Column {
    QString name;
    int type = pxfAlpha;  // pxlib type code
    int size = 0;         // Alpha: characters; BCD: decimals; others ignored
};

// Writes `path` with the rows (values as Field.h describes them; a null
// QVariant leaves the field empty). `codePage` goes into the header; text
// is encoded with it.
void writeTable(const QString &path, const QVector<Column> &columns, const QVector<payroll::Row> &rows,
                int codePage = 1252);

// One record as writeTable encodes it (for generators of large tables).
void encodeRecord(pxdoc_t *doc, char *record, const QVector<Column> &columns, const payroll::Row &row,
                  int codePage = 1252);

// The fields of a payroll table ("OCORRENC", "HISTFP", ...) as columns.
QVector<Column> columnsOf(const QString &table);

// Reads a primary index and attaches it to its data, as pxlib's own readers
// do; detachIndex() must follow before both documents are deleted.
bool attachIndex(pxdoc_t *db, pxdoc_t *index);
void detachIndex(pxdoc_t *db, pxdoc_t *index);

// Reads a table (or a secondary index's .X file) with pxlib alone, not
// through the program's reader: one text per field of each record in file
// order (text decoded from CP1252, numbers in C form, dates dd/mm/yyyy,
// empty for an empty field). With `names`, the field names. Throws
// std::runtime_error when pxlib cannot open or read it.
QVector<QStringList> readWithPxlib(const QString &path, QStringList *names = nullptr);

// The tables the payroll queries read, with a few rows of known answers.
void writePayrollBase(const QString &folder);

}  // namespace fixture
