#include "core/PackedKeyMap.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Against std::map over keys that collide in the table's low bits, cross
// its growth and include 0, which the table cannot hold in a slot.
TEST(PackedKeyMap, HoldsEveryKeyItWasGivenAcrossGrowthAndTheZeroKey)
{
    core::PackedKeyMap<int> map;
    std::map<std::uint64_t, int> expected;
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t key = std::uint64_t(i % 1700) << 40;  // repeats: the first value stays
        const auto [value, fresh] = map.tryEmplace(key, i);
        const bool expectedFresh = expected.emplace(key, i).second;
        ASSERT_EQ(fresh, expectedFresh) << i;
        ASSERT_EQ(*value, expected[key]) << i;
    }
    EXPECT_EQ(map.size(), expected.size());
    for (const auto &[key, value] : expected) {
        const int *found = map.find(key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(*found, value) << key;
    }
    EXPECT_EQ(map.find(std::uint64_t(1700) << 40), nullptr);
    EXPECT_EQ(map.find(1), nullptr);
    EXPECT_EQ(core::PackedKeyMap<int>().find(0), nullptr);
    EXPECT_EQ(core::PackedKeyMap<int>().find(7), nullptr);
}

}  // namespace
