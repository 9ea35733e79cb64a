#include "payroll/read/ParadoxReader.h"

#include "payroll/read/FieldCodec.h"
#include "payroll/read/TableErrors.h"

#include "core/Prefetch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace payroll {

namespace {

// Header offsets of a .DB file.
constexpr int kCommonHeaderBytes = 0x58;  // then the field list, or the data header first (version 4.x on)
constexpr int kDataHeaderEnd = 0x78;
constexpr int kCodePageAt = 0x6A;   // in the data header
constexpr int kBlockHeadBytes = 6;  // next block, previous block, offset of the last record

bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The largest file the header can describe: a 64 KB header and 65535 blocks of 32 KB.
constexpr qint64 kLargestFile = 0xFFFF + qint64(0xFFFF) * 32 * 1024;

// The file's bytes as the checks read them.
struct Bytes {
    const char *data = nullptr;
    qint64 length = 0;
    qint64 size() const { return length; }
    char operator[](qint64 at) const { return data[at]; }
    // The first zero byte at or after `from`; -1 when there is none.
    qint64 zeroFrom(qint64 from) const
    {
        if (from >= length)
            return -1;
        const void *found = std::memchr(data + from, 0, std::size_t(length - from));
        return found ? static_cast<const char *>(found) - data : -1;
    }
};

int u8(const Bytes &file, qint64 at)
{
    return static_cast<unsigned char>(file[at]);
}
int u16(const Bytes &file, qint64 at)
{
    return u8(file, at) | (u8(file, at + 1) << 8);
}
int s16(const Bytes &file, qint64 at)
{
    const int v = u16(file, at);
    return v >= 0x8000 ? v - 0x10000 : v;
}
std::uint32_t u32(const Bytes &file, qint64 at)
{
    return std::uint32_t(u16(file, at)) | (std::uint32_t(u16(file, at + 2)) << 16);
}

// The version bytes pxlib reads soundly: Paradox 3.0 (3), 3.5 (4), 4.x (5 to
// 9), 5.x (10, 11) and 7.x (12). With another byte pxlib reads the data
// header as absent and takes values from memory it never filled.
bool knownVersion(int versionId)
{
    return versionId >= 3 && versionId <= 12;
}

// Block sizes the Paradox engine writes, in KB.
bool knownBlockSize(int kb)
{
    return kb == 1 || kb == 2 || kb == 3 || kb == 4 || kb == 8 || kb == 16 || kb == 32;
}

// Bytes in the record for a field whose header size is `size`; 0 when the
// size cannot be right for the type.
int storedBytes(int type, int size)
{
    switch (type) {
    case pxfAlpha:
    case pxfBytes: return size >= 1 && size <= 255 ? size : 0;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc: return size == 4 ? 4 : 0;
    case pxfShort: return size == 2 ? 2 : 0;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: return size == 8 ? 8 : 0;
    case pxfLogical: return size == 1 ? 1 : 0;
    case pxfBCD: return size <= 32 ? 17 : 0;  // the header holds the decimals
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic: return size >= 11 && size <= 240 ? size : 0;
    default: return 0;
    }
}

// pxlib reports through this instead of printing to the terminal; its
// texts are English, so they only tell that it refused.
void ignorePxlibMessage(pxdoc_t *, int, const char *, void *) { }

// Qt's own words for a file error are English.
QString reasonOf(const QFile &file)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError: return QStringLiteral("sem permissão de leitura");
    case QFileDevice::OpenError: return QStringLiteral("o arquivo não pôde ser aberto");
    default: return QStringLiteral("erro de leitura");
    }
}

}  // namespace

FieldList ParadoxReader::fields() const
{
    FieldList list;
    list.reserve(int(m_columns.size()));
    for (const ColumnLayout &column : m_columns)
        list.append(column.info);
    return list;
}

int ParadoxReader::blockOf(int recordNumber) const
{
    return int((qint64(recordOffset(recordNumber)) - m_header.headerSize) / m_header.blockSize) + 1;
}

