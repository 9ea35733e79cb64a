#pragma once

#include "payroll/Dataset.h"

#include "core/PackedKeyMap.h"
#include "core/SameBytes.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace payroll {

class TableCache;
class SqlEngine;
class RecordFinder;
class ParadoxTable;

// One record met by Database::scanRecords: the wanted fields by position.
class ScannedRecord {
public:
    // The field's stored bytes (a text without its trailing zero bytes;
    // empty for an empty field): equal bytes are equal values.
    std::string_view bytes(int field) const;
    QString text(int field) const;    // as a query reads it; empty for an empty field
    QVariant value(int field) const;  // as a row of the table holds it (Table); null for an empty field
    // A field of at most eight bytes (an employee code) as one number:
    // equal numbers, equal bytes() (a text's bytes in order, from the
    // lowest); 0 for an empty field. Cheaper per record than bytes().
    bool packs(int field) const { return m_spans[std::size_t(field)].width <= 8; }
    std::uint64_t packedKey(int field) const
    {
        const Span &span = m_spans[std::size_t(field)];
        return core::packedKey(m_bytes + span.offset, int(span.width), span.text, span.readable);
    }
    double number(int field) const;  // 0 for an empty field
    // Whether the record visited before stored the very same bytes in the
    // field (then it held the same value): a visitor can skip its look-ups.
    bool sameAsBefore(int field) const
    {
        const Span &span = m_spans[std::size_t(field)];
        return m_previous && span.same.same(m_bytes + span.offset, m_previous + span.offset);
    }

private:
    friend class Database;
    ScannedRecord(const ParadoxTable &table, const std::vector<int> &columns);
    // Where each wanted field lies in the record, found once for the scan.
    struct Span {
        int offset = 0;
        std::size_t width = 0;
        bool number = false;         // stored as a Number or Currency
        bool text = false;           // Alpha: ends at its first zero byte
        std::size_t readable = 0;    // bytes from its start to the record's end
        core::SameBytes same{0, 0};  // the field's bytes in two records
    };
    const ParadoxTable &m_table;
    const std::vector<int> &m_columns;
    std::vector<Span> m_spans;
    int m_record = 0;
    const char *m_bytes = nullptr;     // the record's
    const char *m_previous = nullptr;  // the record visited before; none at first
};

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
    // Many statements are about to filter `name` by the text field `field`
    // with these values, as a batch does with its employees: the records
    // holding them are gathered now, in one pass over the table. Only a
    // hint: a table that cannot be read is left for the statements to say.
    void expectFilters(const QString &name, const QString &field, const QStringList &values);
    // Runs SQL text lines ('?' placeholders bound to params in order).
    void runQuery(const QStringList &sqlLines, const QVariantList &params, FieldList &fields, QVector<Row> &rows);

    // The table as the jobs read it, its rows left undecoded (for the
    // layer's own inspection). Throws DatabaseError as readTable does.
    std::shared_ptr<const ParadoxTable> loadedTable(const QString &name);

    // Visits, in file order, the records of a table whose text fields hold
    // the given texts (equal as a query's = compares them), without
    // building rows: for a job that reads a large share of a table once
    // (one pass), or many records of one employee. Throws DatabaseError as
    // a query does. A file that changed while it was scanned is scanned
    // once more, as a statement is run again, when the visitor can start
    // afresh (`restart` is called first); otherwise, or when it changed
    // again, it is reported as such, after the visits.
    void scanRecords(const QString &table, const QVector<std::pair<QString, QString>> &equal, const QStringList &fields,
                     const std::function<void(const ScannedRecord &)> &visit,
                     const std::function<void()> &restart = {});

    // Drops what is cached for a table (after a write).
    void invalidate(const QString &name);

private:
    explicit Database(const QString &folder);
    // One scan; false when the file changed while it was read.
    bool scanTable(const QString &name, const std::shared_ptr<const ParadoxTable> &table,
                   const QVector<std::pair<QString, QString>> &equal, const QStringList &fields,
                   const std::function<void(const ScannedRecord &)> &visit);
    QString m_folder;
    std::unique_ptr<TableCache> m_cache;
    std::unique_ptr<SqlEngine> m_sql;        // started by the first query
    std::unique_ptr<RecordFinder> m_finder;  // scanRecords' keys other than the leading one
};

// Convenience for one-shot reads: opens a table or a query in a folder.
std::unique_ptr<Table> openTable(const QString &folder, const QString &name);
std::unique_ptr<Query> openQuery(const QString &folder, const QStringList &sqlLines, const QVariantList &params = {});

}  // namespace payroll
