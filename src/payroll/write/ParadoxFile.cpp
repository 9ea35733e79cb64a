#include "payroll/ParadoxFile.h"

#include "payroll/DatabaseError.h"
#include "payroll/read/FieldCodec.h"
#include "payroll/read/ParadoxReader.h"
#include "payroll/write/ChangeJournal.h"
#include "payroll/write/ParadoxIo.h"
#include "payroll/write/SecondaryIndex.h"
#include "payroll/write/TableLock.h"
#include "payroll/write/TableSwitch.h"

#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace payroll {

namespace {

std::atomic<faults::FailAt> g_failAt{faults::FailAt::Nothing};
std::atomic<int> g_passesBeforeFailure{0};
std::atomic<faults::Failure> g_failure{faults::Failure::Error};

QString folderOf(const QString &dbPath)
{
    return QDir::toNativeSeparators(QFileInfo(dbPath).absolutePath());
}

[[noreturn]] void fail(const QString &action, const QString &dbPath, const QString &reason)
{
    throw DatabaseError(QString("%1 a tabela %2 na pasta %3: %4.")
                            .arg(action, QFileInfo(dbPath).completeBaseName(), folderOf(dbPath), reason));
}

// Entries beside the table whose name is the table's base name plus an
// extension the predicate takes (given in lower case), matched without regard
// to letter case. Folders, pipes and devices count too: a name they take is
// not free.
template <typename Extension>
QStringList siblings(const QString &dbPath, Extension wanted)
{
    const QFileInfo info(dbPath);
    const QString base = info.completeBaseName();
    QStringList found;
    const QDir dir = info.absoluteDir();
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && QStringView(name).left(dot).compare(base, Qt::CaseInsensitive) == 0
            && wanted(QStringView(name).mid(dot + 1).toString().toLower()))
            found.append(dir.filePath(name));
    }
    found.sort();
    return found;
}

void sortByKey(const px::Layout &layout, QVector<QByteArray> &records)
{
    const int keyBytes = px::keySize(layout.fields, layout.keyFieldCount);
    if (keyBytes == 0)
        return;
    std::stable_sort(records.begin(), records.end(), [keyBytes](const QByteArray &a, const QByteArray &b) {
        return std::memcmp(a.constData(), b.constData(), keyBytes) < 0;
    });
}

// Refuses a repeated key among records already in key order.
void checkUniqueKeys(const px::Layout &layout, const QVector<QByteArray> &records)
{
    const int keyBytes = px::keySize(layout.fields, layout.keyFieldCount);
    if (keyBytes == 0)
        return;
    for (qsizetype i = 1; i < records.size(); ++i)
        if (std::memcmp(records[i - 1].constData(), records[i].constData(), keyBytes) == 0) {
            const Row row = px::decodeRecord(layout.fields.mid(0, layout.keyFieldCount), records[i].constData(),
                                             layout.codePage);
            QStringList key;
            for (const QVariant &value : row)
                key.append(displayText(value));
            throw DatabaseError(QString("a chave %1 aparece mais de uma vez").arg(key.join(" / ")));
        }
}

// Encodes rows and puts them in key order, refusing a repeated key.
QVector<QByteArray> encodeInKeyOrder(const px::Layout &layout, const QVector<Row> &rows)
{
    QVector<QByteArray> records;
    records.reserve(rows.size());
    for (const Row &row : rows)
        records.append(px::encodeRecord(layout.fields, row, layout.codePage));
    sortByKey(layout, records);
    checkUniqueKeys(layout, records);
    return records;
}

// The table as every reader sees it. A write it refuses says so with the
// reader's own message, and that nothing changed.
ParadoxReader readForWriting(const QString &dbPath)
{
    // Under the write lock: what an interrupted write left is put in order
    // and its leftovers go before this write adds its own files.
    recoverInterruptedSwitch(dbPath);
    removeSwitchLeftovers(dbPath);
    try {
        return ParadoxReader::read(dbPath);
    } catch (const TableFileError &error) {
        throw DatabaseError(error.message() + "; nada foi alterado.");
    }
}

