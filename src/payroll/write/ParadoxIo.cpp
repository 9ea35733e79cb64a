#include "payroll/write/ParadoxIo.h"

#include "payroll/DatabaseError.h"
#include "payroll/read/FieldCodec.h"
#include "payroll/read/ParadoxReader.h"

#include "core/SystemFiles.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace payroll::px {

namespace {

// One pxlib document; pxlib reports errors through a callback, kept here.
class PxDoc {
public:
    PxDoc() : m_doc(PX_new3(&PxDoc::onError, nullptr, nullptr, nullptr, this)) { }
    ~PxDoc()
    {
        if (m_doc)
            PX_delete(m_doc);
    }
    PxDoc(const PxDoc &) = delete;
    PxDoc &operator=(const PxDoc &) = delete;

    pxdoc_t *get() const { return m_doc; }
    QString error(const QString &fallback) const
    {
        return m_error.empty() ? fallback : QString::fromLocal8Bit(m_error.c_str());
    }

private:
    static void onError(pxdoc_t *, int level, const char *message, void *data)
    {
        if (level != PX_Warning && data && message)
            static_cast<PxDoc *>(data)->m_error = message;
    }
    pxdoc_t *m_doc;
    std::string m_error;
};

char pxTypeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Alpha: return pxfAlpha;
    case FieldKind::Short: return pxfShort;
    case FieldKind::Long: return pxfLong;
    case FieldKind::Number: return pxfNumber;
    case FieldKind::Currency: return pxfCurrency;
    case FieldKind::Date: return pxfDate;
    case FieldKind::Logical: return pxfLogical;
    case FieldKind::AutoInc: return pxfAutoInc;
    case FieldKind::Time: return pxfTime;
    case FieldKind::Timestamp: return pxfTimestamp;
    case FieldKind::Memo:
    case FieldKind::Bcd:
    case FieldKind::Blob: break;
    }
    throw DatabaseError("tipo de campo que não pode ser criado");
}

// pxlib frees the field list with its own allocator, so it is built with it.
pxfield_t *makePxFields(pxdoc_t *doc, const FieldList &fields, int count, core::CodePage page)
{
    auto *list = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * count, "fields"));
    std::memset(list, 0, sizeof(pxfield_t) * count);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = core::encode(fields[i].name, page);
        list[i].px_fname = static_cast<char *>(doc->malloc(doc, name.size() + 1, "field name"));
        std::memcpy(list[i].px_fname, name.constData(), name.size() + 1);
        list[i].px_ftype = pxTypeOf(fields[i].kind);
        list[i].px_flen = storageSize(fields[i]);
        list[i].px_fdc = 0;
    }
    return list;
}

int defaultBlockKb(int recordBytes)
{
    return recordBytes < 30 ? 2 : recordBytes < 120 ? 3 : 16;
}

struct BlockPlan {
    int dataKb = 0;
    int indexKb = 0;
};

// Block numbers and record counts in the index are 16-bit, and pxlib reads
// at most two index levels whose upper level fits one block: choose block
// sizes that keep every number in range. Nothing when no sizes do.
std::optional<BlockPlan> fitBlocks(int recordBytes, int keyBytes, qsizetype rows, bool keyed)
{
    const int sizes[] = {defaultBlockKb(recordBytes), 4, 8, 16, 32};
    for (int dataKb : sizes) {
        const int perData = (dataKb * 1024 - 6) / recordBytes;
        if (perData < 1)
            continue;
        const qint64 dataBlocks = std::max<qint64>(1, (rows + perData - 1) / perData);
        if (dataBlocks > 32000)
            continue;
        if (!keyed)
            return BlockPlan{dataKb, 0};
        const int indexBytes = keyBytes + 6;
        const int indexSizes[] = {defaultBlockKb(indexBytes), 2, 4, 8, 16, 32};
        for (int indexKb : indexSizes) {
            const int perIndex = (indexKb * 1024 - 6) / indexBytes;
            if (perIndex < 2)
                continue;
            if (dataBlocks <= perIndex)
                return BlockPlan{dataKb, indexKb};
            const qint64 upper = (dataBlocks + perIndex - 1) / perIndex;
            if (upper <= perIndex && qint64(perIndex) * perData <= 32000)
                return BlockPlan{dataKb, indexKb};
        }
    }
    return std::nullopt;
}