ParadoxReader ParadoxReader::read(const QString &path)
{
    return read(path, Kind::Table, core::ReadOnlyFile::How::Copy);
}

ParadoxReader ParadoxReader::map(const QString &path)
{
    return read(path, Kind::Table, core::ReadOnlyFile::How::MapWhereLocal);
}

ParadoxReader ParadoxReader::readSecondaryIndex(const QString &path)
{
    return read(path, Kind::SecondaryIndex, core::ReadOnlyFile::How::Copy);
}

ParadoxReader ParadoxReader::readPrimaryIndex(const QString &path)
{
    return read(path, Kind::PrimaryIndex, core::ReadOnlyFile::How::Copy);
}

bool ParadoxReader::stillAsRead() const
{
    if (!m_file->isMapped())
        return true;
    core::FileStamp now;
    return m_file->currentStamp(now) && now == m_file->stamp();
}

ParadoxReader ParadoxReader::read(const QString &path, Kind kind, core::ReadOnlyFile::How how)
{
    ParadoxReader reader(path);
    reader.m_kind = kind;
    reader.readFile(how);
    reader.readHeader();
    reader.readFields();
    reader.m_chain = reader.walkBlocks();
    // pxlib walks every block once more through stdio when it opens a
    // file: on a large table that costs more than the job itself, and all
    // it would compare was checked above. Tables of ordinary size keep the
    // second opinion.
    constexpr std::size_t kLargestCrossChecked = 2048;  // blocks
    if (reader.m_chain.size() <= kLargestCrossChecked)
        reader.crossCheckWithPxlib(reader.m_chain);
    return reader;
}

void ParadoxReader::refuse(const QString &message, const QString &reason) const
{
    throw TableFileError(message, reason);
}

void ParadoxReader::damaged(const QString &reason) const
{
    const QFileInfo info(m_path);
    refuse(errors::damaged(info.fileName(), info.absolutePath(), reason), QStringLiteral("danificada: ") + reason);
}

FileProblem readRegularFile(const QString &path, qint64 largest, QByteArray &bytes, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileProblem::Missing;
    if (!info.isFile())
        return FileProblem::NotRegular;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = reasonOf(file);
        return FileProblem::Unreadable;
    }
    if (file.isSequential())  // replaced after the check above
        return FileProblem::NotRegular;
    const qint64 size = file.size();
    if (size > largest)
        return FileProblem::TooLarge;
    bytes = file.read(size);
    if (bytes.size() != size) {
        error = reasonOf(file);
        bytes.clear();
        return FileProblem::Unreadable;
    }
    return FileProblem::None;
}

void ParadoxReader::readFile(core::ReadOnlyFile::How how)
{
    const QFileInfo info(m_path);
    const QString table = info.fileName();
    const QString folder = info.absolutePath();
    auto file = std::make_shared<core::ReadOnlyFile>();
    int errorNumber = 0;
    using Problem = core::ReadOnlyFile::Problem;
    switch (file->open(m_path, kLargestFile, how, errorNumber)) {
    case Problem::None: m_file = std::move(file); return;
    case Problem::Missing: refuse(errors::tableNotFound(table, folder), QStringLiteral("o arquivo não existe"));
    case Problem::NotRegular: refuse(errors::notRegularFile(table, folder), QStringLiteral("não é um arquivo comum"));
    case Problem::Unreadable: {
        const QString reason = errorNumber == EACCES || errorNumber == EPERM
            ? QStringLiteral("sem permissão de leitura")
            : core::systemErrorText(errorNumber);
        refuse(errors::unreadable(table, folder, reason), reason);
    }
    case Problem::TooLarge: damaged(QStringLiteral("arquivo maior que o formato permite"));
    }
}

