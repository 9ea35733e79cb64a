#include "payroll/read/SqlEngine.h"

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/read/SqlDialect.h"
#include "payroll/read/TableCache.h"
#include "payroll/read/TableErrors.h"
#include "payroll/read/VirtualTable.h"

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace payroll {

namespace {

constexpr int kMaxAttempts = 64;  // tables created or refreshed for one statement

struct KindName {
    FieldKind kind;
    const char *name;
    const char *affinity;
};

constexpr KindName kKindNames[] = {
    {FieldKind::Alpha, "ALPHA", "TEXT"},        {FieldKind::Short, "SHORT", "INTEGER"},
    {FieldKind::Long, "LONG", "INTEGER"},       {FieldKind::Number, "NUMBER", "REAL"},
    {FieldKind::Currency, "CURRENCY", "REAL"},  {FieldKind::Date, "DATE", "TEXT"},
    {FieldKind::Logical, "LOGICAL", "INTEGER"}, {FieldKind::Memo, "MEMO", "TEXT"},
    {FieldKind::AutoInc, "AUTOINC", "INTEGER"}, {FieldKind::Timestamp, "TIMESTAMP", "TEXT"},
    {FieldKind::Time, "TIME", "TEXT"},          {FieldKind::Bcd, "BCD", "REAL"},
    {FieldKind::Blob, "BLOB", "BLOB"},
};

// Statements of the payroll only read.
int authorize(void *data, int action, const char *, const char *, const char *, const char *)
{
    const auto *engine = static_cast<const SqlEngine *>(data);
    if (!engine->authorizing())
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

QString sqlError(const QString &folder, const QString &message)
{
    return QStringLiteral("Erro na consulta à pasta %1: %2").arg(QDir::toNativeSeparators(folder), message);
}

void bind(sqlite3_stmt *statement, int position, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, position);
        return;
    }
    // Bound up to its closing zero byte, SQLite keeps that byte: a virtual
    // table's filter then reads the text as it is, where a text bound by
    // its length alone is copied, to add the byte, at every read.
    const auto text = [&](const QString &s) {
        const QByteArray utf8 = s.toUtf8();
        const int length = utf8.contains('\0') ? int(utf8.size()) : -1;
        sqlite3_bind_text(statement, position, utf8.constData(), length, SQLITE_TRANSIENT);
    };
    if (value.userType() == qMetaTypeId<core::Money>()) {
        sqlite3_bind_double(statement, position, value.value<core::Money>().toDouble());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long: sqlite3_bind_int64(statement, position, value.toLongLong()); break;
    case QMetaType::Bool: sqlite3_bind_int(statement, position, value.toBool() ? 1 : 0); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(statement, position, value.toDouble()); break;
    case QMetaType::QDate: text(value.toDate().toString(Qt::ISODate)); break;
    case QMetaType::QTime: text(value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"))); break;
    case QMetaType::QDateTime: text(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: text(value.toString());
    }
}

// A text cell's UTF-8 bytes. Read as a BLOB, which SQLite hands over as
// it holds them: as text it would first copy them to add a closing zero.
std::string_view cellBytes(sqlite3_stmt *statement, int i)
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, i));
    const int size = sqlite3_column_bytes(statement, i);
    return data ? std::string_view(data, std::size_t(size)) : std::string_view("", 0);
}

