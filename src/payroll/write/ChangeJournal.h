#pragma once

// Internal to the payroll layer: the writes record their changes in the
// company's change journal (payroll/ChangeJournal.h) before they touch a
// table.

#include "payroll/read/ParadoxRecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace payroll::journal {

// Records the change of one record of the table at `dbPath` in the journal
// of its folder: `before` null for a record added, `after` null for one
// removed, else one line per field whose value differs. Throws
// DatabaseError (naming the table and the journal, saying that nothing
// changed) when the journal cannot be written.
void recordChange(const QString &dbPath, const px::Layout &layout, const QByteArray *before, const QByteArray *after);

// The journal's text of a field's value (a number in general form with a
// point, a date dd/mm/yyyy, empty for an empty field), and back; valueOf
// throws DatabaseError for kinds the journal only shows.
QString valueText(const FieldInfo &field, const QVariant &value);
QVariant valueOf(const FieldInfo &field, const QString &text);

// While one lives, the lines this thread records say they undo change `id`.
class UndoScope {
public:
    explicit UndoScope(qint64 id);
    ~UndoScope();
    UndoScope(const UndoScope &) = delete;
    UndoScope &operator=(const UndoScope &) = delete;
};

// The same for a whole table rewritten: records matched by key (by their
// whole content when the table has none).
void recordRewrite(const QString &dbPath, const px::Layout &layout, const QVector<QByteArray> &before,
                   const QVector<QByteArray> &after);

}  // namespace payroll::journal
