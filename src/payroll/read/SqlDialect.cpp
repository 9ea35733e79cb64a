#include "payroll/read/SqlDialect.h"

#include <sqlite3.h>

namespace payroll::dialect {

QString statementText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

void configure(sqlite3 *db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

QString missingTable(const QString &sqliteMessage)
{
    static const QString prefix = QStringLiteral("no such table: ");
    if (!sqliteMessage.startsWith(prefix))
        return {};
    QString name = sqliteMessage.mid(prefix.size()).trimmed();
    if (name.startsWith(QLatin1String("main."), Qt::CaseInsensitive))
        name = name.mid(5);
    return name;
}

QString quotedName(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace payroll::dialect
