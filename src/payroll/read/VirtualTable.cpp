#include "payroll/read/VirtualTable.h"

#include "payroll/read/FieldCodec.h"
#include "payroll/read/RecordFinder.h"
#include "payroll/read/SqlEngine.h"

#include <QByteArray>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace payroll {

namespace {

struct Vtab : sqlite3_vtab {
    SqlEngine *engine = nullptr;
    RecordFinder finder;
    // The loaded copy whose columns were last found to match the declared
    // ones: a join filters the same copy many times over.
    std::weak_ptr<const ParadoxTable> checkedTable;
    QString name;
    QString signature;
    int recordCount = 0;
    // A join filters its inner table once per outer row: the table and the
    // parsed plan are kept for the statement instead of looked up each time.
    std::weak_ptr<const ParadoxTable> statementTable;
    quint64 statementSerial = 0;
    std::string planText;
    std::vector<int> planColumns;

    std::shared_ptr<const ParadoxTable> current()
    {
        if (statementSerial == engine->statementSerial()) {
            if (auto kept = statementTable.lock())
                return kept;
        }
        auto table = engine->table(name);
        statementTable = table;
        statementSerial = engine->statementSerial();
        return table;
    }
    const std::vector<int> &plan(int idxNum, const char *idxStr)
    {
        const char *text = idxNum > 0 && idxStr ? idxStr : "";
        if (planText != text) {
            planText = text;
            planColumns.clear();
            for (const QByteArray &column : QByteArray(text).split(','))
                if (!column.isEmpty())
                    planColumns.push_back(column.toInt());
        }
        return planColumns;
    }
};

struct Cursor : sqlite3_vtab_cursor {
    std::shared_ptr<const ParadoxTable> table;
    std::vector<std::uint32_t> matches;  // the records to walk, unless allRecords
    std::vector<int> keyColumns;         // of the last filter, kept to spare allocations
    std::vector<std::string> keys;
    bool allRecords = false;
    std::size_t position = 0;
    std::size_t count = 0;
    int record() const { return allRecords ? int(position) : int(matches[position]); }
};

bool indexable(const ColumnLayout &column)
{
    switch (column.info.kind) {
    case FieldKind::Memo:
    case FieldKind::Blob:
    case FieldKind::Bcd:
    case FieldKind::Timestamp: return false;
    default: return true;
    }
}

// The key a stored field would hold to equal an SQL value, as SQLite
// compares them: none can (NoMatch), this one (Key), or we cannot tell and
// let SQLite compare every record (Unusable).
enum class Lookup { Key, NoMatch, Unusable };

Lookup integral(sqlite3_value *value, std::int64_t &out)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: out = sqlite3_value_int64(value); return Lookup::Key;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(value);
        if (std::floor(d) != d || std::fabs(d) > 4e9)
            return Lookup::NoMatch;
        out = std::int64_t(d);
        return Lookup::Key;
    }
    default: return Lookup::Unusable;
    }
}

