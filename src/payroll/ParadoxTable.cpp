#include "ParadoxTable.h"

#include "DatabaseError.h"
#include "FieldCodec.h"
#include "TableErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <limits>

namespace payroll {

namespace {

int u8(const QByteArray &file, int at) { return static_cast<unsigned char>(file[at]); }
int u16(const QByteArray &file, int at) { return u8(file, at) | (u8(file, at + 1) << 8); }
int s16(const QByteArray &file, qint64 at)
{
    const int v = u8(file, int(at)) | (u8(file, int(at) + 1) << 8);
    return v >= 0x8000 ? v - 0x10000 : v;
}
std::uint32_t u32(const QByteArray &file, int at) { return std::uint32_t(u16(file, at)) | (std::uint32_t(u16(file, at + 2)) << 16); }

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

// pxlib reports through this instead of printing to the terminal.
void collectPxlibError(pxdoc_t *, int, const char *message, void *data)
{
    static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(message));
}

}  // namespace

std::span<const std::uint32_t> ColumnIndex::find(std::string_view key) const
{
    const auto it = m_groups.find(key);
    if (it == m_groups.end())
        return {};
    return {m_records.data() + it->second.start, it->second.count};
}

std::shared_ptr<ParadoxTable> ParadoxTable::load(const QString &path, const QString &tableName, const QString &folder)
{
    std::shared_ptr<ParadoxTable> table(new ParadoxTable);
    table->m_path = path;
    table->m_name = tableName;
    table->m_folder = folder;

    QFile file(path);
    if (!file.exists())
        throw DatabaseError(errors::tableNotFound(tableName, folder));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(errors::unreadable(tableName, folder, file.errorString()));
    if (file.size() > qint64(std::numeric_limits<std::int32_t>::max()))
        table->fail(QStringLiteral("arquivo maior que o formato permite"));
    table->m_file = file.readAll();
    if (table->m_file.size() != file.size())
        throw DatabaseError(errors::unreadable(tableName, folder, file.errorString()));
    file.close();

    table->readHeader();
    table->walkBlocks();
    table->readSchemaWithPxlib();
    table->m_indexes.resize(table->m_columns.size());
    return table;
}

void ParadoxTable::fail(const QString &what) const
{
    throw DatabaseError(errors::damaged(m_name, m_folder, what));
}

void ParadoxTable::readHeader()
{
    const QByteArray &f = m_file;
    const auto notATable = [this] { throw DatabaseError(errors::notParadox(m_name, m_folder)); };
    if (f.size() < 0x58)
        notATable();
    m_recordSize = u16(f, 0x00);
    m_headerSize = u16(f, 0x02);
    m_fileType = u8(f, 0x04);
    const int maxTableSize = u8(f, 0x05);
    m_numRecords = u32(f, 0x06);
    m_fileBlocks = u16(f, 0x0C);
    m_firstBlock = u16(f, 0x0E);
    m_numFields = u16(f, 0x21);
    m_keyFieldCount = u16(f, 0x23);
    m_versionId = u8(f, 0x39);
    if ((m_fileType != pxfFileTypIndexDB && m_fileType != pxfFileTypNonIndexDB) || m_versionId < 3 || m_versionId > 15
        || maxTableSize < 1 || maxTableSize > 32 || m_recordSize == 0 || m_numFields == 0 || m_numFields > 255
        || m_headerSize < 0x58)
        notATable();
    m_blockSize = maxTableSize * 0x400;

    const std::uint32_t encryption = u32(f, 0x25);
    const bool hasDataHeader = m_versionId >= 5;
    const bool encrypted = (encryption != 0 && encryption != 0xFF00FF00u)
        || (encryption == 0xFF00FF00u && hasDataHeader && f.size() >= 0x60 && u32(f, 0x5C) != 0);
    if (encrypted)
        throw DatabaseError(errors::passwordProtected(m_name, m_folder));

    if (m_headerSize > f.size())
        fail(QStringLiteral("cabeçalho incompleto"));
    const int fieldInfo = hasDataHeader ? 0x78 : 0x58;
    const int tableNameLength = m_versionId >= 12 ? 261 : 79;
    const int tableNameAt = fieldInfo + m_numFields * 2 + 4 + m_numFields * 4;
    const int namesAt = tableNameAt + tableNameLength;
    if (namesAt > m_headerSize)
        fail(QStringLiteral("cabeçalho incompleto"));
    if (f.indexOf('\0', tableNameAt) < 0 || f.indexOf('\0', tableNameAt) >= namesAt)
        fail(QStringLiteral("nome da tabela ilegível"));

    // Field names: one zero-terminated text per field, within the header.
    QList<QByteArray> names;
    int at = namesAt;
    for (int i = 0; i < m_numFields; ++i) {
        const int end = f.indexOf('\0', at);
        if (end < 0 || end >= m_headerSize || end - at > 255)
            fail(QStringLiteral("nomes de campo ilegíveis"));
        names.append(f.mid(at, end - at));
        at = end + 1;
    }

    int offset = 0;
    for (int i = 0; i < m_numFields; ++i) {
        ColumnLayout column;
        column.type = u8(f, fieldInfo + i * 2);
        const int size = u8(f, fieldInfo + i * 2 + 1);
        column.info.name = core::decode(names[i], core::CodePage::Windows1252);
        const auto kind = codec::kindOfType(column.type);
        if (!kind)
            throw DatabaseError(errors::unknownFieldType(m_name, m_folder, column.info.name));
        column.bytes = storedBytes(column.type, size);
        if (column.bytes == 0)
            fail(QStringLiteral("tamanho inválido do campo \"%1\"").arg(column.info.name));
        column.info.kind = *kind;
        column.info.size = column.bytes;
        column.decimals = column.type == pxfBCD ? size : 0;
        column.offset = offset;
        offset += column.bytes;
        m_columns.push_back(column);
    }
    if (offset != m_recordSize)
        fail(QStringLiteral("tamanho do registro não confere com os campos"));
    if (qint64(m_headerSize) + qint64(m_fileBlocks) * m_blockSize > f.size())
        fail(QStringLiteral("arquivo truncado"));
}

