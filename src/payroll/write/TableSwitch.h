#pragma once

// Internal to the payroll layer: putting a new pair of table files (.DB and
// its primary index .PX) in place of the old pair. The new pair is written
// and checked under temporary names first; a small intent record written
// before the renames lets the next opening of the table (by any Quiravo
// process) finish a switch that a crash interrupted, or undo one that was
// being undone, so a reader sees the old pair or the new pair, never a mix.
//
//   PairSwitch change(dbPath, keyed);
//   writeFiles(change.newDb(), change.newPx());   // abandon() on failure
//   change.commit();                              // throws after undoing

#include "payroll/TableState.h"

#include <QString>
#include <QStringList>

namespace payroll {

class PairSwitch {
public:
    // Names the temporary and backup files beside the table at `dbPath`.
    // `keyed`: the new pair has a primary index.
    PairSwitch(const QString &dbPath, bool keyed);

    const QString &newDb() const { return m_newDb; }
    const QString &newPx() const { return m_newPx; }

    // Keeps a second name for the old files, writes the intent record and
    // renames the new files over the old ones (index first). On failure puts
    // the old pair back and throws DatabaseError with the reason alone.
    void commit();
    // Removes the new files written so far (nothing was switched yet).
    void abandon();

private:
    QString m_dbPath;
    QString m_tag;
    bool m_keyed;
    QString m_newDb;
    QString m_newPx;
};

// Finishes or undoes a switch of this table's files that a crash left half
// done, under the table's write lock. Nothing when there is none. Throws
// DatabaseError naming the table when the files cannot be put in order.
bool recoverInterruptedSwitch(const QString &dbPath);  // true when it finished or undid one

// What such writes left (switchLeftovers() in TableState.h) removed.
void removeSwitchLeftovers(const QString &dbPath);

}  // namespace payroll
