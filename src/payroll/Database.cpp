#include "payroll/Database.h"

#include "payroll/read/SqlEngine.h"
#include "payroll/read/TableCache.h"
#include "payroll/read/TableErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <mutex>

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

Database::Database(const QString &folder) : m_folder(folder), m_cache(std::make_unique<TableCache>(folder)) { }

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
