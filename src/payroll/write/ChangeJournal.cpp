// The change journal: written by the table writes before they change a
// file, read by the history and the undo.

#include "payroll/write/ChangeJournal.h"

#include "payroll/ChangeJournal.h"
#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/write/TableLock.h"
#include "payroll/write/TableSwitch.h"

#include "core/SystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstring>
#include <optional>

namespace payroll {

namespace {

// The change being undone by this thread's write, recorded with its lines.
thread_local qint64 t_undoing = 0;

class UndoScope {
public:
    explicit UndoScope(qint64 id) { t_undoing = id; }
    ~UndoScope() { t_undoing = 0; }
    UndoScope(const UndoScope &) = delete;
    UndoScope &operator=(const UndoScope &) = delete;
};

QString valueText(const FieldInfo &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.kind) {
    case FieldKind::Number:
    case FieldKind::Currency: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc: return QString::number(value.toLongLong());
    case FieldKind::Logical: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return displayText(value);
    }
}

// The value a journal text stands for; throws for kinds the journal only
// shows.
QVariant valueOf(const FieldInfo &field, const QString &text)
{
    if (text.isEmpty())
        return {};
    bool ok = true;
    QVariant value;
    switch (field.kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo: return text;
    case FieldKind::Number:
    case FieldKind::Currency: value = text.toDouble(&ok); break;
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc: value = text.toInt(&ok); break;
    case FieldKind::Logical: value = text == QLatin1String("true"); break;
    case FieldKind::Date: {
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        ok = date.isValid();
        value = date;
        break;
    }
    default: ok = false;
    }
    if (!ok)
        throw DatabaseError(QStringLiteral("o valor \"%1\" do campo %2 não pode ser restaurado").arg(text, field.name));
    return value;
}

QString jsonText(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString jsonObject(const QVector<JournalValue> &values)
{
    QStringList pairs;
    for (const JournalValue &v : values)
        pairs << jsonText(v.field) + QLatin1Char(':') + jsonText(v.text);
    return QLatin1Char('{') + pairs.join(QLatin1Char(',')) + QLatin1Char('}');
}

QVector<JournalValue> valuesOf(const QJsonObject &object)
{
    QVector<JournalValue> values;
    for (auto it = object.begin(); it != object.end(); ++it)
        values.append({it.key(), it.value().toString()});
    return values;
}

QString programName()
{
    if (!QCoreApplication::instance())
        return QStringLiteral("quiravo");
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : name;
}

// The fields that find a row: the key, or every field of a table without
// one.
int identifyingCount(const px::Layout &layout)
{
    return layout.keyFieldCount > 0 ? layout.keyFieldCount : int(layout.fields.size());
}

QVector<JournalValue> rowValues(const FieldList &fields, const Row &row, int count)
{
    QVector<JournalValue> values;
    for (int i = 0; i < count && i < fields.size(); ++i)
        values.append({fields[i].name, valueText(fields[i], row.value(i))});
    return values;
}

// The lines of one record's change.
class LineWriter {
public:
    LineWriter(const QString &dbPath, const px::Layout &layout) : m_layout(layout)
    {
        m_table = QFileInfo(dbPath).completeBaseName();
        m_head = QStringLiteral("{\"hora\":%1,\"usuario\":%2,\"programa\":%3,\"tabela\":%4")
                     .arg(jsonText(QDateTime::currentDateTime()
                                       .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                                       .toString(Qt::ISODate)),
                          jsonText(core::currentUserName()), jsonText(programName()), jsonText(m_table));
    }

    void add(const QByteArray *before, const QByteArray *after)
    {
        const FieldList &fields = m_layout.fields;
        const int keyCount = identifyingCount(m_layout);
        if (!before || !after) {
            const Row row = px::decodeRecord(fields, (before ? before : after)->constData(), m_layout.codePage);
            const QString whole = jsonObject(rowValues(fields, row, int(fields.size())));
            line(rowValues(fields, row, keyCount), QStringLiteral("*"), before ? whole : QStringLiteral("null"),
                 after ? whole : QStringLiteral("null"));
            return;
        }
        Row state = px::decodeRecord(fields, before->constData(), m_layout.codePage);
        const Row target = px::decodeRecord(fields, after->constData(), m_layout.codePage);
        int offset = 0;
        for (int i = 0; i < fields.size(); ++i) {
            const int size = px::storageSize(fields[i]);
            const QString was = valueText(fields[i], state[i]);
            const QString now = valueText(fields[i], target[i]);
            if (std::memcmp(before->constData() + offset, after->constData() + offset, size) != 0 && was != now) {
                line(rowValues(fields, state, keyCount), fields[i].name, jsonText(was), jsonText(now));
                state[i] = target[i];
            }
            offset += size;
        }
    }

    // Appends the lines, or refuses the write.
    void store(const QString &dbPath) const
    {
        if (m_lines.isEmpty())
            return;
        const QString path = journalPath(QFileInfo(dbPath).absolutePath());
        QString reason;
        const core::FileKind kind = core::fileKind(path);
        int error = 0;
        if (kind != core::FileKind::Missing && kind != core::FileKind::Regular)
            reason = QStringLiteral("é %1, não um arquivo comum").arg(core::fileKindText(kind));
        else {
            try {
                faults::failIfAsked(faults::FailAt::JournalWritten);
                if (!core::appendToFile(path, m_lines.join(QString()).toUtf8(), error))
                    reason = error ? core::systemErrorText(error) : QStringLiteral("o sistema não informou o motivo");
            } catch (const DatabaseError &e) {
                reason = e.message();
            }
        }
        if (!reason.isEmpty())
            throw DatabaseError(QStringLiteral("Não foi possível gravar a tabela %1 na pasta %2: o diário de "
                                               "alterações %3 não pôde ser gravado (%4); nada foi alterado.")
                                    .arg(m_table, QDir::toNativeSeparators(QFileInfo(dbPath).absolutePath()),
                                         QFileInfo(path).fileName(), reason));
    }

private:
    void line(const QVector<JournalValue> &key, const QString &field, const QString &before, const QString &after)
    {
        QString text = m_head
            + QStringLiteral(",\"chave\":%1,\"campo\":%2,\"antes\":%3,\"depois\":%4")
                  .arg(jsonObject(key), jsonText(field), before, after);
        if (t_undoing > 0)
            text += QStringLiteral(",\"desfaz\":%1").arg(t_undoing);
        m_lines << text + QStringLiteral("}\n");
    }

    const px::Layout &m_layout;
    QString m_table;
    QString m_head;
    QStringList m_lines;
};

}  // namespace

namespace journal {

void recordChange(const QString &dbPath, const px::Layout &layout, const QByteArray *before, const QByteArray *after)
{
    LineWriter writer(dbPath, layout);
    writer.add(before, after);
    writer.store(dbPath);
}

void recordRewrite(const QString &dbPath, const px::Layout &layout, const QVector<QByteArray> &before,
                   const QVector<QByteArray> &after)
{
    const int keyBytes = layout.keyFieldCount > 0 ? px::keySize(layout.fields, layout.keyFieldCount) : -1;
    auto identity = [keyBytes](const QByteArray &record) { return keyBytes < 0 ? record : record.left(keyBytes); };
    QMultiHash<QByteArray, int> added;
    for (int i = 0; i < after.size(); ++i)
        added.insert(identity(after[i]), i);
    QVector<bool> matched(after.size(), false);
    LineWriter writer(dbPath, layout);
    for (const QByteArray &old : before) {
        const auto it = added.find(identity(old));
        if (it == added.end()) {
            writer.add(&old, nullptr);
            continue;
        }
        matched[it.value()] = true;
        if (after[it.value()] != old)
            writer.add(&old, &after[it.value()]);
        added.erase(it);
    }
    for (int i = 0; i < after.size(); ++i)
        if (!matched[i])
            writer.add(nullptr, &after[i]);
    writer.store(dbPath);
}

}  // namespace journal

QString journalPath(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kJournalFileName));
}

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
    const UndoScope undoing(id);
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
