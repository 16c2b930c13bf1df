// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/Random.h"

namespace {

std::vector<int> Draw(int n, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Random(n));
    return values;
}

TEST(Random, SameSeedSameSequence)
{
    RandSeed(1234);
    std::vector<int> first = Draw(1000, 20);
    RandSeed(1234);
    EXPECT_EQ(Draw(1000, 20), first);
    RandSeed(1235);
    EXPECT_NE(Draw(1000, 20), first);
}

TEST(Random, StaysInRangeAndReachesBothEnds)
{
    RandSeed(7);
    for (int n : {1, 2, 10, 19}) {
        std::set<int> seen;
        for (int value : Draw(n, 2000)) {
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(n)) << "Random(" << n << ")";
    }
}

TEST(Random, EmptyRangeGivesZero)
{
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
}

TEST(Random, RandomizeGivesDifferentSequences)
{
    Randomize();
    std::vector<int> first = Draw(1 << 30, 4);
    Randomize();
    EXPECT_NE(Draw(1 << 30, 4), first);
}

} // namespace
