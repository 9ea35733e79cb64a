#pragma once

#include "payroll/Dataset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace payroll {

class TableCache;
class SqlEngine;
class ParadoxTable;

// The engine of one company folder: finds table files without regard to
// letter case, keeps decoded tables until their files change, and runs SQL
// over them with SQLite. One instance per folder, shared by every dataset
// pointed at it (at()).
class Database {
public:
    // Throws DatabaseError when the folder does not exist.
    static std::shared_ptr<Database> at(const QString &folder);

    ~Database();
    const QString &folder() const { return m_folder; }

    // "Cadfun", "CADFUN.DB" or "cadfun.db" all find CADFUN.DB. Throws
    // DatabaseError naming the table and folder when there is none.
    QString tableFile(const QString &name) const;
    bool hasTable(const QString &name) const;

    // Reads a whole table (cached until the file changes).
    void readTable(const QString &name, FieldList &fields, QVector<Row> &rows);
    // Runs SQL text lines ('?' placeholders bound to params in order).
    void runQuery(const QStringList &sqlLines, const QVariantList &params, FieldList &fields, QVector<Row> &rows);

    // The table as the jobs read it, its rows left undecoded (for the
    // layer's own inspection). Throws DatabaseError as readTable does.
    std::shared_ptr<const ParadoxTable> loadedTable(const QString &name);

    // Drops what is cached for a table (after a write).
    void invalidate(const QString &name);

private:
    explicit Database(const QString &folder);
    QString m_folder;
    std::unique_ptr<TableCache> m_cache;
    std::unique_ptr<SqlEngine> m_sql;  // started by the first query
};

// Convenience for one-shot reads: opens a table or a query in a folder.
std::unique_ptr<Table> openTable(const QString &folder, const QString &name);
std::unique_ptr<Query> openQuery(const QString &folder, const QStringList &sqlLines, const QVariantList &params = {});

}  // namespace payroll