QString columnText(sqlite3_stmt *statement, int i)
{
    const std::string_view bytes = cellBytes(statement, i);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The texts of one result column: a column of codes repeats a few values
// over many rows, and each row shares the one copy of its value instead of
// allocating its own. Long or many distinct values are not kept.
class TextColumn {
public:
    QString text(sqlite3_stmt *statement, int i)
    {
        const std::string_view bytes = cellBytes(statement, i);
        if (bytes.size() > kLongest)
            return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        m_key.assign(bytes);
        if (const auto found = m_seen.find(m_key); found != m_seen.end())
            return found->second;
        QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        if (m_seen.size() < kMostValues)
            m_seen.emplace(m_key, text);
        return text;
    }

private:
    static constexpr std::size_t kLongest = 15;  // what std::string holds without allocating
    static constexpr std::size_t kMostValues = 4096;
    std::string m_key;
    std::unordered_map<std::string, QString> m_seen;
};

QVariant typedValue(sqlite3_stmt *statement, int i, FieldKind kind, TextColumn &texts)
{
    switch (kind) {
    case FieldKind::Alpha: return texts.text(statement, i);
    case FieldKind::Memo: return columnText(statement, i);
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc: return int(sqlite3_column_int64(statement, i));
    case FieldKind::Number:
    case FieldKind::Currency:
    case FieldKind::Bcd: return sqlite3_column_double(statement, i);
    case FieldKind::Logical: return sqlite3_column_int(statement, i) != 0;
    case FieldKind::Date: {
        const QDate date = QDate::fromString(columnText(statement, i), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::Time: return QTime::fromString(columnText(statement, i), QStringLiteral("HH:mm:ss.zzz"));
    case FieldKind::Timestamp:
        return QDateTime::fromString(columnText(statement, i), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case FieldKind::Blob:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                          sqlite3_column_bytes(statement, i));
    }
    return {};
}

// A computed column: the value as SQLite holds it.
QVariant plainValue(sqlite3_stmt *statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_column_int64(statement, i);
        return n >= INT_MIN && n <= INT_MAX ? QVariant(int(n)) : QVariant(double(n));
    }
    case SQLITE_FLOAT: return sqlite3_column_double(statement, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                          sqlite3_column_bytes(statement, i));
    default: return columnText(statement, i);
    }
}

FieldKind kindOfValues(const QVector<Row> &rows, int column)
{
    bool anyText = false, anyDouble = false, anyInt = false, anyBlob = false;
    for (const Row &row : rows) {
        const QVariant &v = row[column];
        anyText |= v.typeId() == QMetaType::QString;
        anyDouble |= v.typeId() == QMetaType::Double;
        anyInt |= v.typeId() == QMetaType::Int;
        anyBlob |= v.typeId() == QMetaType::QByteArray;
    }
    if (anyText || (!anyDouble && !anyInt && !anyBlob))
        return FieldKind::Alpha;
    if (anyBlob)
        return FieldKind::Blob;
    return anyDouble ? FieldKind::Number : FieldKind::Long;
}

}  // namespace

SqlEngine::SqlEngine(TableCache &cache) : m_cache(cache)
{
    // SQLite's memory statistics take a lock around every allocation, and
    // a query of a large table allocates for every row; nothing reads them.
    // Only possible before SQLite starts; later it is refused, harmlessly.
    static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)noStatistics;
    // One thread at a time uses a connection, as it does the table cache:
    // SQLite need not lock around every value read.
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError(
            sqlError(cache.folder(), QStringLiteral("não foi possível iniciar o mecanismo de consultas")));
    }
    dialect::configure(m_db);
    registerParadoxModule(m_db, this);
    sqlite3_set_authorizer(m_db, authorize, this);
}

SqlEngine::~SqlEngine()
{
    forgetPrepared();
    sqlite3_close(m_db);
}

sqlite3_stmt *SqlEngine::takePrepared(const QByteArray &text)
{
    return m_prepared.take(text);
}

void SqlEngine::keepPrepared(const QByteArray &text, sqlite3_stmt *statement)
{
    constexpr qsizetype kMaxPrepared = 32;
    if (!statement)
        return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (m_prepared.size() >= kMaxPrepared)
        forgetPrepared();
    if (sqlite3_stmt *old = m_prepared.take(text))
        sqlite3_finalize(old);
    m_prepared.insert(text, statement);
}

// Before the tables change: a kept statement names only tables that exist.
void SqlEngine::forgetPrepared()
{
    for (sqlite3_stmt *statement : std::as_const(m_prepared))
        sqlite3_finalize(statement);
    m_prepared.clear();
}