Lookup keyFor(const ColumnLayout &column, core::CodePage page, sqlite3_value *value, std::string &key)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return Lookup::NoMatch;
    std::optional<std::string> found;
    switch (column.info.kind) {
    case FieldKind::Alpha: {
        // Text never equals a BLOB, whatever the affinities.
        if (sqlite3_value_type(value) == SQLITE_BLOB)
            return Lookup::NoMatch;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        if (!text)
            return Lookup::Unusable;  // out of memory
        const int length = sqlite3_value_bytes(value);
        // Plain ASCII is the same bytes in every code page the payroll uses.
        if (std::all_of(text, text + length, [](char c) { return c > 0; })) {
            if (length == 0 || length > column.bytes)
                return Lookup::NoMatch;
            key.assign(text, std::size_t(length));
            return Lookup::Key;
        }
        found = codec::textKey(QString::fromUtf8(text, length), column.bytes, page);
        break;
    }
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc:
    case FieldKind::Time:
    case FieldKind::Logical: {
        std::int64_t number = 0;
        const Lookup kind = integral(value, number);
        if (kind != Lookup::Key)
            return kind;
        if (column.info.kind == FieldKind::Logical && number != 0 && number != 1)
            return Lookup::NoMatch;
        found = codec::integerKey(number, column.bytes);
        break;
    }
    case FieldKind::Number:
    case FieldKind::Currency: {
        const int type = sqlite3_value_type(value);
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return Lookup::Unusable;
        found = codec::doubleKey(sqlite3_value_double(value));
        break;
    }
    case FieldKind::Date: {
        if (sqlite3_value_type(value) != SQLITE_TEXT)
            return Lookup::Unusable;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const QDate date = QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
        if (!date.isValid())
            return Lookup::Unusable;
        found = codec::dateKey(date);
        break;
    }
    default: return Lookup::Unusable;
    }
    if (!found)
        return Lookup::NoMatch;
    key = std::move(*found);
    return Lookup::Key;
}

void setError(sqlite3_vtab *vtab, const QString &message)
{
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
}

int connect(sqlite3 *db, void *aux, int, const char *const *argv, sqlite3_vtab **out, char **error)
{
    auto *engine = static_cast<SqlEngine *>(aux);
    const QString name = QString::fromUtf8(argv[2]);
    const auto table = engine->table(name);
    if (!table) {
        *error = sqlite3_mprintf("%s", "tabela ilegível");
        return SQLITE_ERROR;
    }
    QStringList columns;
    for (const ColumnLayout &column : table->columns()) {
        QString quoted = column.info.name;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        columns << QStringLiteral("\"%1\" %2").arg(quoted, SqlEngine::declaredType(column));
    }
    const QByteArray declaration = QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(QLatin1String(", "))).toUtf8();
    const int rc = sqlite3_declare_vtab(db, declaration.constData());
    if (rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    auto *vtab = new Vtab;
    std::memset(static_cast<sqlite3_vtab *>(vtab), 0, sizeof(sqlite3_vtab));
    vtab->engine = engine;
    vtab->name = name;
    vtab->signature = SqlEngine::signature(*table);
    vtab->recordCount = table->recordCount();
    *out = vtab;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *vtab)
{
    sqlite3_free(vtab->zErrMsg);
    delete static_cast<Vtab *>(vtab);
    return SQLITE_OK;
}

// The index compares bytes: an equality under another collation (NOCASE)
// is left to SQLite record by record.
bool binaryCollation(sqlite3_index_info *info, int constraint)
{
    const char *collation = sqlite3_vtab_collation(info, constraint);
    return collation && sqlite3_stricmp(collation, "BINARY") == 0;
}

// A text key finds exactly the records SQLite's own comparison would keep
// (the code pages map bytes one to one, and a key that cannot be encoded
// matches nothing), so SQLite need not read and compare the field again.
// Other kinds are left for SQLite to check.
bool exactKey(const ColumnLayout &column)
{
    return column.info.kind == FieldKind::Alpha;
}

int bestIndex(sqlite3_vtab *base, sqlite3_index_info *info)
{
    auto *vtab = static_cast<Vtab *>(base);
    const auto table = vtab->current();
    QByteArray columns;
    int used = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (!constraint.usable || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ || constraint.iColumn < 0)
            continue;
        if (!table || constraint.iColumn >= int(table->columns().size()))
            continue;
        const ColumnLayout &column = table->columns()[std::size_t(constraint.iColumn)];
        if (!indexable(column) || !binaryCollation(info, i))
            continue;
        info->aConstraintUsage[i].argvIndex = ++used;
        info->aConstraintUsage[i].omit = exactKey(column) ? 1 : 0;
        if (!columns.isEmpty())
            columns.append(',');
        columns.append(QByteArray::number(constraint.iColumn));
    }
    const double rows = std::max(1, vtab->recordCount);
    if (used > 0) {
        info->idxNum = used;
        info->idxStr = sqlite3_mprintf("%s", columns.constData());
        info->needToFreeIdxStr = 1;
        const double estimate = std::max(1.0, rows / std::pow(20.0, used));
        info->estimatedRows = sqlite3_int64(estimate);
        info->estimatedCost = 10 + estimate;
    } else {
        info->idxNum = 0;
        info->estimatedRows = sqlite3_int64(rows);
        info->estimatedCost = 10 + rows * 2;
    }
    return SQLITE_OK;
}

