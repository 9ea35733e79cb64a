#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>

namespace core {

// Where a name lies in a fixed list of fields, remembered per asked text.
// Reports ask for the same few fields row after row, mostly with the same
// literals: a text asked before (the very same characters in memory, held
// here so that they cannot change) is answered without hashing it.
class NameCache {
public:
    // The position of `name`: remembered, or found by `slowFind` once.
    template <typename SlowFind>
    int find(const QString &name, SlowFind slowFind) const
    {
        Entry &entry = m_recent[slotOf(name)];
        if (entry.name.constData() == name.constData() && entry.name.size() == name.size() && !name.isNull())
            return entry.position;
        int position = -1;
        if (const auto it = m_byName.constFind(name); it != m_byName.constEnd()) {
            position = *it;
        } else {
            position = slowFind(name);
            m_byName.insert(name, position);
        }
        entry = Entry{name, position};
        return position;
    }

    void clear()
    {
        m_recent = {};
        m_byName.clear();
    }

private:
    struct Entry {
        QString name;
        int position = -1;
    };
    static std::size_t slotOf(const QString &name)
    {
        return (reinterpret_cast<std::uintptr_t>(name.constData()) >> 4) % kSlots;
    }
    static constexpr std::size_t kSlots = 32;
    mutable std::array<Entry, kSlots> m_recent;
    mutable QHash<QString, int> m_byName;
};

}  // namespace core