px::Layout layoutOf(const ParadoxReader &table)
{
    const TableHeader &header = table.header();
    return {table.fields(), header.keyFieldCount, header.codePageNumber, header.codePage};
}

QVector<QByteArray> recordsOf(const ParadoxReader &table)
{
    QVector<QByteArray> records;
    records.reserve(table.recordCount());
    for (int i = 0; i < table.recordCount(); ++i)
        records.append(QByteArray(table.record(i), table.header().recordSize));
    return records;
}

// The fields whose bytes differ between two records of the table.
QStringList changedFields(const ParadoxReader &table, const char *before, const char *after)
{
    QStringList changed;
    for (const ColumnLayout &column : table.columns())
        if (std::memcmp(before + column.offset, after + column.offset, column.bytes) != 0)
            changed.append(column.info.name);
    return changed;
}

}  // namespace

namespace faults {
void setFailurePoint(FailAt step, int passesBefore, Failure how)
{
    g_passesBeforeFailure.store(passesBefore);
    g_failure.store(how);
    g_failAt.store(step);
}

void failIfAsked(FailAt step)
{
    if (g_failAt.load() != step || g_passesBeforeFailure.fetch_sub(1) > 0)
        return;
    if (g_failure.load() == Failure::Crash)
        throw SimulatedCrash{};
    throw DatabaseError("falha simulada para teste");
}
}  // namespace faults

qsizetype largestRowCount(const TableDefinition &definition)
{
    return px::largestRecordCount(definition.fields, definition.keyFieldCount);
}

QString primaryIndexPath(const QString &dbPath)
{
    const QStringList existing = siblings(dbPath, [](const QString &extension) { return extension == u"px"; });
    if (!existing.isEmpty())
        return existing.first();
    const QFileInfo info(dbPath);
    const QString base = info.completeBaseName();
    const QString extension = base == base.toUpper() ? "PX" : "px";
    return info.absoluteDir().filePath(base + "." + extension);
}

QStringList secondaryIndexFiles(const QString &dbPath)
{
    // X01, Y0A...: an X or a Y and two letters or digits.
    return siblings(dbPath, [](const QString &extension) {
        const auto letterOrDigit = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); };
        return extension.size() == 3 && (extension[0] == u'x' || extension[0] == u'y') && letterOrDigit(extension[1])
            && letterOrDigit(extension[2]);
    });
}