void ParadoxTable::walkBlocks()
{
    const QByteArray &f = m_file;
    std::vector<bool> visited(std::size_t(m_fileBlocks) + 1, false);
    m_recordOffsets.reserve(std::size_t(std::min<std::int64_t>(m_numRecords, f.size() / m_recordSize)));
    int block = m_firstBlock;
    while (block != 0) {
        if (block > m_fileBlocks || visited[std::size_t(block)])
            fail(QStringLiteral("encadeamento de blocos inválido"));
        visited[std::size_t(block)] = true;
        const qint64 start = m_headerSize + qint64(block - 1) * m_blockSize;
        const int next = u16(f, int(start));
        const int lastOffset = s16(f, start + 4);
        if (lastOffset < -m_recordSize || lastOffset % m_recordSize != 0 || lastOffset + m_recordSize > m_blockSize - 6)
            fail(QStringLiteral("bloco %1 com tamanho inválido").arg(block));
        const int records = lastOffset / m_recordSize + 1;
        for (int r = 0; r < records; ++r)
            m_recordOffsets.push_back(std::uint32_t(start + 6 + qint64(r) * m_recordSize));
        block = next;
    }
    if (std::int64_t(m_recordOffsets.size()) != m_numRecords)
        fail(QStringLiteral("o número de registros não confere com o cabeçalho"));
}

// pxlib reads the header from the very bytes checked above, so that what it
// says and what we read cannot differ; its answer must agree with ours.
void ParadoxTable::readSchemaWithPxlib()
{
    QStringList messages;
    pxdoc_t *doc = PX_new3(collectPxlibError, nullptr, nullptr, nullptr, &messages);
    if (!doc)
        fail(QStringLiteral("memória insuficiente"));
    FILE *stream = fmemopen(m_file.data(), std::size_t(m_file.size()), "rb");
    const bool opened = stream && PX_open_fp(doc, stream) == 0;
    bool agrees = opened && PX_get_num_fields(doc) == m_numFields && PX_get_num_records(doc) == m_numRecords
        && PX_get_recordsize(doc) == m_recordSize;
    int codePage = 0;
    if (agrees) {
        const pxfield_t *fields = PX_get_fields(doc);
        for (int i = 0; i < m_numFields && agrees; ++i) {
            ColumnLayout &column = m_columns[std::size_t(i)];
            agrees = fields[i].px_ftype == column.type && fields[i].px_flen == column.bytes;
        }
        codePage = doc->px_head->px_doscodepage;
    }
    if (opened)
        PX_close(doc);
    PX_delete(doc);
    if (stream)
        std::fclose(stream);
    if (!opened)
        fail(messages.isEmpty() ? QStringLiteral("cabeçalho ilegível") : messages.join(QStringLiteral("; ")));
    if (!agrees)
        fail(QStringLiteral("cabeçalho inconsistente"));

    m_codePage = codec::codePageOf(codePage);
    // Field names were stored in the table's code page.
    const int fieldInfo = m_versionId >= 5 ? 0x78 : 0x58;
    int at = fieldInfo + m_numFields * 6 + 4 + (m_versionId >= 12 ? 261 : 79);
    for (ColumnLayout &column : m_columns) {
        const int end = m_file.indexOf('\0', at);
        column.info.name = core::decode(m_file.mid(at, end - at), m_codePage);
        at = end + 1;
    }
}

