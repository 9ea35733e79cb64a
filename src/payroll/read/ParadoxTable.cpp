#include "payroll/read/ParadoxTable.h"

#include "payroll/read/FieldCodec.h"

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace payroll {

std::span<const std::uint32_t> ColumnIndex::find(std::string_view key) const
{
    const auto it = m_groups.find(key);
    if (it == m_groups.end())
        return {};
    return {m_records.data() + it->second.start, it->second.count};
}

KeyCheck::KeyCheck(const ParadoxTable &table, int column, std::string_view key)
    : m_table(&table), m_column(column), m_key(key)
{
    const ColumnLayout &layout = table.columns()[std::size_t(column)];
    m_alpha = layout.info.kind == FieldKind::Alpha;
    m_offset = std::size_t(layout.offset);
    const auto width = std::size_t(layout.bytes);
    // A text field ends at its first zero byte, so such a key never matches.
    m_impossible = m_alpha && (key.size() > width || key.find('\0') != std::string_view::npos);
    if (!m_alpha || m_impossible)
        return;
    const std::size_t compared = std::min(key.size() + 1, width);
    m_expected = std::string(key);
    m_expected.resize(std::max<std::size_t>(compared, 16), '\0');
    m_text = core::SameBytes(compared, std::size_t(table.file().header().recordSize) - m_offset);
}

std::shared_ptr<ParadoxTable> ParadoxTable::load(const QString &path, const QString &tableName, const QString &folder)
{
    std::shared_ptr<ParadoxTable> table(new ParadoxTable(ParadoxReader::map(path), tableName, folder));
    table->m_indexes.resize(table->columns().size());
    table->m_estimates.resize(table->columns().size());
    return table;
}

int ParadoxTable::columnIndex(const QString &name) const
{
    const std::vector<ColumnLayout> &all = columns();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].info.name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

std::string_view ParadoxTable::keyIn(const char *record, int column) const
{
    const ColumnLayout &c = columns()[std::size_t(column)];
    const char *bytes = record + c.offset;
    if (c.info.kind == FieldKind::Alpha)
        return {bytes, std::size_t(codec::alphaLength(bytes, c.bytes))};
    if (codec::isEmpty(bytes, c.bytes))
        return {};
    return {bytes, std::size_t(c.bytes)};
}

bool ParadoxTable::isNull(int recordNumber, int column) const
{
    const ColumnLayout &c = columns()[std::size_t(column)];
    const char *bytes = fieldBytes(recordNumber, column);
    if (c.info.kind == FieldKind::Alpha)
        return bytes[0] == 0;
    return codec::isEmpty(bytes, c.bytes);
}

QVariant ParadoxTable::value(int recordNumber, int column) const
{
    const ColumnLayout &c = columns()[std::size_t(column)];
    if (c.info.kind == FieldKind::Memo) {
        const QByteArray data = blobData(recordNumber, column);
        return data.isEmpty() ? QVariant() : QVariant(core::decode(data, codePage()));
    }
    if (c.info.kind == FieldKind::Blob && c.type != pxfBytes) {
        const QByteArray data = blobData(recordNumber, column);
        return data.isEmpty() ? QVariant() : QVariant(data);
    }
    return codec::decode(c.info.kind, fieldBytes(recordNumber, column), c.bytes, c.decimals, codePage());
}

Row ParadoxTable::row(int recordNumber) const
{
    Row values;
    values.reserve(int(columns().size()));
    for (std::size_t i = 0; i < columns().size(); ++i)
        values.append(value(recordNumber, int(i)));
    return values;
}

const std::vector<std::uint32_t> *ParadoxTable::keptRecords(int column, std::string_view key) const
{
    if (m_kept.column != column)
        return nullptr;
    const auto group = m_kept.groups.find(key);
    return group == m_kept.groups.end() ? nullptr : &group->second;
}

const char *ParadoxTable::keptOrMapped(int recordNumber) const
{
    const auto record = std::uint32_t(recordNumber);
    if (m_kept.lastBytes && m_kept.lastRecord == record)
        return m_kept.lastBytes;
    const std::uint32_t *place = m_kept.places.find(record);
    if (!place)
        return m_file.record(recordNumber);
    m_kept.lastRecord = record;
    m_kept.lastBytes = m_kept.bytes.data() + std::size_t(*place) * std::size_t(m_file.header().recordSize);
    return m_kept.lastBytes;
}

std::size_t ParadoxTable::estimatedDistinct(int column) const
{
    std::size_t &estimate = m_estimates[std::size_t(column)];
    if (estimate > 0)
        return estimate;
    if (const auto &built = m_indexes[std::size_t(column)]) {
        estimate = std::max<std::size_t>(1, built->distinctCount());
        return estimate;
    }
    // A table is kept in key order, so its first records share their
    // leading keys: the sample is spread over all of it. A key field is
    // sampled from the blocks' first keys, noted when the file was walked:
    // records spread over the file would bring all of it into memory.
    constexpr int kSample = 2048;
    std::unordered_set<std::string_view> seen;
    const ColumnLayout &c = columns()[std::size_t(column)];
    if (c.offset + c.bytes <= m_file.keyBytes()) {
        const std::size_t links = m_file.chain().size();
        const std::size_t step = std::max<std::size_t>(1, links / kSample);
        for (std::size_t link = 0; link < links; link += step) {
            if (m_file.chain()[link].records > 0)
                seen.insert(keyIn(m_file.firstKey(link).data(), column));
        }
    } else {
        const int count = recordCount();
        const int step = std::max(1, count / kSample);
        for (int r = 0; r < count; r += step)
            seen.insert(key(r, column));
    }
    estimate = std::max<std::size_t>(1, seen.size());
    return estimate;
}

void ParadoxTable::keepRecordsHolding(int column, const std::vector<std::string> &keys) const
{
    Kept kept;
    kept.column = column;
    for (const std::string &key : keys)
        kept.groups.try_emplace(key);  // a key no record holds is kept too
    const auto size = std::size_t(m_file.header().recordSize);
    const auto keep = [&](std::vector<std::uint32_t> &group, int r, const char *bytes) {
        group.push_back(std::uint32_t(r));
        kept.places.tryEmplace(std::uint32_t(r), std::uint32_t(kept.places.size()));
        kept.bytes.append(bytes, size);
    };
    if (keys.size() == 1) {
        // One key, compared in place; on the leading field, only its range.
        const KeyCheck check(*this, column, keys.front());
        std::vector<std::uint32_t> &group = kept.groups.begin()->second;
        m_file.forEachRecordIn(m_file.linksHolding(column, keys.front()), [&](int r, const char *bytes) {
            if (check.heldIn(bytes))
                keep(group, r, bytes);
        });
    } else if (const ColumnLayout &c = columns()[std::size_t(column)]; !keys.empty() && c.bytes <= 8) {
        // Short keys (an employee code) as numbers: a look-up per record
        // costs a few instructions, not a hash of its text.
        const bool text = c.info.kind == FieldKind::Alpha;
        core::PackedKeyMap<std::uint32_t> wanted;  // group numbers, as first met
        std::vector<std::vector<std::uint32_t> *> groups;
        for (auto &[key, group] : kept.groups) {
            // A key no field can hold (too long, or a text ending early) finds none.
            if (key.size() > std::size_t(c.bytes) || (text && key.find('\0') != std::string::npos))
                continue;
            const std::uint64_t packed = core::packedKey(key.data(), int(key.size()), text, key.size());
            if (packed != 0 && wanted.tryEmplace(packed, std::uint32_t(groups.size())).second)
                groups.push_back(&group);
        }
        const char *end = m_file.data() + m_file.size();
        m_file.forEachRecord([&](int r, const char *bytes) {
            const char *field = bytes + c.offset;
            const std::uint64_t packed = core::packedKey(field, c.bytes, text, std::size_t(end - field));
            if (const std::uint32_t *group = wanted.find(packed))
                keep(*groups[*group], r, bytes);
        });
    } else if (!keys.empty()) {
        m_file.forEachRecord([&](int r, const char *bytes) {
            const auto group = kept.groups.find(keyIn(bytes, column));
            if (group != kept.groups.end())
                keep(group->second, r, bytes);
        });
    }
    m_kept = std::move(kept);
}

const ColumnIndex &ParadoxTable::index(int column) const
{
    std::unique_ptr<ColumnIndex> &slot = m_indexes[std::size_t(column)];
    if (slot)
        return *slot;
    auto index = std::make_unique<ColumnIndex>();
    const int count = recordCount();
    const ColumnLayout &layout = columns()[std::size_t(column)];
    const bool text = layout.info.kind == FieldKind::Alpha;
    // Each record's group, numbered as first met; 16 bits while they fit.
    constexpr std::uint32_t kNoGroup = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint16_t> narrow(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> wide;
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint32_t> firstRecords;  // of each group
    const auto setGroup = [&](int r, std::uint32_t group) {
        if (wide.empty() && group != kNoGroup && group >= 0xFFFF) {
            wide.resize(std::size_t(count));
            for (int i = 0; i < r; ++i)
                wide[std::size_t(i)] = narrow[std::size_t(i)] == 0xFFFF ? kNoGroup : narrow[std::size_t(i)];
            narrow = {};
        }
        if (wide.empty())
            narrow[std::size_t(r)] = std::uint16_t(group == kNoGroup ? 0xFFFF : group);
        else
            wide[std::size_t(r)] = group;
    };
    const auto groupOf = [&](int r) {
        if (wide.empty())
            return narrow[std::size_t(r)] == 0xFFFF ? kNoGroup : std::uint32_t(narrow[std::size_t(r)]);
        return wide[std::size_t(r)];
    };
    const auto met = [&](int r, std::uint32_t group, bool fresh) {
        if (fresh) {
            sizes.push_back(0);
            firstRecords.push_back(std::uint32_t(r));
        }
        ++sizes[group];
        setGroup(r, group);
    };
    // No pass that gives pages back: lookups into the column's groups
    // follow, and they bring the pages back anyway.
    if (layout.bytes <= 8) {
        core::PackedKeyMap<std::uint32_t> groups;  // numbered as first met
        const char *end = m_file.data() + m_file.size();
        m_file.forEachRecord(
            [&](int r, const char *record) {
                const char *bytes = record + layout.offset;
                const std::uint64_t packed = core::packedKey(bytes, layout.bytes, text, std::size_t(end - bytes));
                if (packed == 0) {
                    setGroup(r, kNoGroup);
                    return;
                }
                const auto [group, fresh] = groups.tryEmplace(packed, std::uint32_t(groups.size()));
                met(r, *group, fresh);
            },
            ParadoxReader::Pages::Keep);
    } else {
        std::unordered_map<std::string_view, std::uint32_t> groups;
        m_file.forEachRecord(
            [&](int r, const char *record) {
                const std::string_view k = keyIn(record, column);
                if (k.empty()) {
                    setGroup(r, kNoGroup);
                    return;
                }
                const auto [it, fresh] = groups.try_emplace(k, std::uint32_t(sizes.size()));
                met(r, it->second, fresh);
            },
            ParadoxReader::Pages::Keep);
    }
    std::vector<std::uint32_t> starts(sizes.size());
    std::uint32_t total = 0;
    for (std::size_t g = 0; g < starts.size(); ++g) {
        starts[g] = total;
        total += sizes[g];
        index->m_groups.emplace(key(int(firstRecords[g]), column), ColumnIndex::Group{total - sizes[g], sizes[g]});
    }
    index->m_records.resize(total);
    for (int r = 0; r < count; ++r) {
        const std::uint32_t g = groupOf(r);
        if (g != kNoGroup)
            index->m_records[starts[g]++] = std::uint32_t(r);
    }
    slot = std::move(index);
    m_estimates[std::size_t(column)] = std::max<std::size_t>(1, slot->distinctCount());
    return *slot;
}

}  // namespace payroll
