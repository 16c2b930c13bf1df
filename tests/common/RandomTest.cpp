// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/Random.h"

namespace {

std::vector<int> Draw(int n, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Random(n));
    return values;
}

// The first numbers of PCG32 seeded with state 42 and stream 54, as its
// authors publish them with their reference implementation.
TEST(Random, GivesThePublishedSequence)
{
    TRandomGenerator g;
    g.Seed(42, 54);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e,
                                 0xbfc6a3ad, 0x812fff6d, 0xe61f305a, 0xf9384b90, 0x32db86fe, 0x1dc035f9};
    for (uint32_t value : expected) EXPECT_EQ(g.Next(), value);
    EXPECT_EQ(g.State().Draws, 12u);
}

// Below(n) from those numbers, worked out by hand: a number at or above
// 2^32 mod n gives itself mod n, one below it is drawn again.
TEST(Random, MapsNumbersOntoTheRange)
{
    struct Case {
        int n;
        std::vector<int> values;
        uint64_t draws;
    };
    const Case cases[] = {
        // 2^32 mod 10 = 6: 0xa15c02b7 = 2707161783 gives 3, and so on.
        {10, {3, 7, 4, 5, 5, 6}, 6},
        {1, {0, 0, 0}, 3},
        // 2^32 mod 1431655766 = 1431655764: the 11th and 12th numbers
        // (853247742, 499135993) are drawn again; the 13th, 3984091174, gives 1120779642.
        {1431655766,
         {1275506017, 636657331, 259164292, 779984189, 351915423, 558020034, 354154753, 735750679, 997492142,
          1317904612, 1120779642},
         13},
    };
    for (const Case& c : cases) {
        TRandomGenerator g;
        g.Seed(42, 54);
        std::vector<int> got;
        for (size_t i = 0; i < c.values.size(); ++i) got.push_back(g.Below(c.n));
        EXPECT_EQ(got, c.values) << "n = " << c.n;
        EXPECT_EQ(g.State().Draws, c.draws) << "n = " << c.n;
    }
}

// The rejection bound itself: a number just below 2^32 mod n is drawn again,
// the bound itself is taken. The generator is put in a state whose next
// number is the one wanted: with the top five bits 0 (no rotation) and the
// number r below 2^18, the state r * 2^27 gives r (worked out by hand from the
// output step: the state XOR itself shifted right by 18, shifted right by 27).
TEST(Random, RejectsBelowTheBoundAndTakesTheBound)
{
    struct Case {
        int n;
        uint64_t state;
        uint32_t next; // the number drawn first
        bool taken;
    } cases[] = {
        {3, 0x0, 0, false}, // 2^32 mod 3 = 1
        {3, 0x8000000, 1, true},
        {10, 0x28000000, 5, false}, // 2^32 mod 10 = 6
        {10, 0x30000000, 6, true},
        {1000, 0x938000000, 295, false}, // 2^32 mod 1000 = 296
        {1000, 0x940000000, 296, true},
        {int(0x7FFFFFFF), 0x8000000, 1, false}, // 2^32 mod (2^31 - 1) = 2
        {int(0x7FFFFFFF), 0x10000000, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + ", first number " + std::to_string(c.next));
        TRandomGenerator g;
        g.SetState({c.state, 1, 0});
        TRandomGenerator first = g;
        ASSERT_EQ(first.Next(), c.next) << "the state does not give the number wanted";
        const int got = g.Below(c.n);
        if (c.taken) {
            EXPECT_EQ(got, int(c.next % uint32_t(c.n)));
            EXPECT_EQ(g.State().Draws, 1u);
        } else {
            EXPECT_GE(g.State().Draws, 2u) << "taken: " << got;
        }
    }
}

TEST(Random, EmptyRangeGivesZeroWithoutADraw)
{
    TRandomGenerator g;
    g.Seed(1, 1);
    EXPECT_EQ(g.Below(0), 0);
    EXPECT_EQ(g.Below(-3), 0);
    EXPECT_EQ(g.State().Draws, 0u);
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

TEST(Random, SpreadsEvenlyOverTheRange)
{
    // 60000 draws of each small range: every value within five standard
    // deviations of its share (a fixed seed, so no test ever flickers).
    RandSeed(7);
    for (int n : {2, 3, 5, 10, 19}) {
        std::vector<int> counts(size_t(n), 0);
        const int total = 60000;
        for (int value : Draw(n, total)) {
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            ++counts[size_t(value)];
        }
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(counts[size_t(k)], total / n, 5 * std::sqrt(total / n)) << "value " << k << " of " << n;
    }
}

TEST(Random, StateTakenAndPutBackRepeatsTheSequence)
{
    RandSeed(99);
    Draw(640, 37);
    const RandomState saved = GameGenerator().State();
    EXPECT_EQ(saved.Draws, 37u);
    const std::vector<int> next = Draw(640, 50);
    GameGenerator().SetState(saved);
    EXPECT_EQ(Draw(640, 50), next);
}

TEST(Random, SoundsDrawFromTheirOwnGenerator)
{
    RandSeed(5);
    const std::vector<int> game = Draw(1000, 10);
    RandSeed(5);
    for (int i = 0; i < 25; ++i) SoundRandom(3);
    EXPECT_EQ(Draw(1000, 10), game);
    EXPECT_EQ(SoundGenerator().State().Draws, 25u);
}

TEST(Random, RandomizeGivesDifferentSequences)
{
    Randomize();
    std::vector<int> first = Draw(1 << 30, 4);
    Randomize();
    EXPECT_NE(Draw(1 << 30, 4), first);
}

} // namespace