BlockPlan planBlocks(int recordBytes, int keyBytes, qsizetype rows, bool keyed)
{
    if (const auto plan = fitBlocks(recordBytes, keyBytes, rows, keyed))
        return *plan;
    throw DatabaseError("a tabela é grande demais para o formato Paradox");
}

// pxlib seeks and rewrites the header for every record; on a disk file that
// costs several system calls per record, so the file is built in memory
// and written out once.
class MemoryFile {
public:
    explicit MemoryFile(qint64 capacity) : m_buffer(capacity, '\0')
    {
        m_file = fmemopen(m_buffer.data(), size_t(m_buffer.size()), "w+");
        if (!m_file)
            throw DatabaseError("sem memória para montar a tabela");
    }
    ~MemoryFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    FILE *get() const { return m_file; }

    // Bytes placed past what pxlib wrote (whole data blocks).
    void place(qint64 offset, const QByteArray &bytes)
    {
        if (offset < 0 || offset + bytes.size() >= m_buffer.size())
            throw DatabaseError("a tabela montada não coube no espaço previsto");
        std::memcpy(m_buffer.data() + offset, bytes.constData(), bytes.size());
        m_placedEnd = std::max(m_placedEnd, offset + bytes.size());
    }

    // Call after the pxlib document is gone.
    void saveAs(const QString &path)
    {
        std::fflush(m_file);
        std::fseek(m_file, 0, SEEK_END);
        const long size = std::max<qint64>(std::ftell(m_file), m_placedEnd);
        std::fclose(m_file);
        m_file = nullptr;
        if (size <= 0 || size >= m_buffer.size())
            throw DatabaseError("a tabela montada não coube no espaço previsto");
        int error = 0;
        if (!core::writeWholeFile(path, QByteArray::fromRawData(m_buffer.constData(), size), error))
            throw DatabaseError(
                QString("erro ao gravar o arquivo %1: %2")
                    .arg(QFileInfo(path).fileName(),
                         error ? core::systemErrorText(error) : QString("o sistema não informou o motivo")));
    }

private:
    QByteArray m_buffer;
    FILE *m_file = nullptr;
    qint64 m_placedEnd = 0;
};

qint64 capacityFor(qsizetype records, int recordBytes, int blockKb)
{
    const int perBlock = std::max(1, (blockKb * 1024 - 6) / recordBytes);
    const qint64 blocks = (records + perBlock - 1) / perBlock + 3;
    return 256 * 1024 + blocks * blockKb * 1024;
}

// pxlib rewrites the header after every record it adds, which makes large
// tables slow to write; from this many records the data blocks are laid out
// as pxlib lays them (each block full, chained to the next, the rest zero)
// and pxlib writes the header for the final counts. The read-back checks
// are the same either way.
constexpr qsizetype kWholeBlocksFrom = 5000;

void placeWholeBlocks(pxdoc_t *doc, MemoryFile &file, const QVector<QByteArray> &records, const BlockPlan &plan)
{
    pxhead_t *head = doc->px_head;
    const int recordBytes = head->px_recordsize;
    const int blockBytes = plan.dataKb * 1024;
    const int perBlock = (blockBytes - 6) / recordBytes;
    const int blocks = int((records.size() + perBlock - 1) / perBlock);
    QByteArray block(blockBytes, '\0');
    for (int b = 0; b < blocks; ++b) {
        block.fill('\0');
        const qsizetype first = qsizetype(b) * perBlock;
        const int count = int(std::min<qsizetype>(perBlock, records.size() - first));
        const quint16 next = b + 1 < blocks ? quint16(b + 2) : 0;
        const quint16 prev = quint16(b);
        const qint16 used = qint16((count - 1) * recordBytes);
        const char blockHead[6] = {char(next & 0xFF), char(next >> 8),   char(prev & 0xFF),
                                   char(prev >> 8),   char(used & 0xFF), char((used >> 8) & 0xFF)};
        std::memcpy(block.data(), blockHead, 6);
        for (int i = 0; i < count; ++i)
            std::memcpy(block.data() + 6 + i * recordBytes, records[first + i].constData(), recordBytes);
        file.place(qint64(head->px_headersize) + qint64(b) * blockBytes, block);
    }
    head->px_numrecords = int(records.size());
    head->px_fileblocks = blocks;
    head->px_firstblock = 1;
    head->px_lastblock = blocks;
    if (PX_set_tablename(doc, head->px_tablename ? std::string(head->px_tablename).c_str() : "") < 0)
        throw DatabaseError("não foi possível gravar o cabeçalho");
}

