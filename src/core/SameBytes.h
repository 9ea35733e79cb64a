#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace core {

// The same few bytes of record after record compared as numbers, for a
// pass that compares them in every record, where a call to memcmp costs
// more than the bytes it compares. Up to sixteen bytes; `readable` bytes
// from the span's start can be read (the rest of the record), and the
// span is compared with memcmp when that is under the sixteen needed.
class SameBytes {
public:
    SameBytes(std::size_t width, std::size_t readable)
        : m_width(width), m_asNumbers(std::endian::native == std::endian::little && width <= 16 && readable >= 16),
          m_low(maskOf(std::min<std::size_t>(width, 8))), m_high(width > 8 ? maskOf(width - 8) : 0)
    {
    }
    bool same(const char *a, const char *b) const
    {
        if (!m_asNumbers)
            return std::memcmp(a, b, m_width) == 0;
        std::uint64_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        std::memcpy(&a0, a, 8);
        std::memcpy(&a1, a + 8, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&b1, b + 8, 8);
        return (((a0 ^ b0) & m_low) | ((a1 ^ b1) & m_high)) == 0;
    }

private:
    static std::uint64_t maskOf(std::size_t bytes)
    {
        return bytes >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1;
    }
    std::size_t m_width;
    bool m_asNumbers;
    std::uint64_t m_low;
    std::uint64_t m_high;
};

}  // namespace core