std::shared_ptr<const ParadoxTable> SqlEngine::table(const QString &name)
{
    const QString key = name.toLower();
    if (const auto it = m_statementTables.constFind(key); it != m_statementTables.constEnd())
        return *it;
    try {
        auto found = m_cache.table(name);
        m_statementTables.insert(key, found);
        return found;
    } catch (const DatabaseError &error) {
        noteError(error.message());
    } catch (const std::exception &error) {
        noteError(QString::fromUtf8(error.what()));
    }
    return nullptr;
}

const ParadoxTable *SqlEngine::changedTable() const
{
    for (const auto &table : m_statementTables)
        faults::whileReading(table->path());
    for (const auto &table : m_statementTables) {
        if (!table->stillAsRead())
            return table.get();
    }
    return nullptr;
}

void SqlEngine::noteError(const QString &message)
{
    if (!m_error)
        m_error = message;
}

QString SqlEngine::declaredType(const ColumnLayout &column)
{
    for (const KindName &k : kKindNames) {
        if (k.kind == column.info.kind)
            return QStringLiteral("%1 %2(%3)")
                .arg(QLatin1String(k.name), QLatin1String(k.affinity))
                .arg(column.info.size);
    }
    return QStringLiteral("BLOB");
}

const std::optional<FieldInfo> &SqlEngine::declaredField(const char *declared)
{
    static const std::optional<FieldInfo> none;
    if (!declared)
        return none;
    const std::string text(declared);
    auto it = m_declaredFields.find(text);
    if (it == m_declaredFields.end())
        it = m_declaredFields.emplace(text, fieldOfDeclaredType(QString::fromUtf8(declared))).first;
    return it->second;
}

std::optional<FieldInfo> SqlEngine::fieldOfDeclaredType(const QString &declared)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Z]+) [A-Z]+\\((\\d+)\\)$"));
    const auto match = shape.match(declared);
    if (!match.hasMatch())
        return std::nullopt;
    for (const KindName &k : kKindNames) {
        if (match.captured(1) == QLatin1String(k.name)) {
            FieldInfo info;
            info.kind = k.kind;
            info.size = match.captured(2).toInt();
            return info;
        }
    }
    return std::nullopt;
}

QString SqlEngine::signature(const ParadoxTable &table)
{
    QString text;
    for (const ColumnLayout &column : table.columns())
        text += column.info.name + QLatin1Char(':') + declaredType(column) + QLatin1Char(';');
    return text;
}

bool SqlEngine::execute(const QString &sql)
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqlEngine::createTable(const QString &name)
{
    forgetPrepared();
    // A table that cannot be read is refused here, with its own reason: a
    // creation that fails inside SQLite leaves its schema half-changed, and
    // the next query would then be refused as "not authorized".
    m_cache.table(name);
    if (!execute(QStringLiteral("CREATE VIRTUAL TABLE %1 USING %2")
                     .arg(dialect::quotedName(name), QLatin1String(kParadoxModule)))) {
        if (m_error)
            throw DatabaseError(*m_error);
        throw DatabaseError(errors::unreadable(name, m_cache.folder(), QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    m_created.append(name);
}

void SqlEngine::dropTable(const QString &name)
{
    forgetPrepared();
    execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(dialect::quotedName(name)));
    m_created.removeAll(name);
}

// A table file rewritten with other columns: its virtual table is made again.
bool SqlEngine::dropChangedTables()
{
    QStringList changed;
    for (const QString &name : std::as_const(m_created)) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = QStringLiteral("SELECT * FROM %1").arg(dialect::quotedName(name)).toUtf8();
        QStringList declared;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                declared << QString::fromUtf8(sqlite3_column_name(statement, i)) + QLatin1Char(':')
                        + QString::fromUtf8(sqlite3_column_decltype(statement, i)) + QLatin1Char(';');
        }
        sqlite3_finalize(statement);
        std::shared_ptr<const ParadoxTable> current;
        try {
            current = m_cache.table(name);
        } catch (const DatabaseError &) {
        }
        if (!current || signature(*current) != declared.join(QString()))
            changed << name;
    }
    for (const QString &name : changed)
        dropTable(name);
    m_error.reset();
    return !changed.isEmpty();
}

