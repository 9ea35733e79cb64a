#pragma once

// Internal to the payroll layer: the records of a table that hold a
// filter's keys (equalities, each as the field's bytes), in file order.
// A statement's filters come back to the same table again and again (a
// report's months, a join's inner table once per outer row), so the finder
// remembers what makes the next filter cheap.

#include "payroll/read/ParadoxTable.h"

#include "core/PackedKeyMap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace payroll {

class RecordFinder {
public:
    // A small table (pay items, their codes) is filtered once for every row
    // of a join: its answers are kept by the whole key. A larger one keeps
    // the records of its first key (ParadoxTable::keepRecordsHolding).
    static constexpr int kSmallTable = 8192;

    // Sets `out` to the records holding every key (`keys[k]` in column
    // `keyColumns[k]`), in file order.
    void find(const std::shared_ptr<const ParadoxTable> &table, const std::vector<int> &keyColumns,
              const std::vector<std::string> &keys, std::vector<std::uint32_t> &out);

    // What the finder remembers, for its helpers.
    //
    // A table is often filtered many times over with the same leading key and
    // the other keys changing: a report reads an employee's entries month
    // after month, a join filters its inner table once per outer row. From the
    // second such filter on, the leading key's group is split by the other
    // keys' bytes, so that each filter is one lookup instead of a pass over
    // the group.
    //
    // The other keys of a filter as two numbers, where each of their fields
    // takes at most eight bytes and all of them sixteen (a month, a payroll
    // kind, a pay item): each field's bytes up to a text's end, zero-filled
    // to the field's width, one field after the other. Equal numbers, equal
    // keys; none when a key is empty (it equals nothing).
    class KeyPacking {
    public:
        KeyPacking() = default;
        KeyPacking(const ParadoxTable &table, const std::vector<int> &keyColumns, std::size_t leading);
        bool fits() const { return m_fits; }
        std::optional<core::WideKey> ofRecord(const char *record) const;
        // The keys as a filter gives them (the fields' stored bytes).
        std::optional<core::WideKey> ofKeys(const std::vector<std::string> &keys) const;

    private:
        // A field's value (its width in bytes, lowest first) from byte `at` on.
        static void place(std::uint64_t value, int at, core::WideKey &key);
        struct Field {
            std::size_t key;  // its place among the filter's keys
            int offset;
            int width;
            bool text;
            std::size_t readable;  // bytes from its start to the record's end
        };
        std::vector<Field> m_fields;
        bool m_fits = false;
    };

    struct GroupMemo {
        std::weak_ptr<const ParadoxTable> table;
        std::vector<int> columns;  // the filter's key columns, in its order
        std::size_t leading = std::size_t(-1);
        std::string leadingKey;
        bool split = false;
        std::unordered_map<std::string, std::vector<std::uint32_t>> byOtherKeys;
        // The same split with the other keys packed, where they fit.
        KeyPacking packing;
        bool packed = false;
        core::PackedKeyMap<std::uint32_t, core::WideKey> packedGroup;  // packed other keys -> their list
        std::vector<std::vector<std::uint32_t>> packedLists;

        bool holds(const ParadoxTable &current, const std::vector<int> &keyColumns, std::size_t lead,
                   const std::string &leadKey) const
        {
            return leading == lead && leadingKey == leadKey && columns == keyColumns && table.lock().get() == &current;
        }
    };

    // A case's statements come in a few shapes (months by employee, one
    // month's entries by kind...), taking turns: each shape keeps its memo.
    struct GroupMemos {
        std::array<GroupMemo, 4> kept;
        std::size_t next = 0;
    };

    // A small table (pay items, their codes) is filtered once for every row
    // of a join: its answers are kept by the whole key.
    struct AnswerMemo {
        std::weak_ptr<const ParadoxTable> table;
        std::unordered_map<std::string, std::vector<std::uint32_t>> answers;
    };

private:
    GroupMemos m_groups;
    AnswerMemo m_answers;
};

}  // namespace payroll