int open(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *cursor = new Cursor;
    std::memset(static_cast<sqlite3_vtab_cursor *>(cursor), 0, sizeof(sqlite3_vtab_cursor));
    *out = cursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cursor)
{
    delete static_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

int filterRecords(sqlite3_vtab_cursor *base, int idxNum, const char *idxStr, int argc, sqlite3_value **argv)
{
    auto *cursor = static_cast<Cursor *>(base);
    auto *vtab = static_cast<Vtab *>(base->pVtab);
    cursor->table = vtab->current();
    if (!cursor->table) {
        setError(vtab, QStringLiteral("tabela ilegível"));
        return SQLITE_ERROR;
    }
    const ParadoxTable &table = *cursor->table;
    if (vtab->checkedTable.lock() != cursor->table) {
        if (SqlEngine::signature(table) != vtab->signature) {
            vtab->engine->noteSchemaChange(vtab->name);
            setError(vtab, QStringLiteral("a estrutura da tabela mudou"));
            return SQLITE_ERROR;
        }
        vtab->checkedTable = cursor->table;
    }
    cursor->position = 0;
    cursor->matches.clear();

    std::vector<int> &keyColumns = cursor->keyColumns;
    std::vector<std::string> &keys = cursor->keys;
    keyColumns.clear();
    keys.clear();
    const std::vector<int> &columns = vtab->plan(idxNum, idxStr);
    for (int i = 0; i < argc && std::size_t(i) < columns.size(); ++i) {
        const int column = columns[std::size_t(i)];
        std::string key;
        switch (keyFor(table.columns()[std::size_t(column)], table.codePage(), argv[i], key)) {
        case Lookup::NoMatch:
            cursor->allRecords = false;
            cursor->count = 0;
            return SQLITE_OK;
        case Lookup::Key:
            keyColumns.push_back(column);
            keys.push_back(std::move(key));
            break;
        case Lookup::Unusable:
            // SQLite was told not to check a text key again.
            if (table.columns()[std::size_t(column)].info.kind == FieldKind::Alpha) {
                setError(vtab, QStringLiteral("memória insuficiente"));
                return SQLITE_NOMEM;
            }
            break;
        }
    }
    if (keyColumns.empty()) {
        cursor->allRecords = true;
        cursor->count = std::size_t(table.recordCount());
        return SQLITE_OK;
    }
    vtab->finder.find(cursor->table, keyColumns, keys, cursor->matches);
    cursor->allRecords = false;
    cursor->count = cursor->matches.size();
    return SQLITE_OK;
}

// No exception may cross SQLite's frames.
int filter(sqlite3_vtab_cursor *base, int idxNum, const char *idxStr, int argc, sqlite3_value **argv)
{
    try {
        return filterRecords(base, idxNum, idxStr, argc, argv);
    } catch (const std::exception &error) {
        static_cast<Vtab *>(base->pVtab)->engine->noteError(QString::fromUtf8(error.what()));
        setError(base->pVtab, QString::fromUtf8(error.what()));
        return SQLITE_ERROR;
    }
}

int next(sqlite3_vtab_cursor *base)
{
    ++static_cast<Cursor *>(base)->position;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = static_cast<Cursor *>(base);
    return cursor->position >= cursor->count;
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A date as SQLite's date functions read it, yyyy-MM-dd, written digit by
// digit: QDate::toString costs more than the rest of an employee's row.
void resultDate(sqlite3_context *context, const QDate &date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1 || year > 9999) {
        resultText(context, date.toString(Qt::ISODate));
        return;
    }
    char text[10];
    const auto twoDigits = [](char *at, int value) {
        at[0] = char('0' + value / 10);
        at[1] = char('0' + value % 10);
    };
    twoDigits(text, year / 100);
    twoDigits(text + 2, year % 100);
    text[4] = '-';
    twoDigits(text + 5, month);
    text[7] = '-';
    twoDigits(text + 8, day);
    sqlite3_result_text(context, text, int(sizeof text), SQLITE_TRANSIENT);
}

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int index)
{
    const auto *cursor = static_cast<Cursor *>(base);
    const ParadoxTable &table = *cursor->table;
    const int record = cursor->record();
    const ColumnLayout &c = table.columns()[std::size_t(index)];
    if (table.isNull(record, index)) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    const char *bytes = table.fieldBytes(record, index);
    switch (c.info.kind) {
    case FieldKind::Alpha: {
        const int length = codec::alphaLength(bytes, c.bytes);
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i)
            ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
        // The table outlives the statement, so its bytes need no copy; a
        // field shorter than its width ends in a zero byte, which SQLite
        // takes as the text's end without adding one of its own.
        if (ascii && length < c.bytes) {
            sqlite3_result_text(context, bytes, -1, SQLITE_STATIC);
        } else if (ascii) {
            // A field that fills its width has no zero byte after it: the
            // copy gets one, or SQLite would make one each time the value
            // is read as text (a join's key, for every row).
            char text[256];
            std::memcpy(text, bytes, std::size_t(length));
            text[length] = 0;
            sqlite3_result_text(context, text, -1, SQLITE_TRANSIENT);
        } else
            resultText(context, core::decode(QByteArray(bytes, length), table.codePage()));
        break;
    }
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc: sqlite3_result_int64(context, codec::readInteger(bytes, c.bytes)); break;
    case FieldKind::Number:
    case FieldKind::Currency: sqlite3_result_double(context, codec::readDouble(bytes)); break;
    case FieldKind::Bcd: sqlite3_result_double(context, codec::readBcd(bytes, c.decimals)); break;
    case FieldKind::Logical: sqlite3_result_int(context, static_cast<unsigned char>(bytes[0]) != 0x80); break;
    case FieldKind::Date: resultDate(context, codec::readDate(bytes)); break;
    case FieldKind::Time:
        resultText(context, table.value(record, index).toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
        break;
    case FieldKind::Timestamp:
        resultText(context,
                   table.value(record, index).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        break;
    case FieldKind::Memo:
    case FieldKind::Blob:
        try {
            const QVariant value = table.value(record, index);
            if (value.isNull())
                sqlite3_result_null(context);
            else if (c.info.kind == FieldKind::Memo)
                resultText(context, value.toString());
            else {
                const QByteArray data = value.toByteArray();
                sqlite3_result_blob(context, data.constData(), int(data.size()), SQLITE_TRANSIENT);
            }
        } catch (const std::exception &error) {
            const QString message = QString::fromUtf8(error.what());
            static_cast<Vtab *>(base->pVtab)->engine->noteError(message);
            sqlite3_result_error(context, error.what(), -1);
        }
        break;
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *out)
{
    *out = static_cast<Cursor *>(base)->record();
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module module{};
    module.iVersion = 1;
    module.xCreate = connect;
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    module.xDestroy = disconnect;
    module.xOpen = open;
    module.xClose = close;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    return module;
}

const sqlite3_module paradoxModule = makeModule();

}  // namespace

int registerParadoxModule(sqlite3 *db, SqlEngine *engine)
{
    return sqlite3_create_module(db, kParadoxModule, &paradoxModule, engine);
}

}  // namespace payroll