// pxlib keeps the last block in memory and writes it when the document is
// deleted, so a document goes before the file it writes to is closed.
void writeData(const QString &dbPath, const QString &tableName, const FieldList &fields, int keyFieldCount,
               int codePageNumber, const QVector<QByteArray> &records, const BlockPlan &plan, int fileType)
{
    const core::CodePage page = codec::codePageOf(codePageNumber);
    MemoryFile file(capacityFor(records.size(), recordSize(fields), plan.dataKb));
    {
        PxDoc db;
        pxfield_t *pxFields = makePxFields(db.get(), fields, fields.size(), page);
        if (PX_create_fp(db.get(), pxFields, fields.size(), file.get(), fileType) < 0)
            throw DatabaseError(db.error("o pxlib recusou a estrutura da tabela"));
        pxhead_t *head = db.get()->px_head;
        head->px_doscodepage = codePageNumber;
        head->px_maxtablesize = plan.dataKb;
        const QByteArray name = core::encode(tableName, page);
        if (PX_set_tablename(db.get(), name.constData()) < 0
            || PX_set_value(db.get(), "numprimkeys", float(keyFieldCount)) < 0)
            throw DatabaseError(db.error("não foi possível gravar o cabeçalho"));
        head->px_filetype = char(fileType);  // setting the key count makes it a keyed table
        if (records.size() >= kWholeBlocksFrom) {
            placeWholeBlocks(db.get(), file, records, plan);
        } else {
            QByteArray buffer;
            for (const QByteArray &record : records) {
                buffer = record;
                if (PX_put_record(db.get(), buffer.data()) < 0)
                    throw DatabaseError(db.error("erro ao gravar um registro"));
            }
        }
    }
    file.saveAs(dbPath);
}

// The index is built by pxlib from the data file as written, read back.
void writeIndex(const QString &dbPath, const QString &pxPath, const QString &tableName, const FieldList &fields,
                int keyFieldCount, int codePageNumber, const BlockPlan &plan, int fileType = pxfFileTypPrimIndex)
{
    const core::CodePage page = codec::codePageOf(codePageNumber);
    PxDoc db;
    if (PX_open_file(db.get(), QFile::encodeName(dbPath).constData()) < 0)
        throw DatabaseError(db.error("a tabela não abre"));
    // A secondary index's header holds no key count pxlib reads back.
    db.get()->px_head->px_primarykeyfields = keyFieldCount;
    const int entries = std::max(1, int(db.get()->px_head->px_fileblocks));
    MemoryFile file(capacityFor(entries * 2, keySize(fields, keyFieldCount) + 6, plan.indexKb));
    {
        PxDoc index;
        pxfield_t *keyFields = makePxFields(index.get(), fields, keyFieldCount, page);
        if (PX_create_fp(index.get(), keyFields, keyFieldCount, file.get(), fileType) < 0)
            throw DatabaseError(index.error("o pxlib recusou o índice primário"));
        index.get()->px_head->px_maxtablesize = plan.indexKb;
        index.get()->px_head->px_doscodepage = codePageNumber;
        const QByteArray name = core::encode(tableName, page);
        if (PX_set_tablename(index.get(), name.constData()) < 0)
            throw DatabaseError(index.error("não foi possível gravar o cabeçalho do índice"));
        if (PX_write_primary_index(db.get(), index.get()) < 0)
            throw DatabaseError(index.error("erro ao gravar o índice primário"));
    }
    file.saveAs(pxPath);
}

// pxlib copies the key of each entry it reads from an index and never frees
// those copies; they go with the index document.
struct IndexKeys {
    pxdoc_t *index;
    ~IndexKeys()
    {
        if (!index)
            return;
        auto *entries = static_cast<pxpindex_t *>(index->px_data);
        for (int i = 0; entries && i < index->px_datalen; ++i) {
            index->free(index, entries[i].data);
            entries[i].data = nullptr;
        }
    }
};

