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

// Wide keys that differ only in their second number, or only in their
// first, are different keys; the all-zero key is held like any other.
TEST(PackedKeyMap, WideKeysDifferInEitherNumber)
{
    core::PackedKeyMap<int, core::WideKey> map;
    int next = 0;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> expected;
    for (std::uint64_t low : {0ULL, 1ULL, 0x3230323400ULL})
        for (std::uint64_t high : {0ULL, 1ULL, 0x46ULL << 24}) {
            EXPECT_TRUE(map.tryEmplace({low, high}, next).second);
            expected[{low, high}] = next++;
        }
    for (const auto &[key, value] : expected) {
        const int *found = map.find({key.first, key.second});
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
        EXPECT_FALSE(map.tryEmplace({key.first, key.second}, -1).second);
    }
    EXPECT_EQ(map.find({2, 0}), nullptr);
    EXPECT_EQ(map.find({0, 2}), nullptr);
    EXPECT_EQ(map.size(), expected.size());
}

}  // namespace
