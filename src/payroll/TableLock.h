#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace payroll {

// Held around a whole write of one table (read, check, write, read back).
// Refuses a table that a Paradox program has open: the engine leaves a lock
// file named after the table (CADFUN.LCK, any letter case) beside it. Other
// Quiravo windows and processes wait for a lock of ours beside the table,
// which a crashed holder leaves stale. Taking it again in the same thread
// while it is held is allowed, so callers and the writer may both take it.
// Throws DatabaseError (nothing written) when the table is in use.
class TableWriteLock {
public:
    explicit TableWriteLock(const QString &dbPath);
    ~TableWriteLock();
    TableWriteLock(const TableWriteLock &) = delete;
    TableWriteLock &operator=(const TableWriteLock &) = delete;

    // How long a lock of ours may be held before another writer takes it
    // as left behind, and how long a writer waits for it (milliseconds).
    static constexpr int kStaleAfterMs = 5 * 60 * 1000;
    static constexpr int kWaitMs = 15 * 1000;

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
};

// The payroll engine's lock file beside a table, or empty when there is none.
QString paradoxLockFile(const QString &dbPath);

}  // namespace payroll