// The written index must attach to the written data through pxlib, and each
// entry must name the blocks in chain order with their first key.
void verifyIndex(const QString &dbPath, const QString &pxPath, const ParadoxReader &data)
{
    // pxlib reads an index's entries trusting its header's counts: a
    // damaged header must be refused before pxlib sees the file.
    try {
        const ParadoxReader checked = ParadoxReader::readPrimaryIndex(pxPath);
        if (checked.fields().size() < data.header().keyFieldCount)
            throw DatabaseError("o índice primário não tem os campos da chave");
    } catch (const TableFileError &error) {
        throw DatabaseError(
            QString("o índice primário %1 não pôde ser lido (%2)").arg(QFileInfo(pxPath).fileName(), error.reason()));
    }
    PxDoc db;
    PxDoc index;
    const IndexKeys keys{index.get()};
    if (PX_open_file(db.get(), QFile::encodeName(dbPath).constData()) < 0)
        throw DatabaseError(db.error("a tabela não abre"));
    if (PX_open_file(index.get(), QFile::encodeName(pxPath).constData()) < 0 || PX_read_primary_index(index.get()) < 0)
        throw DatabaseError(index.error("o índice primário não abre"));
    if (index.get()->px_head->px_numindexlevels > 2)
        throw DatabaseError("o índice primário tem níveis demais");
    // The index's entries take the place of the list of blocks pxlib built
    // on opening the data, which it would not free.
    db.get()->free(db.get(), db.get()->px_indexdata);
    db.get()->px_indexdata = nullptr;
    db.get()->px_indexdatalen = 0;
    if (PX_add_primary_index(db.get(), index.get()) < 0)
        throw DatabaseError(db.error("o índice primário não corresponde à tabela"));
    // The data document now points at the index data; detach before both go.
    db.get()->px_pindex = nullptr;
    db.get()->px_indexdata = nullptr;
    db.get()->px_indexdatalen = 0;

    const int keyBytes = keySize(data.fields(), data.header().keyFieldCount);
    const auto *entries = static_cast<const pxpindex_t *>(index.get()->px_data);
    const int entryCount = index.get()->px_head->px_numrecords;
    int entry = 0;
    for (int i = 0; i < data.recordCount();) {
        const int block = data.blockOf(i);
        int end = i;
        while (end < data.recordCount() && data.blockOf(end) == block)
            ++end;
        while (entry < entryCount && entries[entry].level != 1)
            ++entry;
        if (entry >= entryCount || entries[entry].blocknumber != block || entries[entry].numrecords != end - i
            || std::memcmp(entries[entry].data, data.record(i), keyBytes) != 0)
            throw DatabaseError(QString("o índice primário não aponta o bloco %1").arg(block));
        ++entry;
        i = end;
    }
}

// What was written, read back by the reader every table goes through.
ParadoxReader readBack(const QString &dbPath)
{
    try {
        return ParadoxReader::read(dbPath);
    } catch (const TableFileError &error) {
        throw DatabaseError(QString("a tabela gravada não pôde ser lida de volta (%1)").arg(error.reason()));
    }
}

void removeQuietly(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

}  // namespace

qsizetype largestRecordCount(const FieldList &fields, int keyFieldCount)
{
    const int recordBytes = recordSize(fields);
    const int keyBytes = keySize(fields, keyFieldCount);
    const bool keyed = keyFieldCount > 0;
    if (recordBytes < 1 || !fitBlocks(recordBytes, keyBytes, 0, keyed))
        return 0;
    // Whatever fits, fewer records fit too: the largest is found by halving.
    qsizetype fits = 0;
    qsizetype tooMany = qsizetype(32000) * ((32 * 1024 - 6) / recordBytes) + 1;
    while (tooMany - fits > 1) {
        const qsizetype middle = fits + (tooMany - fits) / 2;
        (fitBlocks(recordBytes, keyBytes, middle, keyed) ? fits : tooMany) = middle;
    }
    return fits;
}

