#pragma once

// Internal to the payroll layer: the byte layout of Paradox records, as the
// writer encodes them.

#include "payroll/Field.h"

#include "core/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace payroll::px {

// The structure of a table's records, as encoding them needs it.
struct Layout {
    FieldList fields;
    int keyFieldCount = 0;
    int codePageNumber = 1252;
    core::CodePage codePage = core::CodePage::Windows1252;
};

// Paradox code page number of a code page name (codec::codePageOf goes back).
int codePageNumber(const QString &name);  // "CP1252", "CP850", "ISO-8859-1"; -1 when unknown

// Bytes a field takes in a record (Alpha: its size).
int storageSize(const FieldInfo &field);
int recordSize(const FieldList &fields);
int keySize(const FieldList &fields, int keyFieldCount);

// Encodes one row. Throws DatabaseError (message without table context)
// for a value that does not fit its field; the caller adds the context.
QByteArray encodeRecord(const FieldList &fields, const Row &row, core::CodePage page);
Row decodeRecord(const FieldList &fields, const char *record, core::CodePage page);

}  // namespace payroll::px
