#pragma once

// Internal to the payroll layer: one SQLite connection per company folder,
// running the payroll's SQL over its Paradox tables. A table becomes a
// virtual table the first time a statement names it; the rows stay in the
// table cache and are read only where the statement needs them (a
// statement's equalities use the index of their most selective column,
// and the other keys are compared in place).

#include "payroll/Field.h"
#include "payroll/read/ParadoxTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace payroll {

class TableCache;

class SqlEngine {
public:
    explicit SqlEngine(TableCache &cache);
    ~SqlEngine();
    SqlEngine(const SqlEngine &) = delete;
    SqlEngine &operator=(const SqlEngine &) = delete;

    // Throws DatabaseError with the operator's message.
    void run(const QStringList &lines, const QVariantList &params, FieldList &fields, QVector<Row> &rows);

    // For the virtual tables: the current table (the same one for the whole
    // statement), or nullptr after noting the error that run() then throws.
    std::shared_ptr<const ParadoxTable> table(const QString &name);
    void noteError(const QString &message);
    void noteSchemaChange(const QString &name) { m_changedTable = name; }

    // The SQL type a column is declared with ("ALPHA TEXT(6)", "DATE TEXT"),
    // and back: the field a result column of that declared type is.
    static QString declaredType(const ColumnLayout &column);
    static std::optional<FieldInfo> fieldOfDeclaredType(const QString &declared);
    // Columns and their kinds, to notice a table whose file changed shape.
    static QString signature(const ParadoxTable &table);

    bool authorizing() const { return m_userStatement; }
    // Changes with every statement run: a virtual table may keep the table
    // it was given while this stays the same.
    quint64 statementSerial() const { return m_statementSerial; }

private:
    void createTable(const QString &name);
    void dropTable(const QString &name);
    bool execute(const QString &sql);
    const ParadoxTable *changedTable() const;  // one the statement read whose file changed meanwhile
    bool dropChangedTables();                  // true when one was dropped
    int prepare(const QByteArray &text, sqlite3_stmt *&statement);  // as the operator's statement
    sqlite3_stmt *takePrepared(const QByteArray &text);
    void keepPrepared(const QByteArray &text, sqlite3_stmt *statement);
    void forgetPrepared();
    // fieldOfDeclaredType, kept by the declared text: every statement asks
    // it for each of its columns.
    const std::optional<FieldInfo> &declaredField(const char *declared);

    sqlite3 *m_db = nullptr;
    TableCache &m_cache;
    std::optional<QString> m_error;
    QString m_changedTable;
    QStringList m_created;  // virtual tables of this connection
    bool m_userStatement = false;
    quint64 m_statementSerial = 0;
    // The tables as the running statement found them: a join filters its
    // inner table once per outer row, and the file is looked at once.
    QHash<QString, std::shared_ptr<const ParadoxTable>> m_statementTables;
    // Statements kept prepared by their text: a report runs the same one
    // for every month or employee, only with other values.
    QHash<QByteArray, sqlite3_stmt *> m_prepared;
    std::unordered_map<std::string, std::optional<FieldInfo>> m_declaredFields;
};

}  // namespace payroll
