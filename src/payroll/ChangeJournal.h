#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

namespace payroll {

// The change journal of a company folder: a file of Quiravo's own (never a
// payroll table) where every write to a payroll table records each changed
// field before the table is changed, one line per change (a JSON object a
// person can read). No journal, no write: a write whose lines cannot be
// stored is refused with the table as it was.

inline constexpr char kJournalFileName[] = "quiravo-alteracoes.jsonl";
QString journalPath(const QString &folder);

struct JournalValue {
    QString field;
    QString text;
};

// What became of a change, judged from the table as it is now.
enum class ChangeStatus {
    Applied,       // the table holds the value it wrote
    NotApplied,    // the table still holds the value before (the write never happened)
    Undone,        // a later change undid it
    ChangedLater,  // the value changed again since
};
QString statusText(ChangeStatus status);  // "", "não aplicada", "desfeita", "alterada depois"

// One line of the journal. Values are texts: a number in general form with
// a point, a date dd/mm/yyyy, empty for an empty field. A row added or
// removed is one change of the field "*" whose before (removed) or after
// (added) is the whole row.
struct JournalEntry {
    qint64 id = 0;  // the line's number in the journal
    QDateTime time;
    QString user;
    QString program;
    QString table;
    QVector<JournalValue> key;  // the fields that find the row, as they were before the change
    QString field;
    QString before;
    QString after;
    QVector<JournalValue> rowBefore;  // field "*": the row removed
    QVector<JournalValue> rowAfter;   // field "*": the row added
    qint64 undoes = 0;                // the change this one undid
    ChangeStatus status = ChangeStatus::Applied;

    bool isRowChange() const { return field == QLatin1String("*"); }
    QString keyText() const;  // "CODFUN=010001"
};

// The journal's changes, newest first, each judged against its table;
// only those of `table` (any letter case) when given, and only from `since`
// on when valid. Throws DatabaseError when the journal cannot be read.
QVector<JournalEntry> changeHistory(const QString &folder, const QString &table = {}, const QDate &since = {});

// Puts back what change `id` replaced, through the same safe write as any
// other (locks, index rules), which journals it too. Refused (DatabaseError,
// nothing written) when the row no longer holds what the change wrote:
// someone else's later change is never overwritten.
void undoChange(const QString &folder, qint64 id);

}  // namespace payroll
