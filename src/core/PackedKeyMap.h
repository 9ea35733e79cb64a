#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace core {

// A key of up to sixteen bytes as two numbers (a few short fields packed).
struct WideKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const WideKey &) const = default;
};

// Small values by 64-bit key (a short text packed into a number, the bits
// of a double) or by WideKey, for look-ups run once per record of a large
// table: one open table with linear probing and a power-of-two size. A
// node per key and a division per look-up (std::unordered_map) cost more
// there than the work they serve.
template <typename Value, typename Key = std::uint64_t>
class PackedKeyMap {
public:
    // The value of `key`, set to `init` when the key is new (second: true).
    std::pair<Value *, bool> tryEmplace(const Key &key, const Value &init)
    {
        if (key == kFree) {
            const bool fresh = !m_freeKeyHeld;
            if (fresh) {
                m_freeKeyHeld = true;
                m_freeKeyValue = init;
                ++m_count;
            }
            return {&m_freeKeyValue, fresh};
        }
        if ((m_count + 1) * 2 > m_keys.size())
            grow();
        const std::size_t slot = slotFor(key);
        const bool fresh = m_keys[slot] == kFree;
        if (fresh) {
            m_keys[slot] = key;
            m_values[slot] = init;
            ++m_count;
        }
        return {&m_values[slot], fresh};
    }

    // The value of a key met before; nullptr for another.
    const Value *find(const Key &key) const
    {
        if (key == kFree)
            return m_freeKeyHeld ? &m_freeKeyValue : nullptr;
        if (m_keys.empty())
            return nullptr;
        const std::size_t slot = slotFor(key);
        return m_keys[slot] == kFree ? nullptr : &m_values[slot];
    }

    std::size_t size() const { return m_count; }

private:
    static constexpr Key kFree{};  // its value, when held, lies outside the table

    static std::uint64_t mixed(std::uint64_t key) { return key; }
    static std::uint64_t mixed(const WideKey &key) { return key.low ^ std::rotl(key.high * 0xC2B2AE3D27D4EB4FULL, 31); }

    // The key's slot, or the free one where it would go.
    std::size_t slotFor(const Key &key) const
    {
        std::size_t slot = std::size_t((mixed(key) * 0x9E3779B97F4A7C15ULL) >> m_shift);
        while (m_keys[slot] != kFree && m_keys[slot] != key)
            slot = (slot + 1) & (m_keys.size() - 1);
        return slot;
    }

    void grow()
    {
        std::vector<Key> keys = std::move(m_keys);
        std::vector<Value> values = std::move(m_values);
        const std::size_t capacity = keys.empty() ? 64 : keys.size() * 2;
        m_shift = 64 - std::countr_zero(capacity);
        m_keys.assign(capacity, kFree);
        m_values.assign(capacity, Value{});
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == kFree)
                continue;
            const std::size_t slot = slotFor(keys[i]);
            m_keys[slot] = keys[i];
            m_values[slot] = std::move(values[i]);
        }
    }

    std::vector<Key> m_keys;
    std::vector<Value> m_values;
    std::size_t m_count = 0;
    int m_shift = 64;
    bool m_freeKeyHeld = false;
    Value m_freeKeyValue{};
};

}  // namespace core