void ParadoxReader::readHeader()
{
    const Bytes f{m_file->data(), m_file->size()};
    const QFileInfo info(m_path);
    const auto notATable = [&] {
        refuse(errors::notParadox(info.fileName(), info.absolutePath()), QStringLiteral("não é uma tabela Paradox"));
    };
    if (f.size() < kCommonHeaderBytes)
        notATable();
    TableHeader &h = m_header;
    h.recordSize = u16(f, 0x00);
    h.headerSize = u16(f, 0x02);
    h.fileType = u8(f, 0x04);
    const int blockKb = u8(f, 0x05);
    h.numRecords = u32(f, 0x06);
    h.fileBlocks = u16(f, 0x0C);
    h.firstBlock = u16(f, 0x0E);
    m_numFields = u16(f, 0x21);
    const int keyFields = u16(f, 0x23);
    h.versionId = u8(f, 0x39);
    h.indexLevels = u8(f, 0x20);
    bool rightType = false;
    switch (m_kind) {
    case Kind::Table: rightType = h.fileType == pxfFileTypIndexDB || h.fileType == pxfFileTypNonIndexDB; break;
    case Kind::SecondaryIndex:
        rightType = h.fileType == pxfFileTypNonIncSecIndex || h.fileType == pxfFileTypIncSecIndex
            || h.fileType == pxfFileTypNonIncSecIndexG || h.fileType == pxfFileTypIncSecIndexG;
        break;
    case Kind::PrimaryIndex: rightType = h.fileType == pxfFileTypPrimIndex; break;
    }
    if (!rightType || blockKb < 1 || blockKb > 32 || h.recordSize == 0 || m_numFields == 0 || m_numFields > 255
        || h.headerSize < kCommonHeaderBytes)
        notATable();
    if (!knownVersion(h.versionId))
        refuse(errors::unknownVersion(info.fileName(), info.absolutePath(), h.versionId),
               QStringLiteral("versão de arquivo Paradox desconhecida (%1)").arg(h.versionId));
    // pxlib reads no data header in a primary index file, whatever its version.
    const bool hasDataHeader = h.versionId >= 5 && m_kind != Kind::PrimaryIndex;

    // Without the data header the second word cannot be read, so the mark
    // that sends there means damage.
    const std::uint32_t encryption = u32(f, 0x25);
    if (encryption == 0xFF00FF00u && !hasDataHeader)
        damaged(QStringLiteral("indicação de senha inválida"));
    if ((encryption != 0 && encryption != 0xFF00FF00u)
        || (encryption == 0xFF00FF00u && f.size() >= kDataHeaderEnd && u32(f, 0x5C) != 0))
        refuse(errors::passwordProtected(info.fileName(), info.absolutePath()),
               QStringLiteral("é protegida por senha"));

    if (h.headerSize > f.size() || (hasDataHeader && h.headerSize < kDataHeaderEnd))
        damaged(QStringLiteral("cabeçalho incompleto"));
    if (!knownBlockSize(blockKb))
        damaged(QStringLiteral("tamanho de bloco inválido (%1 KB)").arg(blockKb));
    h.blockSize = blockKb * 1024;
    if (h.recordSize > h.blockSize - kBlockHeadBytes)
        damaged(QStringLiteral("registro maior que o bloco"));
    if (keyFields > m_numFields)
        damaged(QStringLiteral("mais campos na chave que na tabela"));
    h.keyFieldCount = h.fileType == pxfFileTypIndexDB ? keyFields : 0;
    h.codePageNumber = hasDataHeader ? u16(f, kCodePageAt) : 0;
    h.codePage = codec::codePageOf(h.codePageNumber);
    if (qint64(h.headerSize) + qint64(h.fileBlocks) * h.blockSize > f.size())
        damaged(QStringLiteral("arquivo truncado"));
}

