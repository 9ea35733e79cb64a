#include "payroll/read/RecordFinder.h"
#include "payroll/read/FieldCodec.h"

#include <algorithm>
#include <optional>
#include <span>

namespace payroll {

namespace {

constexpr std::size_t kNoKey = std::size_t(-1);

constexpr std::size_t kMostAnswers = 4096;

// Appends, in their order, the candidates that hold every key but
// `skipped`, comparing the fields' bytes. The most selective keys are
// checked first: they turn most candidates away.
void keepMatching(const ParadoxTable &table, std::span<const std::uint32_t> candidates,
                  const std::vector<int> &keyColumns, const std::vector<std::string> &keys, std::size_t skipped,
                  std::vector<std::uint32_t> &out)
{
    std::vector<std::pair<std::size_t, KeyCheck>> checks;
    for (std::size_t k = 0; k < keyColumns.size(); ++k) {
        if (k != skipped)
            checks.emplace_back(table.estimatedDistinct(keyColumns[k]), KeyCheck(table, keyColumns[k], keys[k]));
    }
    std::stable_sort(checks.begin(), checks.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (std::uint32_t record : candidates) {
        const char *bytes = table.record(int(record));  // found once for all its keys
        bool all = true;
        for (std::size_t c = 0; c < checks.size() && all; ++c)
            all = checks[c].second.heldIn(bytes);
        if (all)
            out.push_back(record);
    }
}

// The one key, other than `skipped`, whose index finds the candidates: the
// most selective column (an index already built wins a tie), so that a
// statement builds one index, not one per key.
std::size_t leadingKey(const ParadoxTable &table, const std::vector<int> &keyColumns, std::size_t skipped)
{
    std::size_t best = kNoKey;
    std::size_t bestDistinct = 0;
    bool bestBuilt = false;
    for (std::size_t k = 0; k < keyColumns.size(); ++k) {
        if (k == skipped)
            continue;
        const std::size_t distinct = table.estimatedDistinct(keyColumns[k]);
        const bool built = table.hasIndex(keyColumns[k]);
        if (best == kNoKey || distinct > bestDistinct || (distinct == bestDistinct && built && !bestBuilt)) {
            best = k;
            bestDistinct = distinct;
            bestBuilt = built;
        }
    }
    return best;
}

// The keys other than the leading one, each after its length, as one
// lookup key; empty when a record's field is empty (it equals nothing).
template <typename KeyOf>
std::string otherKeys(std::size_t count, std::size_t leading, KeyOf keyOf)
{
    std::string joined;
    for (std::size_t k = 0; k < count; ++k) {
        if (k == leading)
            continue;
        const std::string_view key = keyOf(k);
        if (key.empty())
            return {};
        joined.push_back(char(key.size()));
        joined.append(key);
    }
    return joined;
}

void splitGroup(const ParadoxTable &table, std::span<const std::uint32_t> group, const std::vector<int> &keyColumns,
                RecordFinder::GroupMemo &memo)
{
    // A group in file order holds long runs of the same other keys (a
    // month's entries): a run adds to the list it started.
    std::string previous;
    std::vector<std::uint32_t> *list = nullptr;
    for (std::uint32_t record : group) {
        const char *bytes = table.record(int(record));  // found once for all its keys
        std::string joined = otherKeys(keyColumns.size(), memo.leading,
                                       [&](std::size_t k) { return table.keyIn(bytes, keyColumns[k]); });
        if (joined.empty())
            continue;
        if (!list || joined != previous) {
            list = &memo.byOtherKeys[joined];
            previous = std::move(joined);
        }
        list->push_back(record);
    }
    memo.split = true;
}

// The group split by the other keys packed into numbers.
void splitPacked(const ParadoxTable &table, std::span<const std::uint32_t> group, RecordFinder::GroupMemo &memo)
{
    for (std::uint32_t record : group) {
        const std::optional<core::WideKey> packed = memo.packing.ofRecord(table.record(int(record)));
        if (!packed)
            continue;
        const auto [list, fresh] = memo.packedGroup.tryEmplace(*packed, std::uint32_t(memo.packedLists.size()));
        if (fresh)
            memo.packedLists.emplace_back();
        memo.packedLists[*list].push_back(record);
    }
    memo.packed = true;
}

// The records holding a key in a column, in file order: by the column's
// index, or for a large table's first key on the column from the records
// kept for it (see ParadoxTable::keepRecordsHolding).
std::span<const std::uint32_t> recordsHolding(const ParadoxTable &table, int column, const std::string &key)
{
    if (table.hasIndex(column) || table.recordCount() <= RecordFinder::kSmallTable)
        return table.index(column).find(key);
    if (table.keepsRecordsOf(column)) {
        if (const std::vector<std::uint32_t> *kept = table.keptRecords(column, key))
            return *kept;
        table.dropKeptRecords();  // another key on the column: the index pays from here on
        return table.index(column).find(key);
    }
    table.keepRecordsHolding(column, {key});
    return *table.keptRecords(column, key);
}

// The records holding every key, in file order: the leading key's group
// checked against the other keys, or looked up in the memo's split of it.
void findRecords(const std::shared_ptr<const ParadoxTable> &shared, RecordFinder::GroupMemos &memos,
                 const std::vector<int> &keyColumns, const std::vector<std::string> &keys,
                 std::vector<std::uint32_t> &out)
{
    const ParadoxTable &table = *shared;
    const std::size_t best = leadingKey(table, keyColumns, kNoKey);
    const auto group = recordsHolding(table, keyColumns[best], keys[best]);
    if (keyColumns.size() == 1) {
        out.assign(group.begin(), group.end());
        return;
    }
    const auto held = std::find_if(memos.kept.begin(), memos.kept.end(), [&](const RecordFinder::GroupMemo &m) {
        return m.holds(table, keyColumns, best, keys[best]);
    });
    RecordFinder::GroupMemo *memo = held == memos.kept.end() ? nullptr : &*held;
    if (!memo) {
        // The oldest memo makes room.
        memo = &memos.kept[memos.next++ % memos.kept.size()];
        *memo = RecordFinder::GroupMemo{};
        memo->table = shared;
        memo->columns = keyColumns;
        memo->leading = best;
        memo->leadingKey = keys[best];
        memo->packing = RecordFinder::KeyPacking(table, keyColumns, best);
        // Packed, the split costs about a pass over the group: made at
        // once. Otherwise a first filter is a pass, and a second one splits.
        if (!memo->packing.fits()) {
            keepMatching(table, group, keyColumns, keys, best, out);
            return;
        }
    }
    if (memo->packing.fits()) {
        if (!memo->packed)
            splitPacked(table, group, *memo);
        if (const std::optional<core::WideKey> wanted = memo->packing.ofKeys(keys)) {
            if (const std::uint32_t *list = memo->packedGroup.find(*wanted))
                out.assign(memo->packedLists[*list].begin(), memo->packedLists[*list].end());
        }
        return;
    }
    if (!memo->split)
        splitGroup(table, group, keyColumns, *memo);
    const std::string wanted = otherKeys(keyColumns.size(), best,
                                         [&](std::size_t k) { return std::string_view(keys[k]); });
    if (const auto it = memo->byOtherKeys.find(wanted); it != memo->byOtherKeys.end())
        out.assign(it->second.begin(), it->second.end());
}

}  // namespace

RecordFinder::KeyPacking::KeyPacking(const ParadoxTable &table, const std::vector<int> &keyColumns, std::size_t leading)
{
    const int recordSize = table.file().header().recordSize;
    int bytes = 0;
    bool narrow = true;
    for (std::size_t k = 0; k < keyColumns.size(); ++k) {
        if (k == leading)
            continue;
        const ColumnLayout &c = table.columns()[std::size_t(keyColumns[k])];
        m_fields.push_back({k, c.offset, c.bytes, c.info.kind == FieldKind::Alpha, std::size_t(recordSize - c.offset)});
        bytes += c.bytes;
        narrow = narrow && c.bytes <= 8;
    }
    m_fits = narrow && bytes <= 16;
}

std::optional<core::WideKey> RecordFinder::KeyPacking::ofRecord(const char *record) const
{
    core::WideKey key;
    int at = 0;
    for (const Field &f : m_fields) {
        const char *bytes = record + f.offset;
        const std::uint64_t value = core::packedKey(bytes, f.width, f.text, f.readable);
        if (value == 0)
            return std::nullopt;
        place(value, at, key);
        at += f.width;
    }
    return key;
}

std::optional<core::WideKey> RecordFinder::KeyPacking::ofKeys(const std::vector<std::string> &keys) const
{
    core::WideKey packed;
    int at = 0;
    for (const Field &f : m_fields) {
        const std::string &key = keys[f.key];
        const bool held = f.text
            ? !key.empty() && key.size() <= std::size_t(f.width) && key.find('\0') == std::string::npos
            : key.size() == std::size_t(f.width);
        if (!held)
            return std::nullopt;  // no field holds it
        place(core::packedKey(key.data(), int(key.size()), f.text, key.size()), at, packed);
        at += f.width;
    }
    return packed;
}

void RecordFinder::KeyPacking::place(std::uint64_t value, int at, core::WideKey &key)
{
    // Byte `at` of sixteen, lowest first: in the first number, the second,
    // or across both.
    if (at >= 8) {
        key.high |= value << (8 * (at - 8));
    } else {
        key.low |= value << (8 * at);
        if (at > 0)
            key.high |= value >> (8 * (8 - at));
    }
}

void RecordFinder::find(const std::shared_ptr<const ParadoxTable> &table, const std::vector<int> &keyColumns,
                        const std::vector<std::string> &keys, std::vector<std::uint32_t> &out)
{
    out.clear();
    if (table->recordCount() > kSmallTable) {
        findRecords(table, m_groups, keyColumns, keys, out);
        return;
    }
    if (m_answers.table.lock() != table) {
        m_answers.answers.clear();
        m_answers.table = table;
    }
    std::string whole;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        whole.append(reinterpret_cast<const char *>(&keyColumns[k]), sizeof(int));
        whole.push_back(char(keys[k].size()));
        whole.append(keys[k]);
    }
    if (const auto it = m_answers.answers.find(whole); it != m_answers.answers.end()) {
        out = it->second;
        return;
    }
    findRecords(table, m_groups, keyColumns, keys, out);
    if (m_answers.answers.size() < kMostAnswers)
        m_answers.answers.emplace(std::move(whole), out);
}

}  // namespace payroll
