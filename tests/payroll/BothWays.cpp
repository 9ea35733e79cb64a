#include "BothWays.h"

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace bothways {

bool namesTableAndFolder(const QString &message, const QString &folder, const QString &table)
{
    return message.contains(QFileInfo(table).completeBaseName(), Qt::CaseInsensitive)
        && message.contains(QDir::toNativeSeparators(folder));
}

QString readThroughDataset(const QString &folder, const QString &table)
{
    try {
        payroll::Table dataset(table);
        dataset.setFolder(folder);
        dataset.open();
        for (dataset.first(); !dataset.eof(); dataset.next()) {
            for (const payroll::FieldInfo &field : dataset.fields())
                dataset.text(field.name);
            if (dataset.recNo() == dataset.rowCount() - 1)
                break;
        }
        return {};
    } catch (const payroll::DatabaseError &error) {
        return error.message();
    }
}

QString readThroughWriter(const QString &folder, const QString &table)
{
    try {
        payroll::readDefinition(QDir(folder).filePath(table));
        payroll::readRows(QDir(folder).filePath(table));
        return {};
    } catch (const payroll::DatabaseError &error) {
        return error.message();
    }
}

QString readBothWays(const QString &folder, const QString &table, QString &verdict)
{
    try {
        verdict = readThroughDataset(folder, table);
        const QString writer = readThroughWriter(folder, table);
        if (writer != verdict)
            return QString("as leituras divergem: \"%1\" / \"%2\"").arg(verdict, writer);
        if (!verdict.isEmpty() && !namesTableAndFolder(verdict, folder, table))
            return "erro sem nome da tabela e da pasta: " + verdict;
        return {};
    } catch (...) {
        return "exceção que não é DatabaseError";
    }
}

namespace {

// A row of a table with its first text field outside the key changed;
// empty when it has no such field.
payroll::Row changedRow(const payroll::TableDefinition &definition, payroll::Row row)
{
    for (int i = definition.keyFieldCount; i < definition.fields.size(); ++i)
        if (definition.fields[i].kind == payroll::FieldKind::Alpha) {
            row[i] = QStringLiteral("ALTERADO").left(definition.fields[i].size);
            return row;
        }
    return {};
}

QString unexpected(const Expected &expected, const QString &verdict)
{
    if (expected.outcome == Expected::Reads && !verdict.isEmpty())
        return "recusada: " + verdict;
    if (expected.outcome == Expected::Refused && verdict.isEmpty())
        return "lida";
    if (expected.outcome == Expected::Refused && !verdict.contains(expected.fragment))
        return QString("recusada sem \"%1\": %2").arg(expected.fragment, verdict);
    return {};
}

}  // namespace

QString readAndWrite(const QString &folder, const QString &table, const Expected &expected,
                     const payroll::TableDefinition &intact, const payroll::Row &intactFirstRow)
{
    QString verdict;
    if (const QString failure = readBothWays(folder, table, verdict); !failure.isEmpty())
        return failure;
    if (const QString failure = unexpected(expected, verdict); !failure.isEmpty())
        return failure;
    const QString db = QDir(folder).filePath(table);
    const QString px = payroll::primaryIndexPath(db);
    const QByteArray dbBefore = fileBytes(db);
    const QByteArray pxBefore = fileBytes(px);
    try {
        if (!verdict.isEmpty()) {
            const auto refusedAsRead = [&](const std::function<void()> &write, const char *what) -> QString {
                try {
                    write();
                } catch (const payroll::DatabaseError &error) {
                    if (!error.message().startsWith(verdict) || !error.message().contains("nada foi alterado"))
                        return QString("%1 recusada com outra mensagem: %2").arg(what, error.message());
                    if (fileBytes(db) != dbBefore || fileBytes(px) != pxBefore)
                        return QString("%1 recusada mudou os arquivos").arg(what);
                    return {};
                }
                return QString("%1 aceita numa tabela recusada").arg(what);
            };
            const payroll::Row row = changedRow(intact, intactFirstRow);
            if (const QString f = refusedAsRead([&] { payroll::updateRecord(db, 0, row); }, "alteração"); !f.isEmpty())
                return f;
            return refusedAsRead([&] { payroll::rewriteRecord(db, -1, row); }, "inclusão");
        }
        const payroll::TableDefinition definition = payroll::readDefinition(db);
        const QVector<payroll::Row> rows = payroll::readRows(db);
        const payroll::Row row = rows.isEmpty() ? payroll::Row() : changedRow(definition, rows.first());
        if (!row.isEmpty()) {
            try {
                payroll::updateRecord(db, 0, row);
            } catch (const payroll::DatabaseError &error) {
                if (!namesTableAndFolder(error.message(), folder, table))
                    return "escrita recusada sem nome da tabela e da pasta: " + error.message();
            }
        }
    } catch (...) {
        return "exceção que não é DatabaseError na escrita";
    }
    QString after;
    if (const QString failure = readBothWays(folder, table, after); !failure.isEmpty())
        return "depois da escrita: " + failure;
    if (!after.isEmpty())
        return "a escrita estragou uma tabela legível: " + after;
    return {};
}

}  // namespace bothways