QString primaryIndexProblem(const QString &dbPath)
{
    try {
        px::verifyPrimaryIndex(dbPath, primaryIndexPath(dbPath));
        return QString();
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

TableDefinition readDefinition(const QString &dbPath)
{
    const ParadoxReader table = ParadoxReader::read(dbPath);
    return {table.fields(), table.header().keyFieldCount};
}

QVector<Row> readRows(const QString &dbPath)
{
    const ParadoxReader table = ParadoxReader::read(dbPath);
    const FieldList fields = table.fields();
    QVector<Row> rows;
    rows.reserve(table.recordCount());
    for (int i = 0; i < table.recordCount(); ++i)
        rows.append(px::decodeRecord(fields, table.record(i), table.header().codePage));
    return rows;
}

void createTable(const QString &dbPath, const TableDefinition &definition, const QVector<Row> &rows,
                 const QString &codePage)
{
    const QString action = "Não foi possível criar";
    const QFileInfo info(dbPath);
    if (!info.absoluteDir().exists())
        fail(action, dbPath, "a pasta não existe");
    if (!siblings(dbPath, [](const QString &extension) { return extension == u"db"; }).isEmpty())
        fail(action, dbPath, "ela já existe");
    const int pageNumber = px::codePageNumber(codePage);
    if (pageNumber < 0)
        fail(action, dbPath, QString("código de página desconhecido (%1)").arg(codePage));
    if (definition.fields.isEmpty() || definition.keyFieldCount < 0
        || definition.keyFieldCount > definition.fields.size())
        fail(action, dbPath, "definição de campos inválida");
    for (const FieldInfo &field : definition.fields)
        if (field.name.isEmpty() || (field.kind == FieldKind::Alpha && (field.size < 1 || field.size > 255)))
            fail(action, dbPath, QString("definição inválida do campo \"%1\"").arg(field.name));
    const QString pxPath = primaryIndexPath(dbPath);
    if (definition.keyFieldCount > 0 && QFile::exists(pxPath))
        fail(action, dbPath, QString("o arquivo de índice %1 já existe").arg(QFileInfo(pxPath).fileName()));
    try {
        px::Layout layout;
        layout.fields = definition.fields;
        layout.keyFieldCount = definition.keyFieldCount;
        layout.codePage = codec::codePageOf(pageNumber);
        const QVector<QByteArray> records = encodeInKeyOrder(layout, rows);
        px::writeTableFiles(dbPath, pxPath, info.fileName(), definition.fields, definition.keyFieldCount, pageNumber,
                            records);
    } catch (const DatabaseError &error) {
        fail(action, dbPath, error.message());
    }
}

namespace {

// Writes the records to temporary files beside the table, checks them, and
// only then puts them in place of the old files, which are restored byte for
// byte when any step fails.
void replaceTableFiles(const QString &dbPath, const px::Layout &layout, const QVector<QByteArray> &records)
{
    const QString action = "Não foi possível gravar";
    PairSwitch change(dbPath, layout.keyFieldCount > 0);
    try {
        px::writeTableFiles(change.newDb(), change.newPx(), QFileInfo(dbPath).fileName(), layout.fields,
                            layout.keyFieldCount, layout.codePageNumber, records);
        faults::failIfAsked(faults::FailAt::TempWritten);
    } catch (const DatabaseError &error) {
        change.abandon();
        fail(action, dbPath, error.message() + "; a tabela ficou como estava");
    }
    try {
        change.commit();
    } catch (const DatabaseError &error) {
        fail(action, dbPath, error.message() + "; a tabela ficou como estava");
    }
}

}  // namespace

void rewriteTable(const QString &dbPath, const QVector<Row> &rows)
{
    const QString action = "Não foi possível gravar";
    const TableWriteLock lock(dbPath);
    const ParadoxReader table = readForWriting(dbPath);
    // Any rewrite moves records, so every secondary index would go stale.
    refuseStaleIndexes(dbPath, table.fields(), WriteKind::Rewrite, {});
    const px::Layout layout = layoutOf(table);
    QVector<QByteArray> records;
    try {
        records = encodeInKeyOrder(layout, rows);
    } catch (const DatabaseError &error) {
        fail(action, dbPath, error.message() + "; nada foi alterado");
    }
    journal::recordRewrite(dbPath, layout, recordsOf(table), records);
    replaceTableFiles(dbPath, layout, records);
}

void rewriteRecord(const QString &dbPath, int recordNumber, const std::optional<Row> &row)
{
    const QString action = "Não foi possível gravar";
    const TableWriteLock lock(dbPath);
    const ParadoxReader table = readForWriting(dbPath);
    const px::Layout layout = layoutOf(table);
    QVector<QByteArray> records = recordsOf(table);
    QByteArray record;
    try {
        if (recordNumber >= records.size() || recordNumber < -1 || (recordNumber == -1 && !row))
            throw DatabaseError(QString("o registro %1 não existe").arg(recordNumber + 1));
        if (row)
            record = px::encodeRecord(layout.fields, *row, layout.codePage);
    } catch (const DatabaseError &error) {
        fail(action, dbPath, error.message() + "; nada foi alterado");
    }
    if (recordNumber == -1) {
        refuseStaleIndexes(dbPath, layout.fields, WriteKind::Insert, {});
    } else if (!row) {
        refuseStaleIndexes(dbPath, layout.fields, WriteKind::Delete, {});
    } else {
        const int keyBytes = px::keySize(layout.fields, layout.keyFieldCount);
        const char *old = table.record(recordNumber);
        const bool keyKept = std::memcmp(old, record.constData(), keyBytes) == 0;
        refuseStaleIndexes(dbPath, layout.fields, keyKept ? WriteKind::Update : WriteKind::KeyChange,
                           changedFields(table, old, record.constData()));
    }
    const QByteArray old = recordNumber >= 0 ? records[recordNumber] : QByteArray();
    try {
        if (recordNumber == -1)
            records.append(record);
        else if (row)
            records[recordNumber] = record;
        else
            records.removeAt(recordNumber);
        sortByKey(layout, records);
        checkUniqueKeys(layout, records);
    } catch (const DatabaseError &error) {
        fail(action, dbPath, error.message() + "; nada foi alterado");
    }
    journal::recordChange(dbPath, layout, recordNumber >= 0 ? &old : nullptr, row ? &record : nullptr);
    replaceTableFiles(dbPath, layout, records);
}

void updateRecord(const QString &dbPath, int recordNumber, const Row &row)
{
    const QString action = "Não foi possível gravar";
    const TableWriteLock lock(dbPath);
    const ParadoxReader table = readForWriting(dbPath);
    const px::Layout layout = layoutOf(table);
    QByteArray record;
    try {
        if (recordNumber < 0 || recordNumber >= table.recordCount())
            throw DatabaseError(QString("o registro %1 não existe").arg(recordNumber + 1));
        record = px::encodeRecord(layout.fields, row, layout.codePage);
    } catch (const DatabaseError &error) {
        fail(action, dbPath, error.message() + "; nada foi alterado");
    }
    const qint64 offset = table.recordOffset(recordNumber);
    const QByteArray old(table.record(recordNumber), table.header().recordSize);
    const int keyBytes = px::keySize(layout.fields, layout.keyFieldCount);
    if (std::memcmp(old.constData(), record.constData(), keyBytes) != 0)
        fail(action, dbPath, "a chave do registro mudou e não pode ser gravada no lugar; nada foi alterado");
    if (old == record)
        return;
    refuseStaleIndexes(dbPath, layout.fields, WriteKind::Update,
                       changedFields(table, old.constData(), record.constData()));
    journal::recordChange(dbPath, layout, &old, &record);

    auto writeAt = [&](const QByteArray &data, int &error) {
        QFile file(dbPath);
        core::clearSystemError();
        if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(data) != data.size()
            || !file.flush()) {
            error = core::lastSystemError();
            return false;
        }
        return core::syncToDisk(file.handle(), error);
    };
    try {
        int error = 0;
        if (!writeAt(record, error))
            throw DatabaseError(
                QString("erro ao gravar o registro (%1)")
                    .arg(error ? core::systemErrorText(error) : QString("o sistema não informou o motivo")));
        faults::failIfAsked(faults::FailAt::RecordWritten);
        QFile check(dbPath);
        if (!check.open(QIODevice::ReadOnly) || !check.seek(offset) || check.read(old.size()) != record)
            throw DatabaseError("o registro lido de volta difere do gravado");
    } catch (const DatabaseError &error) {
        int ignored = 0;
        writeAt(old, ignored);
        fail(action, dbPath, error.message() + "; a tabela ficou como estava");
    }
}

void dropTable(const QString &dbPath)
{
    const QString action = "Não foi possível excluir";
    if (!QFile::exists(dbPath))
        fail(action, dbPath, "ela não existe");
    QStringList files = secondaryIndexFiles(dbPath);
    files.append(siblings(dbPath, [](const QString &extension) { return extension == u"px" || extension == u"mb"; }));
    files.append(dbPath);  // last, so a failure leaves the table findable
    for (const QString &path : files)
        if (!QFile::remove(path))
            fail(action, dbPath, QString("o arquivo %1 não pôde ser apagado").arg(QFileInfo(path).fileName()));
}

}  // namespace payroll
