#pragma once

#include "payroll/TableState.h"

#include <QString>

namespace payroll {

// Held around a whole write of one table (read, check, write, read back).
// Refuses a table that a Paradox program has open: the engine leaves a lock
// file named after the table (CADFUN.LCK, any letter case) beside it. Other
// Quiravo windows and processes wait for a lock of ours beside the table
// (<TABLE>.quiravo-lock: process id, program, machine), which a crashed
// holder leaves stale. Taking it again in the same thread while it is held
// is allowed, so callers and the writer may both take it.
// Throws DatabaseError (nothing written) when the table is in use or the
// lock file cannot be created (with the system's reason).
class TableWriteLock {
public:
    // Finishing an interrupted switch of a table's files must not wait for
    // the payroll to close the table: it puts a consistent pair back.
    enum class PayrollLock { Refuse, Ignore };

    explicit TableWriteLock(const QString &dbPath, PayrollLock payroll = PayrollLock::Refuse);
    ~TableWriteLock();
    TableWriteLock(const TableWriteLock &) = delete;
    TableWriteLock &operator=(const TableWriteLock &) = delete;

    // How long a lock of ours may be held before another writer takes it
    // as left behind, how long an empty or unreadable one (a holder killed
    // while creating it) is respected, and how long a writer waits for it
    // (milliseconds).
    static constexpr int kStaleAfterMs = 5 * 60 * 1000;
    static constexpr int kUnreadableStaleAfterMs = 5 * 1000;
    static constexpr int kWaitMs = 15 * 1000;

private:
    QString m_key;
    QString m_lockPath;  // empty when this object did not create the file
};

// paradoxLockFile() and ownLockFile() are in TableState.h.

}  // namespace payroll
