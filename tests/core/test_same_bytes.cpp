#include "core/SameBytes.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// For every width up to the sixteen compared as numbers and past them, and
// for records too short to read sixteen bytes: a difference inside the span
// is seen wherever it lies, one just after the span never counts.
TEST(SameBytes, SeesEveryByteOfTheSpanAndNoneAfterIt)
{
    for (std::size_t width = 1; width <= 20; ++width) {
        for (const std::size_t readable : {width, std::size_t(16), std::size_t(24)}) {
            if (readable < width)
                continue;
            const core::SameBytes same(width, readable);
            char a[32];
            char b[32];
            std::memset(a, 'x', sizeof a);
            std::memset(b, 'x', sizeof b);
            EXPECT_TRUE(same.same(a, b)) << width;
            for (std::size_t at = 0; at < width; ++at) {
                b[at] = 'y';
                EXPECT_FALSE(same.same(a, b)) << width << " " << at;
                b[at] = 'x';
            }
            b[width] = 'y';  // past the span: not compared
            EXPECT_TRUE(same.same(a, b)) << width;
        }
    }
}

}  // namespace