void writeTableFiles(const QString &dbPath, const QString &pxPath, const QString &tableName, const FieldList &fields,
                     int keyFieldCount, int codePageNumber, const QVector<QByteArray> &records)
{
    const bool keyed = keyFieldCount > 0;
    const BlockPlan plan = planBlocks(recordSize(fields), keySize(fields, keyFieldCount), records.size(), keyed);
    try {
        writeData(dbPath, tableName, fields, keyFieldCount, codePageNumber, records, plan,
                  keyed ? pxfFileTypIndexDB : pxfFileTypNonIndexDB);

        const ParadoxReader back = readBack(dbPath);
        const FieldList backFields = back.fields();
        bool sameFields = backFields.size() == fields.size();
        for (int i = 0; sameFields && i < fields.size(); ++i)
            sameFields = backFields[i].name == fields[i].name && backFields[i].kind == fields[i].kind
                && backFields[i].size == storageSize(fields[i]);
        if (!sameFields || back.header().keyFieldCount != keyFieldCount
            || back.header().codePageNumber != codePageNumber)
            throw DatabaseError("a estrutura lida de volta difere da gravada");
        if (back.recordCount() != records.size())
            throw DatabaseError("a quantidade de registros lida de volta difere da gravada");
        for (int i = 0; i < back.recordCount(); ++i)
            if (std::memcmp(back.record(i), records[i].constData(), back.header().recordSize) != 0)
                throw DatabaseError(QString("o registro %1 lido de volta difere do gravado").arg(i + 1));

        // pxlib builds the index from the data file, once that has been read back.
        if (keyed) {
            writeIndex(dbPath, pxPath, tableName, fields, keyFieldCount, codePageNumber, plan);
            if (!records.isEmpty())  // pxlib cannot read back an index of no entries
                verifyIndex(dbPath, pxPath, back);
        }
        faults::failIfAsked(faults::FailAt::TableWritten);
    } catch (const faults::SimulatedCrash &) {
        throw;  // a killed process cleans nothing up
    } catch (...) {
        removeQuietly(dbPath);
        if (keyed)
            removeQuietly(pxPath);
        throw;
    }
}

void verifyPrimaryIndex(const QString &dbPath, const QString &pxPath)
{
    const ParadoxReader data = ParadoxReader::read(dbPath);
    if (data.header().keyFieldCount == 0)
        return;
    if (pxPath.isEmpty() || !QFileInfo::exists(pxPath))
        throw DatabaseError("a tabela tem chave e não tem índice primário (.PX)");
    if (data.recordCount() > 0)
        verifyIndex(dbPath, pxPath, data);
}

void writeSecondaryIndexFiles(const QString &xPath, const QString &yPath, const QString &tableName,
                              const FieldList &fields, int keyFieldCount, int codePageNumber,
                              const QVector<QByteArray> &records)
{
    const BlockPlan plan = planBlocks(recordSize(fields), keySize(fields, keyFieldCount), records.size(), true);
    try {
        writeData(xPath, tableName, fields, keyFieldCount, codePageNumber, records, plan, pxfFileTypNonIncSecIndex);
        ParadoxReader back = [&] {
            try {
                return ParadoxReader::readSecondaryIndex(xPath);
            } catch (const TableFileError &error) {
                throw DatabaseError(QString("o índice gravado não pôde ser lido de volta (%1)").arg(error.reason()));
            }
        }();
        if (back.recordCount() != records.size())
            throw DatabaseError("a quantidade de registros do índice lida de volta difere da gravada");
        for (int i = 0; i < back.recordCount(); ++i)
            if (std::memcmp(back.record(i), records[i].constData(), back.header().recordSize) != 0)
                throw DatabaseError(QString("o registro %1 do índice lido de volta difere do gravado").arg(i + 1));
        writeIndex(xPath, yPath, tableName, fields, keyFieldCount, codePageNumber, plan, pxfFileTypSecIndex);
        // pxlib reads an index file back only as a primary index; its header must agree.
        PxDoc index;
        if (PX_open_file(index.get(), QFile::encodeName(yPath).constData()) < 0
            || index.get()->px_head->px_filetype != pxfFileTypSecIndex
            || index.get()->px_head->px_numfields != keyFieldCount
            || (index.get()->px_head->px_numrecords < 1) != records.isEmpty())
            throw DatabaseError(index.error("o arquivo .Y do índice gravado não confere"));
    } catch (...) {
        removeQuietly(xPath);
        removeQuietly(yPath);
        throw;
    }
}

}  // namespace payroll::px
