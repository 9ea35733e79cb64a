#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace core {

// A key of up to sixteen bytes as two numbers (a few short fields packed).
struct WideKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const WideKey &) const = default;
};

// A field of at most eight bytes as one number: its bytes up to its end
// (a text's first zero byte), the first the lowest. Zero is an empty field,
// and two fields hold the same key exactly when their numbers are equal.
// `readable` bytes from `bytes` on may be read (the rest of the record, or
// of the file): with eight, they are read at once. Inline: it runs once per
// record of a pass.
inline std::uint64_t packedKey(const char *bytes, int width, bool text, std::size_t readable)
{
    std::uint64_t packed = 0;
    if (std::endian::native != std::endian::little || readable < 8) {
        for (int i = 0; i < width; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (text && byte == 0)
                break;
            packed |= std::uint64_t(byte) << (8 * i);
        }
        return packed;
    }
    std::memcpy(&packed, bytes, sizeof packed);
    if (width < 8)
        packed &= (std::uint64_t(1) << (8 * width)) - 1;
    if (text) {
        // The lowest zero byte ends the text (the usual test marks it exactly).
        const std::uint64_t zeros = (packed - 0x0101010101010101ULL) & ~packed & 0x8080808080808080ULL;
        if (zeros != 0) {
            const int length = std::countr_zero(zeros) / 8;
            packed = length == 0 ? 0 : packed & ((std::uint64_t(1) << (8 * length)) - 1);
        }
    }
    return packed;
}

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
