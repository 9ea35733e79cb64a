#pragma once

// Internal to the payroll layer: the tables of one company folder, each
// read once and kept until its file changes (size, time or inode).

#include "payroll/read/ParadoxTable.h"

#include "core/SystemFiles.h"

#include <QHash>
#include <QString>

#include <memory>

namespace payroll {

class TableCache {
public:
    explicit TableCache(const QString &folder) : m_folder(folder) { }

    const QString &folder() const { return m_folder; }

    // The .DB file of a table name ("Cadfun", "CADFUN.DB", "cadfun.db"),
    // matched without regard to case; empty when there is none. A folder,
    // pipe or device of that name is returned too, for reading to refuse.
    QString resolve(const QString &name) const;

    // Throws DatabaseError when the table is missing or cannot be read.
    std::shared_ptr<const ParadoxTable> table(const QString &name);

    void invalidate(const QString &name);

private:
    using Stamp = core::FileStamp;
    struct Entry {
        std::shared_ptr<const ParadoxTable> table;
        Stamp stamp;
    };

    QString m_folder;
    QHash<QString, Entry> m_entries;     // by file path
    QHash<QString, QString> m_resolved;  // the file found for each name asked
    // Names found only by listing the folder, with the folder's stamp then.
    mutable QHash<QString, QString> m_listed;
    mutable Stamp m_listedStamp;
};

}  // namespace payroll
