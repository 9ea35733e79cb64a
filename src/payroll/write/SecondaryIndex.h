#pragma once

#include "payroll/Field.h"
#include "payroll/TableState.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace payroll {

// Secondary indexes (SecondaryIndex, secondaryIndexes) are in TableState.h.

enum class WriteKind { Update, KeyChange, Insert, Delete, Rewrite };

// Throws DatabaseError, naming the table, the index file and the field,
// when the write would leave an index beside the table out of date: an
// update of a field an index holds; a key change, insert, delete or
// rewrite while any index is there; any write while an index cannot be
// read.
void refuseStaleIndexes(const QString &dbPath, const FieldList &tableFields, WriteKind kind,
                        const QStringList &changedFields);

// createSecondaryIndex() is in ParadoxFile.h.

}  // namespace payroll