// The field list: a type and size per field, a pointer per field, the table
// name, then one zero-terminated name per field, all within the header.
void ParadoxReader::readFields()
{
    const Bytes f{m_file->data(), m_file->size()};
    const TableHeader &h = m_header;
    if (m_kind == Kind::PrimaryIndex) {
        readIndexFields(kCommonHeaderBytes);
        return;
    }
    const int fieldInfo = h.versionId >= 5 ? kDataHeaderEnd : kCommonHeaderBytes;
    const int tableNameLength = h.versionId >= 12 ? 261 : 79;
    const int tableNameAt = fieldInfo + m_numFields * 2 + 4 + m_numFields * 4;
    const int namesAt = tableNameAt + tableNameLength;
    if (namesAt > h.headerSize)
        damaged(QStringLiteral("cabeçalho incompleto"));
    const qint64 tableNameEnd = f.zeroFrom(tableNameAt);
    if (tableNameEnd < 0 || tableNameEnd >= namesAt)
        damaged(QStringLiteral("nome da tabela ilegível"));

    QList<QByteArray> names;
    int at = namesAt;
    for (int i = 0; i < m_numFields; ++i) {
        const qint64 end = f.zeroFrom(at);
        if (end < 0 || end >= h.headerSize || end - at > 255)
            damaged(QStringLiteral("nomes de campo ilegíveis"));
        if (end == at)
            damaged(QStringLiteral("campo %1 sem nome").arg(i + 1));
        names.append(QByteArray(f.data + at, end - at));
        at = int(end) + 1;
    }

    const QFileInfo info(m_path);
    int offset = 0;
    for (int i = 0; i < m_numFields; ++i) {
        ColumnLayout column;
        column.type = u8(f, fieldInfo + i * 2);
        const int size = u8(f, fieldInfo + i * 2 + 1);
        column.info.name = core::decode(names[i], h.codePage);
        const auto kind = codec::kindOfType(column.type);
        if (!kind)
            refuse(errors::unknownFieldType(info.fileName(), info.absolutePath(), column.info.name),
                   QStringLiteral("o campo \"%1\" tem um tipo desconhecido").arg(column.info.name));
        column.bytes = storedBytes(column.type, size);
        if (column.bytes == 0)
            damaged(QStringLiteral("tamanho inválido do campo \"%1\"").arg(column.info.name));
        place(column, *kind, size, offset);
    }
    if (offset != h.recordSize)
        damaged(QStringLiteral("tamanho do registro não confere com os campos"));
}

// Adds a checked column at `offset` in the record, and moves past it.
void ParadoxReader::place(ColumnLayout column, FieldKind kind, int size, int &offset)
{
    column.info.kind = kind;
    column.info.size = column.bytes;
    column.decimals = column.type == pxfBCD ? size : 0;
    column.offset = offset;
    offset += column.bytes;
    m_columns.push_back(column);
}

// A primary index holds the key fields, unnamed, and after them the block
// number and two counts (three Shorts) that its header does not list.
void ParadoxReader::readIndexFields(int fieldInfo)
{
    const Bytes f{m_file->data(), m_file->size()};
    if (fieldInfo + m_numFields * 2 > m_header.headerSize)
        damaged(QStringLiteral("cabeçalho incompleto"));
    int offset = 0;
    for (int i = 0; i < m_numFields; ++i) {
        ColumnLayout column;
        column.type = u8(f, fieldInfo + i * 2);
        const int size = u8(f, fieldInfo + i * 2 + 1);
        column.info.name = QStringLiteral("chave %1").arg(i + 1);
        const auto kind = codec::kindOfType(column.type);
        column.bytes = kind ? storedBytes(column.type, size) : 0;
        if (column.bytes == 0)
            damaged(QStringLiteral("tipo ou tamanho inválido do campo %1 da chave").arg(i + 1));
        place(column, *kind, size, offset);
    }
    if (offset + 6 != m_header.recordSize)
        damaged(QStringLiteral("tamanho do registro não confere com os campos da chave"));
}

PagePass::PagePass(const core::ReadOnlyFile &file) : m_file(file)
{
    m_active = file.isMapped() && std::size_t(file.size()) > 2 * kWindow;
    if (m_active)
        file.expect(core::ReadOnlyFile::Reading::Pass);
}

PagePass::~PagePass()
{
    if (!m_active)
        return;
    m_file.givePagesBack();
    m_file.expect(core::ReadOnlyFile::Reading::Lookups);
}