int SqlEngine::prepare(const QByteArray &text, sqlite3_stmt *&statement)
{
    m_userStatement = true;
    const int prepared = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
    m_userStatement = false;
    return prepared;
}

void SqlEngine::run(const QStringList &lines, const QVariantList &params, FieldList &fields, QVector<Row> &rows)
{
    // Tables are not held past the statement: a changed file frees the old copy.
    const std::unique_ptr<SqlEngine, void (*)(SqlEngine *)> release(this, [](SqlEngine *e) {
        e->m_statementTables.clear();
        ++e->m_statementSerial;
    });
    const QByteArray text = dialect::statementText(lines).toUtf8();
    int changedRuns = 0;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        m_statementTables.clear();
        ++m_statementSerial;
        m_error.reset();
        m_changedTable.clear();
        fields.clear();
        rows.clear();

        sqlite3_stmt *statement = takePrepared(text);
        const int prepared = statement ? SQLITE_OK : prepare(text, statement);
        if (prepared != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(statement);
            if (m_error)
                throw DatabaseError(*m_error);
            const QString missing = dialect::missingTable(message);
            if (missing.isEmpty()) {
                if (dropChangedTables())
                    continue;
                throw DatabaseError(sqlError(m_cache.folder(), message));
            }
            createTable(missing);
            continue;
        }
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(statement, sqlite3_finalize);

        const int expected = sqlite3_bind_parameter_count(statement);
        if (expected != params.size())
            throw DatabaseError(
                sqlError(m_cache.folder(),
                         QStringLiteral("a consulta espera %1 valores e recebeu %2").arg(expected).arg(params.size())));
        for (int i = 0; i < expected; ++i)
            bind(statement, i + 1, params[i]);

        const int columns = sqlite3_column_count(statement);
        std::vector<std::optional<FieldInfo>> declared(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            declared[std::size_t(i)] = declaredField(sqlite3_column_decltype(statement, i));
            FieldInfo info = declared[std::size_t(i)].value_or(FieldInfo{});
            info.name = QString::fromUtf8(sqlite3_column_name(statement, i));
            fields.append(info);
        }

        std::vector<TextColumn> texts(static_cast<std::size_t>(columns));
        int stepped = SQLITE_ROW;
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
            Row row(columns);
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(statement, i) == SQLITE_NULL)
                    continue;
                const auto &d = declared[std::size_t(i)];
                row[i] = d ? typedValue(statement, i, d->kind, texts[std::size_t(i)]) : plainValue(statement, i);
            }
            rows.append(std::move(row));
        }
        if (stepped != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
            guard.reset();
            if (!m_changedTable.isEmpty()) {
                dropTable(m_changedTable);
                continue;
            }
            if (m_error)
                throw DatabaseError(*m_error);
            throw DatabaseError(sqlError(m_cache.folder(), message));
        }
        // The tables are mapped files: a change made in place while the rows
        // were read shows in them, so the statement runs once more on the
        // new state, and gives up when the file changes again.
        if (const ParadoxTable *changed = changedTable()) {
            keepPrepared(text, guard.release());
            const QString error = errors::changedWhileReading(QFileInfo(changed->path()).fileName(), m_cache.folder());
            if (++changedRuns > 1)
                throw DatabaseError(error);
            // Read again now: a file left unreadable by the change (cut short)
            // is reported as changed, not as damaged.
            try {
                m_cache.table(changed->name());
            } catch (const DatabaseError &) {
                throw DatabaseError(error);
            }
            continue;
        }
        for (int i = 0; i < columns; ++i) {
            if (!declared[std::size_t(i)])
                fields[i].kind = kindOfValues(rows, i);
        }
        keepPrepared(text, guard.release());
        return;
    }
    throw DatabaseError(sqlError(m_cache.folder(), QStringLiteral("tabelas demais na consulta")));
}

}  // namespace payroll
