/*
 * Checks the shared random source and the ParticleCloud draws built on it. Sequence tests seed it
 * directly; edge tests use forced::nextIs, which sets a seed whose next step yields a chosen
 * value. The state moves on with each draw, so a forced value serves one draw and is set again
 * before the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "tests/core/forced_draws.h"

namespace {

std::vector<int> draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(randomNext());
    return out;
}

TEST(RandomSource, ClassicSequenceFromTheStartState) {
    // The first step by hand: 1 * 214013 + 2531011 = 2745024, and shifted right by 16 bits that is
    // 41.
    randomSeed(1);
    EXPECT_EQ(draws(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(RandomSource, SameSeedSameSequenceAndValuesStayIn15Bits) {
    randomSeed(0xDEADBEEFu);
    const std::vector<int> first = draws(1000);
    randomSeed(0xDEADBEEFu);
    EXPECT_EQ(draws(1000), first);
    for (int v : first) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, randomMax);
    }
}

TEST(RandomSource, ForcedSeedGivesTheChosenValue) {
    for (int r : {0, 1, 16383, 32766, 32767}) {
        forced::nextIs(r);
        EXPECT_EQ(randomNext(), r);
    }
}

// The cloud's draws read and write no member, so one cloud serves every case.
class Draws : public ::testing::Test {
protected:
    ParticleCloud cloud;
};

// The results fit r / 32767 * n + 1 rounded down. With n = 10 the top value 32767 gives 11, one
// past n, and 32766 gives 10; with n = -1, r = 1 gives 0.99997, hence 0.
TEST_F(Draws, RandomIntegerAtTheEdgesOfTheSequence) {
    struct Case {
        int n;
        int r;
        int expected;
    };
    const Case cases[] = {
        {10, 0, 1},     {10, 32766, 10}, {10, 32767, 11}, {6, 32767, 7}, {6, 0, 1},
        {0, 0, 1},      {0, 32767, 1},   {0, 12345, 1},   {-1, 0, 1},    {-1, 1, 0},
        {-1, 32767, 0}, {1, 32766, 1},   {1, 32767, 2},
    };
    for (const Case& c : cases) {
        forced::nextIs(c.r);
        EXPECT_EQ(cloud.randomInteger(c.n), c.expected) << "n=" << c.n << " r=" << c.r;
    }
}

TEST_F(Draws, RandomIntegerIsEvenOverTheWholeSequence) {
    for (int n : {6, 8, 10}) {
        std::map<int, int> counts;
        for (int r = 0; r <= randomMax; ++r) {
            forced::nextIs(r);
            ++counts[cloud.randomInteger(n)];
        }
        // Comes before the lookups, since counts[...] adds a missing key.
        ASSERT_EQ(counts.size(), static_cast<std::size_t>(n + 1)) << n;
        EXPECT_EQ(counts[n + 1], 1) << n;
        // Of the 32768 values one gives n + 1; for n = 6 the other 32767 split into groups of 5461
        // or 5462.
        const int even = 32767 / n;
        for (int v = 1; v <= n; ++v) {
            EXPECT_GE(counts[v], even) << n << ":" << v;
            EXPECT_LE(counts[v], even + 1) << n << ":" << v;
        }
    }
}

TEST_F(Draws, UniformAndSpreadEnds) {
    forced::nextIs(0);
    EXPECT_EQ(cloud.randomUniform(60.0f), 0.0f);
    forced::nextIs(32767);
    EXPECT_EQ(cloud.randomUniform(60.0f), 60.0f);
    forced::nextIs(0);
    EXPECT_EQ(cloud.randomSpread(20.0f), -10.0f);
    forced::nextIs(32767);
    EXPECT_EQ(cloud.randomSpread(20.0f), 10.0f);
    forced::nextIs(32767);
    EXPECT_EQ(cloud.randomSpread(0.1f), 0.05f);
}

TEST_F(Draws, QuotientIsSinglePrecision) {
    // Values where single and double precision round apart.
    forced::nextIs(35);
    EXPECT_EQ(cloud.randomUniform(60.0f), 0.0640888661f);
    // The exact result is about -2.48046815, almost midway between two floats, so the precision of
    // the quotient decides which one comes out.
    forced::nextIs(128);
    EXPECT_EQ(cloud.randomSpread(5.0f), -2.48046827f);
}

TEST_F(Draws, EveryDrawConsumesExactlyOneValue) {
    randomSeed(99);
    const std::vector<int> raw = draws(4);
    randomSeed(99);
    // A zero argument must not skip the draw, or later values of a seeded run would shift.
    cloud.randomUniform(0.0f);
    cloud.randomSpread(0.0f);
    cloud.randomInteger(0);
    EXPECT_EQ(randomNext(), raw[3]);
}

TEST_F(Draws, ZeroArgumentsGiveZero) {
    for (int r : {0, 20000, 32767}) {
        forced::nextIs(r);
        EXPECT_EQ(cloud.randomUniform(0.0f), 0.0f);
        forced::nextIs(r);
        EXPECT_EQ(cloud.randomSpread(0.0f), 0.0f);
    }
}

}  // namespace
