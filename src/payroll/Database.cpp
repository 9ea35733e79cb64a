#include "payroll/Database.h"

#include "payroll/read/FieldCodec.h"
#include "payroll/read/RecordFinder.h"
#include "payroll/read/SqlEngine.h"
#include "payroll/read/TableCache.h"
#include "payroll/read/TableErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace payroll {

namespace {

// Every dataset pointed at a folder shares its engine, and with it the
// tables already read, for the life of the program.
std::mutex registryMutex;
QHash<QString, std::shared_ptr<Database>> &registry()
{
    static QHash<QString, std::shared_ptr<Database>> databases;
    return databases;
}

QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace

std::shared_ptr<Database> Database::at(const QString &folder)
{
    const QString key = folderKey(folder);
    if (folder.trimmed().isEmpty() || !QFileInfo(key).isDir())
        throw DatabaseError(errors::folderNotFound(folder));
    std::lock_guard lock(registryMutex);
    auto &databases = registry();
    auto it = databases.find(key);
    if (it == databases.end())
        it = databases.insert(key, std::shared_ptr<Database>(new Database(key)));
    return it.value();
}

Database::Database(const QString &folder)
    : m_folder(folder), m_cache(std::make_unique<TableCache>(folder)), m_finder(std::make_unique<RecordFinder>())
{
}

Database::~Database() = default;

QString Database::tableFile(const QString &name) const
{
    const QString path = m_cache->resolve(name);
    if (path.isEmpty()) {
        if (!QFileInfo(m_folder).isDir())
            throw DatabaseError(errors::folderNotFound(m_folder));
        throw DatabaseError(errors::tableNotFound(name, m_folder));
    }
    return path;
}

bool Database::hasTable(const QString &name) const
{
    return !m_cache->resolve(name).isEmpty();
}

void Database::readTable(const QString &name, FieldList &fields, QVector<Row> &rows)
{
    const auto table = m_cache->table(name);
    fields = table->fields();
    rows.clear();
    rows.reserve(table->recordCount());
    for (int r = 0; r < table->recordCount(); ++r)
        rows.append(table->row(r));
}

std::shared_ptr<const ParadoxTable> Database::loadedTable(const QString &name)
{
    return m_cache->table(name);
}

ScannedRecord::ScannedRecord(const ParadoxTable &table, const std::vector<int> &columns)
    : m_table(table), m_columns(columns)
{
    const int recordSize = table.file().header().recordSize;
    for (const int column : columns) {
        const ColumnLayout &c = table.columns()[std::size_t(column)];
        const auto readable = std::size_t(recordSize - c.offset);
        m_spans.push_back({c.offset, std::size_t(c.bytes),
                           c.info.kind == FieldKind::Number || c.info.kind == FieldKind::Currency,
                           c.info.kind == FieldKind::Alpha, readable, core::SameBytes(std::size_t(c.bytes), readable)});
    }
}

std::string_view ScannedRecord::bytes(int field) const
{
    return m_table.keyIn(m_bytes, m_columns[std::size_t(field)]);
}

QString ScannedRecord::text(int field) const
{
    const int column = m_columns[std::size_t(field)];
    return m_table.isNull(m_record, column) ? QString() : m_table.value(m_record, column).toString();
}

QVariant ScannedRecord::value(int field) const
{
    return m_table.value(m_record, m_columns[std::size_t(field)]);
}

double ScannedRecord::number(int field) const
{
    const Span &span = m_spans[std::size_t(field)];
    // The payroll's amounts are Number fields: read in place, no variant.
    if (span.number)
        return codec::isEmpty(m_bytes + span.offset, int(span.width)) ? 0.0 : codec::readDouble(m_bytes + span.offset);
    const int column = m_columns[std::size_t(field)];
    return m_table.isNull(m_record, column) ? 0.0 : m_table.value(m_record, column).toDouble();
}

void Database::scanRecords(const QString &name, const QVector<std::pair<QString, QString>> &equal,
                           const QStringList &fields, const std::function<void(const ScannedRecord &)> &visit,
                           const std::function<void()> &restart)
{
    auto table = m_cache->table(name);
    if (scanTable(name, table, equal, fields, visit))
        return;
    const QString changed = errors::changedWhileReading(QFileInfo(table->path()).fileName(), m_folder);
    if (!restart)
        throw DatabaseError(changed);
    // Read again now: a file left unreadable by the change (cut short) is
    // reported as changed, not as damaged.
    try {
        table = m_cache->table(name);
    } catch (const DatabaseError &) {
        throw DatabaseError(changed);
    }
    restart();
    if (!scanTable(name, table, equal, fields, visit))
        throw DatabaseError(changed);
}

bool Database::scanTable(const QString &name, const std::shared_ptr<const ParadoxTable> &table,
                         const QVector<std::pair<QString, QString>> &equal, const QStringList &fields,
                         const std::function<void(const ScannedRecord &)> &visit)
{
    const auto columnOf = [&](const QString &field) {
        const int column = table->columnIndex(field);
        if (column < 0)
            throw DatabaseError(errors::fieldNotFound(field, name));
        return column;
    };
    std::vector<int> columns;
    for (const QString &field : fields)
        columns.push_back(columnOf(field));
    // Each text as the field stores it; one that no field can hold matches nothing.
    std::vector<std::pair<int, std::string>> keys;
    for (const auto &[field, value] : equal) {
        const int column = columnOf(field);
        const ColumnLayout &layout = table->columns()[std::size_t(column)];
        if (layout.info.kind != FieldKind::Alpha)
            throw std::logic_error("scanRecords compara só campos de texto");
        const auto key = codec::textKey(value, layout.bytes, table->codePage());
        if (!key)
            return true;
        keys.emplace_back(column, *key);
    }
    ScannedRecord record(*table, columns);
    std::vector<KeyCheck> checks;
    for (const auto &[column, key] : keys)
        checks.emplace_back(*table, column, key);
    // A record holding every key is visited, with the one visited before.
    const auto offer = [&](int r, const char *bytes) {
        for (const KeyCheck &check : checks) {
            if (!check.heldIn(bytes))
                return;
        }
        record.m_record = r;
        record.m_bytes = bytes;
        visit(record);
        record.m_previous = bytes;
    };
    // An index already built finds the records; a key on the leading field
    // keeps one filtered pass to the blocks that can hold it. Other keys (an
    // employee's entries) are found as a statement finds them: from the
    // records kept for the employee, which a case's statements gather anyway.
    const auto indexed = std::find_if(keys.begin(), keys.end(),
                                      [&](const auto &k) { return table->hasIndex(k.first); });
    const auto leading = std::find_if(keys.begin(), keys.end(), [](const auto &k) { return k.first == 0; });
    if (indexed != keys.end()) {
        for (const std::uint32_t r : table->index(indexed->first).find(indexed->second))
            offer(int(r), table->record(int(r)));
    } else if (leading != keys.end() || keys.empty()) {
        const ParadoxReader &file = table->file();
        file.forEachRecordIn(leading != keys.end() ? file.linksHolding(0, leading->second) : file.wholeChain(), offer);
    } else {
        std::vector<int> keyColumns;
        std::vector<std::string> keyBytes;
        for (const auto &[column, key] : keys) {
            keyColumns.push_back(column);
            keyBytes.push_back(key);
        }
        std::vector<std::uint32_t> found;
        m_finder->find(table, keyColumns, keyBytes, found);
        for (const std::uint32_t r : found)
            offer(int(r), table->record(int(r)));
    }
    return table->stillAsRead();
}

void Database::expectFilters(const QString &name, const QString &field, const QStringList &values)
{
    try {
        const auto table = m_cache->table(name);
        const int column = table->columnIndex(field);
        if (column < 0 || table->recordCount() <= RecordFinder::kSmallTable)
            return;
        const ColumnLayout &layout = table->columns()[std::size_t(column)];
        if (layout.info.kind != FieldKind::Alpha)
            return;
        std::vector<std::string> keys;
        for (const QString &value : values) {
            if (const auto key = codec::textKey(value, layout.bytes, table->codePage()))
                keys.push_back(*key);
        }
        table->keepRecordsHolding(column, keys);
    } catch (const DatabaseError &) {
        // The statements that read the table say what is wrong with it.
    }
}

void Database::runQuery(const QStringList &sqlLines, const QVariantList &params, FieldList &fields, QVector<Row> &rows)
{
    if (!m_sql)
        m_sql = std::make_unique<SqlEngine>(*m_cache);
    m_sql->run(sqlLines, params, fields, rows);
}

void Database::invalidate(const QString &name)
{
    m_cache->invalidate(name);
}

std::unique_ptr<Table> openTable(const QString &folder, const QString &name)
{
    auto table = std::make_unique<Table>(name);
    table->setFolder(folder);
    table->open();
    return table;
}

std::unique_ptr<Query> openQuery(const QString &folder, const QStringList &sqlLines, const QVariantList &params)
{
    auto query = std::make_unique<Query>();
    query->setFolder(folder);
    query->setSql(sqlLines);
    query->setParams(params);
    query->open();
    return query;
}

}  // namespace payroll
