// The change journal's reading side: the history judged against the
// tables as they are, and the undo through the same safe writes.

#include "payroll/write/ChangeJournal.h"

#include "payroll/ChangeJournal.h"
#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/write/TableLock.h"
#include "payroll/write/TableSwitch.h"

#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace payroll {

using journal::valueOf;
using journal::valueText;

namespace {

QVector<JournalValue> valuesOf(const QJsonObject &object)
{
    QVector<JournalValue> values;
    for (auto it = object.begin(); it != object.end(); ++it)
        values.append({it.key(), it.value().toString()});
    return values;
}

}  // namespace

QString statusText(ChangeStatus status)
{
    switch (status) {
    case ChangeStatus::Applied: return {};
    case ChangeStatus::NotApplied: return QStringLiteral("não aplicada");
    case ChangeStatus::Undone: return QStringLiteral("desfeita");
    case ChangeStatus::ChangedLater: return QStringLiteral("alterada depois");
    }
    return {};
}

QString JournalEntry::keyText() const
{
    QStringList parts;
    for (const JournalValue &v : key)
        parts << v.field + QLatin1Char('=') + v.text;
    return parts.join(QStringLiteral(", "));
}

namespace {

QVector<JournalEntry> readEntries(const QString &folder)
{
    const QString path = journalPath(folder);
    if (core::fileKind(path) == core::FileKind::Missing)
        return {};
    QFile file(path);
    if (core::fileKind(path) != core::FileKind::Regular || !file.open(QIODevice::ReadOnly))
        throw DatabaseError(
            QStringLiteral("Não foi possível ler o diário de alterações %1.").arg(QDir::toNativeSeparators(path)));
    QVector<JournalEntry> entries;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QJsonObject o = QJsonDocument::fromJson(lines[n]).object();
        if (o.isEmpty())
            continue;  // a line cut short by a crash
        JournalEntry e;
        e.id = n + 1;
        e.time = QDateTime::fromString(o.value(QLatin1String("hora")).toString(), Qt::ISODate);
        e.user = o.value(QLatin1String("usuario")).toString();
        e.program = o.value(QLatin1String("programa")).toString();
        e.table = o.value(QLatin1String("tabela")).toString();
        e.key = valuesOf(o.value(QLatin1String("chave")).toObject());
        e.field = o.value(QLatin1String("campo")).toString();
        const QJsonValue before = o.value(QLatin1String("antes"));
        const QJsonValue after = o.value(QLatin1String("depois"));
        if (e.isRowChange()) {
            e.rowBefore = valuesOf(before.toObject());
            e.rowAfter = valuesOf(after.toObject());
        } else {
            e.before = before.toString();
            e.after = after.toString();
        }
        e.undoes = o.value(QLatin1String("desfaz")).toInteger();
        entries.append(e);
    }
    return entries;
}