// Follows the chain of data blocks from the first, each block at most once,
// and notes where every record starts.
std::vector<ParadoxReader::Block> ParadoxReader::walkBlocks()
{
    constexpr int kBlocksAhead = 4;
    const Bytes f{m_file->data(), m_file->size()};
    const TableHeader &h = m_header;
    const int perBlock = (h.blockSize - kBlockHeadBytes) / h.recordSize;
    std::vector<bool> visited(std::size_t(h.fileBlocks) + 1, false);
    std::vector<Block> chain;
    PagePass pass(*m_file);
    if (m_kind == Kind::Table) {
        for (int i = 0; i < h.keyFieldCount && i < int(m_columns.size()); ++i)
            m_keyBytes = std::max(m_keyBytes, m_columns[std::size_t(i)].offset + m_columns[std::size_t(i)].bytes);
    }
    m_firstKeys.reserve(std::size_t(h.fileBlocks) * std::size_t(m_keyBytes));
    // Checked on the way, while each block's first page is read anyway.
    m_leadsInDigitOrder = m_keyBytes > 0 && m_columns[0].info.kind == FieldKind::Alpha;
    int block = h.firstBlock;
    while (block != 0) {
        pass.read(std::size_t(h.blockSize));
        if (block > h.fileBlocks || visited[std::size_t(block)])
            damaged(QStringLiteral("encadeamento de blocos inválido (bloco %1)").arg(block));
        visited[std::size_t(block)] = true;
        // Within the file: the header and fileBlocks whole blocks were checked to fit.
        const qint64 start = h.headerSize + qint64(block - 1) * h.blockSize;
        // A table written in key order chains its blocks in file order.
        for (int ahead = kBlocksAhead; ahead <= 3 * kBlocksAhead; ahead += kBlocksAhead) {
            if (block + ahead <= h.fileBlocks)
                core::prefetch(f.data + start + qint64(ahead) * h.blockSize);
        }
        const int next = u16(f, start);
        const int lastOffset = s16(f, start + 4);  // -recordSize in an empty block
        if (lastOffset < -h.recordSize || lastOffset % h.recordSize != 0 || lastOffset / h.recordSize + 1 > perBlock)
            damaged(QStringLiteral("bloco %1 com tamanho inválido").arg(block));
        const int records = lastOffset / h.recordSize + 1;
        m_placed.push_back({int(m_recordCount), std::uint32_t(start + kBlockHeadBytes)});
        m_recordCount += records;
        while (std::int64_t(m_sampledLinks.size()) << kSampleShift < m_recordCount)
            m_sampledLinks.push_back(std::uint16_t(chain.size()));
        if (m_keyBytes > 0) {
            // An empty block keeps zeros: nothing compares with them.
            const char *first = f.data + start + kBlockHeadBytes;
            if (records > 0)
                m_firstKeys.insert(m_firstKeys.end(), first, first + m_keyBytes);
            else
                m_firstKeys.resize(m_firstKeys.size() + std::size_t(m_keyBytes));
        }
        chain.push_back({block, records});
        if (m_leadsInDigitOrder) {
            // Both read from the first keys as they are now: noting a key may
            // have moved them.
            const std::size_t link = m_placed.size() - 1;
            const std::string_view lead = records > 0 ? leadingText(link) : std::string_view();
            m_leadsInDigitOrder = records > 0 && allDigits(lead) && (link == 0 || lead >= leadingText(link - 1));
        }
        block = next;
    }
    if (m_recordCount != h.numRecords)
        damaged(QStringLiteral("o cabeçalho indica %1 registros, mas os blocos têm %2")
                    .arg(h.numRecords)
                    .arg(m_recordCount));
    return chain;
}

std::string_view ParadoxReader::leadingText(std::size_t link) const
{
    const ColumnLayout &c = m_columns.front();
    const char *bytes = firstKey(link).data() + c.offset;
    return {bytes, std::size_t(codec::alphaLength(bytes, c.bytes))};
}

