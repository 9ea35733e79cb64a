#include "payroll/read/ParadoxTable.h"

#include "payroll/read/FieldCodec.h"

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <limits>

namespace payroll {

std::span<const std::uint32_t> ColumnIndex::find(std::string_view key) const
{
    const auto it = m_groups.find(key);
    if (it == m_groups.end())
        return {};
    return {m_records.data() + it->second.start, it->second.count};
}

std::optional<ColumnIndex::Membership> ColumnIndex::membership(std::string_view key) const
{
    const bool wide = !m_wideGroupOf.empty();
    if (!wide && m_narrowGroupOf.empty())
        return std::nullopt;
    Membership m;
    m.m_index = this;
    m.m_wide = wide;
    const auto it = m_groups.find(key);
    // No record is in the group numbered past the last one.
    m.m_group = it == m_groups.end() ? std::uint16_t(wide ? 0xFFFF : 0xFF) : std::uint16_t(it->second.id);
    return m;
}

std::shared_ptr<ParadoxTable> ParadoxTable::load(const QString &path, const QString &tableName, const QString &folder)
{
    std::shared_ptr<ParadoxTable> table(new ParadoxTable(ParadoxReader::read(path), tableName, folder));
    table->m_indexes.resize(table->columns().size());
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

std::string_view ParadoxTable::key(int recordNumber, int column) const
{
    const ColumnLayout &c = columns()[std::size_t(column)];
    const char *bytes = fieldBytes(recordNumber, column);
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
            auto [it, inserted] = built[m]->m_groups.try_emplace(
                k, ColumnIndex::Group{std::uint32_t(groupSizes[m].size()), 0});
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
            group.id = id;
            group.start = starts[id];
            group.count = groupSizes[m][id];
        }
        // Group numbers 0xFF and 0xFFFF are left free: no group, an empty field.
        const std::size_t groups = groupSizes[m].size();
        if (groups < 0xFF) {
            index.m_narrowGroupOf.resize(std::size_t(count));
            for (int r = 0; r < count; ++r) {
                const std::uint32_t g = groupOf[m][std::size_t(r)];
                index.m_narrowGroupOf[std::size_t(r)] = std::uint8_t(g == kNoGroup ? 0xFF : g);
            }
        } else if (groups < 0xFFFF) {
            index.m_wideGroupOf.resize(std::size_t(count));
            for (int r = 0; r < count; ++r) {
                const std::uint32_t g = groupOf[m][std::size_t(r)];
                index.m_wideGroupOf[std::size_t(r)] = std::uint16_t(g == kNoGroup ? 0xFFFF : g);
            }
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