// The table a journal line names, inside the folder only: the journal is
// a text file, and a name that climbs out of the folder finds nothing.
QString tablePath(const QString &folder, const QString &table)
{
    if (table.isEmpty() || table.startsWith(QLatin1Char('.')) || table.contains(QLatin1Char('/'))
        || table.contains(QLatin1Char('\\')) || table.contains(QLatin1Char(':')))
        return {};
    const QString name = core::findEntryIgnoringCase(folder, table + QStringLiteral(".DB"));
    return name.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// A table as it is now, to judge and undo changes against.
struct TableNow {
    FieldList fields;
    int keyCount = 0;
    QVector<Row> rows;

    int fieldIndex(const QString &name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString text(const Row &row, int field) const { return valueText(fields[field], row.value(field)); }
    bool holds(const Row &row, const QVector<JournalValue> &values) const
    {
        for (const JournalValue &v : values) {
            const int f = fieldIndex(v.field);
            if (f < 0 || text(row, f) != v.text)
                return false;
        }
        return true;
    }
    int find(const QVector<JournalValue> &values) const
    {
        for (int i = 0; i < rows.size(); ++i)
            if (holds(rows[i], values))
                return i;
        return -1;
    }
};

TableNow readTable(const QString &dbPath)
{
    const TableDefinition definition = readDefinition(dbPath);
    return {definition.fields, definition.keyFieldCount, readRows(dbPath)};
}

// The values that find the row once the change was made.
QVector<JournalValue> keyAfter(const JournalEntry &e)
{
    QVector<JournalValue> key = e.key;
    for (JournalValue &v : key)
        if (v.field.compare(e.field, Qt::CaseInsensitive) == 0)
            v.text = e.after;
    return key;
}

bool sameKey(const QVector<JournalValue> &a, const QVector<JournalValue> &b)
{
    if (a.size() != b.size())
        return false;
    for (const JournalValue &v : a) {
        bool found = false;
        for (const JournalValue &w : b)
            found = found || (w.field.compare(v.field, Qt::CaseInsensitive) == 0 && w.text == v.text);
        if (!found)
            return false;
    }
    return true;
}

// `entries` oldest first; `at` the entry judged.
ChangeStatus judge(const QVector<JournalEntry> &entries, qsizetype at, const TableNow &table)
{
    const JournalEntry &e = entries[at];
    if (e.isRowChange()) {
        const int row = table.find(e.key);
        if (!e.rowAfter.isEmpty() && row >= 0 && table.holds(table.rows[row], e.rowAfter))
            return ChangeStatus::Applied;
        if (e.rowAfter.isEmpty() && row < 0)
            return ChangeStatus::Applied;
    } else {
        const int f = table.fieldIndex(e.field);
        const int row = table.find(keyAfter(e));
        if (f >= 0 && row >= 0 && table.text(table.rows[row], f) == e.after)
            return ChangeStatus::Applied;
    }
    for (qsizetype later = at + 1; later < entries.size(); ++later)
        if (entries[later].undoes == e.id)
            return ChangeStatus::Undone;
    // A later change of the same field (or row) started from what this one
    // wrote: it was applied, then changed.
    for (qsizetype later = at + 1; later < entries.size(); ++later) {
        const JournalEntry &l = entries[later];
        if (l.table.compare(e.table, Qt::CaseInsensitive) != 0)
            continue;
        if (e.isRowChange() ? l.isRowChange() && sameKey(l.key, e.key)
                            : l.field.compare(e.field, Qt::CaseInsensitive) == 0 && l.before == e.after
                    && sameKey(l.key, keyAfter(e)))
            return ChangeStatus::ChangedLater;
    }
    if (e.isRowChange()) {
        const int row = table.find(e.key);
        return (e.rowAfter.isEmpty() ? row >= 0 : row < 0) ? ChangeStatus::NotApplied : ChangeStatus::ChangedLater;
    }
    const int f = table.fieldIndex(e.field);
    const int row = table.find(e.key);
    return f >= 0 && row >= 0 && table.text(table.rows[row], f) == e.before ? ChangeStatus::NotApplied
                                                                            : ChangeStatus::ChangedLater;
}

[[noreturn]] void refuseUndo(const JournalEntry &e, const QString &why)
{
    throw DatabaseError(QStringLiteral("Não foi possível desfazer a alteração %1 (tabela %2, %3): %4; nada foi "
                                       "alterado.")
                            .arg(e.id)
                            .arg(e.table, e.keyText(), why));
}

Row rowOf(const TableNow &table, const QVector<JournalValue> &values)
{
    Row row(table.fields.size());
    for (const JournalValue &v : values) {
        const int f = table.fieldIndex(v.field);
        if (f >= 0)
            row[f] = valueOf(table.fields[f], v.text);
    }
    return row;
}

}  // namespace

QVector<JournalEntry> changeHistory(const QString &folder, const QString &table, const QDate &since)
{
    QVector<JournalEntry> entries = readEntries(folder);
    QHash<QString, std::optional<TableNow>> tables;
    QVector<JournalEntry> shown;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        JournalEntry &e = entries[i];
        if ((!table.isEmpty() && e.table.compare(table, Qt::CaseInsensitive) != 0)
            || (since.isValid() && e.time.isValid() && e.time.date() < since))
            continue;
        const QString name = e.table.toUpper();
        auto known = tables.find(name);
        if (known == tables.end()) {
            // A table that cannot be read leaves its changes unjudged.
            std::optional<TableNow> now;
            const QString path = tablePath(folder, e.table);
            try {
                if (!path.isEmpty())
                    now = readTable(path);
            } catch (const DatabaseError &) {
            }
            known = tables.insert(name, now);
        }
        if (known.value())
            e.status = judge(entries, i, *known.value());
        shown.append(e);
    }
    return shown;
}

void undoChange(const QString &folder, qint64 id)
{
    const QVector<JournalEntry> entries = readEntries(folder);
    qsizetype at = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].id == id)
            at = i;
    if (at < 0)
        throw DatabaseError(QStringLiteral("A alteração %1 não está no diário de alterações da pasta %2.")
                                .arg(id)
                                .arg(QDir::toNativeSeparators(folder)));
    const JournalEntry &e = entries[at];
    const QString dbPath = tablePath(folder, e.table);
    if (dbPath.isEmpty())
        refuseUndo(e, QStringLiteral("a tabela não está na pasta"));
    // Checked and written under one lock: nobody changes the row between.
    const TableWriteLock lock(dbPath);
    recoverInterruptedSwitch(dbPath);
    const TableNow table = readTable(dbPath);
    const journal::UndoScope undoing(id);
    try {
        if (e.isRowChange()) {
            const int row = table.find(e.key);
            if (!e.rowAfter.isEmpty()) {
                if (row < 0 || !table.holds(table.rows[row], e.rowAfter))
                    refuseUndo(e, QStringLiteral("o registro incluído não está mais na tabela como foi gravado"));
                rewriteRecord(dbPath, row, std::nullopt);
            } else {
                if (table.keyCount > 0 && row >= 0)
                    refuseUndo(e, QStringLiteral("outro registro com a mesma chave foi incluído depois"));
                rewriteRecord(dbPath, -1, rowOf(table, e.rowBefore));
            }
            return;
        }
        const int f = table.fieldIndex(e.field);
        const int row = table.find(keyAfter(e));
        if (f < 0 || row < 0)
            refuseUndo(e, QStringLiteral("o registro não está mais na tabela com o valor gravado"));
        const QString now = table.text(table.rows[row], f);
        if (now != e.after)
            refuseUndo(e,
                       QStringLiteral("o campo %1 foi alterado depois (agora \"%2\", a alteração gravou \"%3\")")
                           .arg(e.field, now, e.after));
        Row restored = table.rows[row];
        restored[f] = valueOf(table.fields[f], e.before);
        if (f < table.keyCount)
            rewriteRecord(dbPath, row, restored);
        else
            updateRecord(dbPath, row, restored);
    } catch (const DatabaseError &error) {
        if (error.message().startsWith(QLatin1String("Não foi possível desfazer")))
            throw;
        refuseUndo(e, error.message());
    }
}

}  // namespace payroll
