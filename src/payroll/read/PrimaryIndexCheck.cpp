#include "payroll/read/PrimaryIndexCheck.h"

#include "payroll/read/FieldCodec.h"

#include <QFileInfo>

#include <cstring>

namespace payroll {

QString primaryIndexProblem(const ParadoxReader &data, const QString &pxPath)
{
    const TableHeader &header = data.header();
    if (header.keyFieldCount == 0)
        return {};
    if (pxPath.isEmpty() || !QFileInfo::exists(pxPath))
        return QStringLiteral("a tabela tem chave e não tem índice primário (.PX)");
    if (data.recordCount() == 0)
        return {};
    const int keyBytes = data.keyBytes();

    std::optional<ParadoxReader> read;
    try {
        read.emplace(ParadoxReader::readPrimaryIndex(pxPath));
    } catch (const TableFileError &error) {
        return QStringLiteral("o índice primário %1 não pôde ser lido (%2)")
            .arg(QFileInfo(pxPath).fileName(), error.reason());
    }
    const ParadoxReader &index = *read;
    if (index.columns().size() < std::size_t(header.keyFieldCount) || index.header().recordSize - 6 < keyBytes)
        return QStringLiteral("o índice primário não tem os campos da chave");
    if (index.header().indexLevels > 2)
        return QStringLiteral("o índice primário tem níveis demais");

    // An entry is the first key of a block, then three Shorts: the block's
    // number, its record count, and a count of the level below. Entries in
    // the first block of a longer index file are the upper level, pointing
    // at index blocks; the others point at the table's blocks in order.
    const int entryKey = index.header().recordSize - 6;
    const int upperBlock = index.header().fileBlocks > 1 ? index.blockOf(0) : -1;
    std::int64_t covered = 0;
    std::vector<const char *> lower;
    lower.reserve(std::size_t(index.recordCount()));
    for (int e = 0; e < index.recordCount(); ++e) {
        if (index.blockOf(e) == upperBlock)
            continue;
        lower.push_back(index.record(e));
        covered += codec::readInteger(index.record(e) + entryKey + 2, 2);
    }
    if (covered != data.recordCount())
        return QStringLiteral("o índice primário não corresponde à tabela");

    // Each block's first key as the walk of the chain noted it: the
    // table's blocks are not read again.
    std::size_t entry = 0;
    for (std::size_t link = 0; link < data.chain().size(); ++link) {
        const ParadoxReader::Block &block = data.chain()[link];
        if (block.records == 0)
            continue;
        const char *at = entry < lower.size() ? lower[entry] : nullptr;
        if (!at || codec::readInteger(at + entryKey, 2) != block.number
            || codec::readInteger(at + entryKey + 2, 2) != block.records
            || std::memcmp(at, data.firstKey(link).data(), std::size_t(keyBytes)) != 0)
            return QStringLiteral("o índice primário não aponta o bloco %1").arg(block.number);
        ++entry;
    }
    return {};
}

}  // namespace payroll
