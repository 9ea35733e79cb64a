// The change journal's writing side: the table writes record their
// changes here before they touch a file.

#include "payroll/write/ChangeJournal.h"

#include "payroll/ChangeJournal.h"
#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"

#include "core/SystemFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cstring>

namespace payroll {

namespace {

// The change being undone by this thread's write, recorded with its lines.
thread_local qint64 t_undoing = 0;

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
        values.append({fields[i].name, journal::valueText(fields[i], row.value(i))});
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
            const QString was = journal::valueText(fields[i], state[i]);
            const QString now = journal::valueText(fields[i], target[i]);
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

UndoScope::UndoScope(qint64 id)
{
    t_undoing = id;
}

UndoScope::~UndoScope()
{
    t_undoing = 0;
}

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

}  // namespace payroll