ParadoxReader::Links ParadoxReader::linksHoldingLeading(std::string_view key) const
{
    if (!m_leadsInDigitOrder || !allDigits(key))
        return wholeChain();
    // The first block led by more than the key holds none of it, nor does
    // any after it; the block before the first led by the key or more may
    // end with some.
    const auto firstLedFrom = [&](auto holds) {
        std::size_t low = 0, high = m_chain.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (holds(leadingText(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    const std::size_t notBelow = firstLedFrom([&](std::string_view lead) { return lead >= key; });
    const std::size_t above = firstLedFrom([&](std::string_view lead) { return lead > key; });
    return {notBelow > 0 ? notBelow - 1 : 0, above};
}

// pxlib reads the very bytes checked above, so that what it says and what
// was read cannot differ: its header, fields and chain of blocks must agree.
// Everything pxlib steers by was checked first, so it never reads past the
// file nor loops.
void ParadoxReader::crossCheckWithPxlib(const std::vector<Block> &chain)
{
    pxdoc_t *doc = PX_new3(ignorePxlibMessage, nullptr, nullptr, nullptr, nullptr);
    if (!doc) {
        const QFileInfo info(m_path);
        refuse(errors::unreadable(info.fileName(), info.absolutePath(), QStringLiteral("memória insuficiente")),
               QStringLiteral("memória insuficiente"));
    }
    // Opened for reading only: pxlib never writes through it.
    FILE *stream = fmemopen(const_cast<char *>(m_file->data()), std::size_t(m_file->size()), "rb");
    // pxlib reads the six bytes at the head of each block: the stream's
    // usual buffer would pull most of the file through the cache. A
    // smaller one than this makes stdio slower on pxlib's other reads.
    char buffer[256];
    if (stream)
        std::setvbuf(stream, buffer, _IOFBF, sizeof buffer);
    const bool opened = stream && PX_open_fp(doc, stream) == 0;
    bool agrees = opened;
    if (opened) {
        const pxhead_t *px = doc->px_head;
        const TableHeader &h = m_header;
        agrees = px->px_numfields == m_numFields && px->px_numrecords == h.numRecords
            && px->px_recordsize == h.recordSize && px->px_headersize == h.headerSize
            && px->px_maxtablesize * 1024 == h.blockSize && int(px->px_fileblocks) == h.fileBlocks
            && int(px->px_firstblock) == h.firstBlock && px->px_filetype == h.fileType
            && px->px_doscodepage == h.codePageNumber && px->px_encryption == 0
            && (h.fileType != pxfFileTypIndexDB || px->px_primarykeyfields == h.keyFieldCount);
        for (int i = 0; agrees && m_kind != Kind::PrimaryIndex && i < m_numFields; ++i) {
            const pxfield_t &field = px->px_fields[i];
            const ColumnLayout &column = m_columns[std::size_t(i)];
            agrees = field.px_ftype == column.type && field.px_flen == column.bytes && field.px_fdc == column.decimals
                && field.px_fname && core::decode(QByteArray(field.px_fname), m_header.codePage) == column.info.name;
        }
        // pxlib notes each block of the chain as it walks it on opening. It
        // reads the offset of an empty block's last record as unsigned, so
        // its count for such a block is wrong and only the number is compared.
        // It notes none in a primary index file: that chain was walked above.
        const auto *blocks = static_cast<const pxpindex_t *>(doc->px_indexdata);
        const bool notesBlocks = m_kind != Kind::PrimaryIndex;
        agrees = agrees && (!notesBlocks || (doc->px_indexdatalen >= int(chain.size()) && (chain.empty() || blocks)));
        for (std::size_t i = 0; agrees && notesBlocks && i < chain.size(); ++i)
            agrees = blocks[i].blocknumber == chain[i].number
                && (chain[i].records == 0 || blocks[i].numrecords == chain[i].records);
    }
    if (opened)
        PX_close(doc);
    PX_delete(doc);
    if (stream)
        std::fclose(stream);
    if (!opened)
        damaged(QStringLiteral("cabeçalho ilegível"));
    if (!agrees)
        damaged(QStringLiteral("cabeçalho inconsistente"));
}

}  // namespace payroll