FieldList ParadoxTable::fields() const
{
    FieldList list;
    list.reserve(int(m_columns.size()));
    for (const ColumnLayout &column : m_columns)
        list.append(column.info);
    return list;
}

int ParadoxTable::columnIndex(const QString &name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].info.name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

std::string_view ParadoxTable::key(int recordNumber, int column) const
{
    const ColumnLayout &c = m_columns[std::size_t(column)];
    const char *bytes = fieldBytes(recordNumber, column);
    if (c.info.kind == FieldKind::Alpha)
        return {bytes, std::size_t(codec::alphaLength(bytes, c.bytes))};
    if (codec::isEmpty(bytes, c.bytes))
        return {};
    return {bytes, std::size_t(c.bytes)};
}

bool ParadoxTable::isNull(int recordNumber, int column) const
{
    const ColumnLayout &c = m_columns[std::size_t(column)];
    const char *bytes = fieldBytes(recordNumber, column);
    if (c.info.kind == FieldKind::Alpha)
        return bytes[0] == 0;
    return codec::isEmpty(bytes, c.bytes);
}

QVariant ParadoxTable::value(int recordNumber, int column) const
{
    const ColumnLayout &c = m_columns[std::size_t(column)];
    if (c.info.kind == FieldKind::Memo) {
        const QByteArray data = blobData(recordNumber, column);
        return data.isEmpty() ? QVariant() : QVariant(core::decode(data, m_codePage));
    }
    if (c.info.kind == FieldKind::Blob && c.type != pxfBytes) {
        const QByteArray data = blobData(recordNumber, column);
        return data.isEmpty() ? QVariant() : QVariant(data);
    }
    return codec::decode(c.info.kind, fieldBytes(recordNumber, column), c.bytes, c.decimals, m_codePage);
}

Row ParadoxTable::row(int recordNumber) const
{
    Row values;
    values.reserve(int(m_columns.size()));
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        values.append(value(recordNumber, int(i)));
    return values;
}

const ColumnIndex &ParadoxTable::index(int column) const
{
    buildIndexes({column});
    return *m_indexes[std::size_t(column)];
}

void ParadoxTable::buildIndexes(const std::vector<int> &columns) const
{
    std::vector<int> missing;
    for (int column : columns) {
        if (!m_indexes[std::size_t(column)] && std::find(missing.begin(), missing.end(), column) == missing.end())
            missing.push_back(column);
    }
    if (missing.empty())
        return;
    const int count = recordCount();
    constexpr std::uint32_t kNoGroup = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::unique_ptr<ColumnIndex>> built(missing.size());
    std::vector<std::vector<std::uint32_t>> groupOf(missing.size());
    std::vector<std::vector<std::uint32_t>> groupSizes(missing.size());
    for (std::size_t m = 0; m < missing.size(); ++m) {
        built[m] = std::make_unique<ColumnIndex>();
        groupOf[m].resize(std::size_t(count));
    }
    // One pass over the records for every column asked.
    for (int r = 0; r < count; ++r) {
        for (std::size_t m = 0; m < missing.size(); ++m) {
            const std::string_view k = key(r, missing[m]);
            if (k.empty()) {
                groupOf[m][std::size_t(r)] = kNoGroup;
                continue;
            }
            auto [it, inserted] = built[m]->m_groups.try_emplace(k, ColumnIndex::Group{std::uint32_t(groupSizes[m].size()), 0});
            if (inserted)
                groupSizes[m].push_back(0);
            const std::uint32_t group = it->second.start;
            ++groupSizes[m][group];
            groupOf[m][std::size_t(r)] = group;
        }
    }
    for (std::size_t m = 0; m < missing.size(); ++m) {
        ColumnIndex &index = *built[m];
        std::vector<std::uint32_t> starts(groupSizes[m].size());
        std::uint32_t total = 0;
        for (std::size_t g = 0; g < starts.size(); ++g) {
            starts[g] = total;
            total += groupSizes[m][g];
        }
        for (auto &[k, group] : index.m_groups) {
            const std::uint32_t id = group.start;
            group.start = starts[id];
            group.count = groupSizes[m][id];
        }
        index.m_records.resize(total);
        for (int r = 0; r < count; ++r) {
            const std::uint32_t g = groupOf[m][std::size_t(r)];
            if (g != kNoGroup)
                index.m_records[starts[g]++] = std::uint32_t(r);
        }
        groupOf[m] = {};
        m_indexes[std::size_t(missing[m])] = std::move(built[m]);
    }
}

}  // namespace payroll
