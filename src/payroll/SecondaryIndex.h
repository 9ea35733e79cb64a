#pragma once

#include "Field.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace payroll {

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

enum class WriteKind { Update, KeyChange, Insert, Delete, Rewrite };

// Throws DatabaseError, naming the table, the index file and the field,
// when the write would leave an index beside the table out of date: an
// update of a field an index holds; a key change, insert, delete or
// rewrite while any index is there; any write while an index cannot be
// read.
void refuseStaleIndexes(const QString &dbPath, const FieldList &tableFields, WriteKind kind,
                        const QStringList &changedFields);

// Writes a single-field secondary index of the table as it is now, as the
// payroll keeps them: <table>.Xnn (the field, the key fields, the hint
// Short) and <table>.Ynn over it, nn the field's number in hex. For bases
// that must look like real ones (the demo base, test fixtures).
void createSecondaryIndex(const QString &dbPath, const QString &field);

}  // namespace payroll
