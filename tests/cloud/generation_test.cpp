/*
 * Checks how a particle cloud is divided and filled by replaying the random stream it was built
 * from. A test picks or searches for a seed, and some read the raw draws of that seed and work out
 * the expected values from them. This ties the tests to the number and order of draws, so one draw
 * more or less shifts everything after it. Particles lie in one array, arms first, then bands,
 * then halo, and the counts in the layout mark the borders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"

namespace {

// The first four draws of a generation decide the layout: arm count, band
// count, arm tenths and band tenths. Finds a seed that gives the wanted ones.
std::uint32_t seedForLayout(int arms, int bands, int armTenths, int bandTenths) {
    // Maps a draw to 1 through n. The top draw, 32767, gives n + 1, which is why arms can reach 8
    // and bands 13. For n = 0 the result is 1 whatever the draw.
    auto integer = [](int n) { return int(float(randomNext()) / 32767.0f * float(n) + 1.0f); };
    // Has no end but a match, so the wanted layout must be one that some seed can give. With 10
    // arm tenths, for instance, only 1 band tenth is possible.
    for (std::uint32_t seed = 0;; ++seed) {
        randomSeed(seed);
        if (integer(6) + 1 != arms) continue;
        if (integer(8) + 4 != bands) continue;
        if (integer(10) != armTenths) continue;
        if (integer(10 - armTenths) == bandTenths) return seed;
    }
}

// Leaves the generator n draws further on, so callers must seed it again before generating.
std::vector<int> rawDraws(std::uint32_t seed, int n) {
    randomSeed(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(randomNext());
    return out;
}

bool isWhite(const Colour& c) { return c.red == 1.0f && c.green == 1.0f && c.blue == 1.0f; }

class Generation : public ::testing::Test {
protected:
    ParticleCloud cloud;
    // Seeds before each run, so the result doesn't depend on draws made earlier in the test.
    void generate(std::uint32_t seed, int capacity = 2000, float radius = 50.0f) {
        randomSeed(seed);
        cloud.generate(radius, 0.005f, 0.005f, capacity);
    }
};

// A tenth of 2000 is 200. Three tenths over 4 arms give 150, plus 1 each, so 604. Four tenths over
// 8 bands give 100 each, so 800. The halo asks for the remaining three tenths, 600, but 2000 - 604
// - 800 leaves room for 596.
TEST_F(Generation, WorkedSharesForFourArmsEightBands) {
    const std::uint32_t seed = seedForLayout(4, 8, 3, 4);
    generate(seed);
    const CloudLayout& l = cloud.layout;
    EXPECT_EQ(l.armCount, 4);
    EXPECT_EQ(l.bandCount, 8);
    EXPECT_EQ(l.haloTenths, 3);
    EXPECT_EQ(l.armParticles, 604);  // 4 arms of 150 + 1
    EXPECT_EQ(l.bandParticles, 800);
    EXPECT_EQ(l.haloParticles, 596);  // 600 asked, the array is full first
    EXPECT_EQ(cloud.particleCount, 2000);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cloud.bandSlots[i].quota, 100);
        // Bands split the radius evenly: 50 / 8 = 6.25, so band 3 starts at 18.75.
        EXPECT_FLOAT_EQ(cloud.bandSlots[i].innerRadius, 6.25f * float(i));
        EXPECT_FLOAT_EQ(cloud.bandSlots[i].radialSpan, 6.25f);
    }
    for (int i = 8; i < ParticleCloud::bandSlotCount; ++i) {
        EXPECT_EQ(cloud.bandSlots[i].radialSpan, 0.0f);
        EXPECT_EQ(cloud.bandSlots[i].innerRadius, 0.0f);
    }
}

// Counted draws: 4 for the layout, 3 for the arm description, 6 for each arm
// particle (4 for its place, 2 for its colour), 3 for each band's colour and
// spin, 3 for each band and halo particle, and 3 for the halo particle that
// found the array full.
TEST_F(Generation, ConsumesExactlyTheDrawsOfItsParticles) {
    const std::uint32_t seed = seedForLayout(4, 8, 3, 4);
    const int expected = 4 + 3 + 604 * 6 + 8 * 3 + 800 * 3 + 597 * 3;
    // The sum is 7846 draws. One more is read because raw[7846] is the draw that must come next
    // once generation has finished.
    const std::vector<int> raw = rawDraws(seed, expected + 1);
    generate(seed);
    EXPECT_EQ(randomNext(), raw[expected]);
}

TEST_F(Generation, FirstArmParticleFollowsTheDrawOrder) {
    const std::uint32_t seed = 7;
    // Draws 0 to 3 set the layout, 4 to 6 describe the arms, 7 to 10 place the first particle and
    // 11 and 12 colour it.
    const std::vector<int> d = rawDraws(seed, 13);
    auto unit = [](int r) { return float(r) / 32767.0f; };
    // d[4], d[5]: the unused z draws; d[6] the sweep.
    const float sweep = 30.0f + unit(d[6]) * 60.0f;
    const float t = unit(d[7]) * sweep;
    const float angle = t + 0.0f + (unit(d[8]) * 10.0f - 5.0f);
    // The radius grows evenly along the arm, from 0 at its start to 50 at the full sweep, before a
    // jitter of up to 10 either way.
    const float radius = 50.0f / sweep * t + (unit(d[9]) * 20.0f - 10.0f);
    const float elevation = unit(d[10]) * 3.0f - 1.5f;
    const int k = int(unit(d[11]) * 10.0f + 1.0f);

    generate(seed);
    const Particle& p = cloud.particles[0];
    // The comparison is exact, so the expressions above must keep the same order of float
    // operations as the generator.
    EXPECT_EQ(p.orbit.x, radius);
    EXPECT_EQ(p.orbit.y, angle);
    EXPECT_EQ(p.orbit.z, elevation);
    EXPECT_EQ(p.colour.alpha, 0.4f + (unit(d[12]) * 0.1f - 0.05f));
    if (k > 6) {
        EXPECT_TRUE(isWhite(p.colour)) << k;
    }
    EXPECT_EQ(p.driftRate, 0.005f);
    EXPECT_EQ(p.spinScale, 40.0f * 0.005f);
}

TEST_F(Generation, PopulationsStayInTheirRanges) {
    for (std::uint32_t seed : {1u, 7u, 42u, 1000u, 123456u, 0xFFFFFFFFu}) {
        generate(seed, 2000, 60.0f);
        const CloudLayout& l = cloud.layout;
        SCOPED_TRACE(seed);
        ASSERT_GE(l.armCount, 2);
        ASSERT_LE(l.armCount, 8);
        ASSERT_GE(l.bandCount, 5);
        ASSERT_LE(l.bandCount, 13);
        // Rounding can leave the array short. Arms round up and gain at least 1, while 13 bands
        // can lose up to 12, so the least is 2000 + 1 - 12 = 1989.
        ASSERT_GE(cloud.particleCount, 1989);
        ASSERT_LE(cloud.particleCount, 2000);
        const float width = 60.0f / float(l.bandCount);
        for (int i = 0; i < cloud.particleCount; ++i) {
            const Particle& p = cloud.particles[i];
            if (i < l.armParticles) {
                ASSERT_LE(std::fabs(p.orbit.z), 1.5f) << i;
                // Jitter is added after the radius is worked out, so an arm particle may have a
                // negative radius or lie up to 10 beyond the rim at 60.
                ASSERT_GE(p.orbit.x, -10.0f) << i;
                ASSERT_LE(p.orbit.x, 70.0f) << i;
                ASSERT_EQ(p.spinScale, 40.0f * 0.005f) << i;
            } else if (i < l.armParticles + l.bandParticles) {
                // Bands are stored one after another with equal quotas, so dividing gives the
                // band. With a quota of 100, particle 250 after the arms is in band 2.
                const int band = (i - l.armParticles) / cloud.bandSlots[0].quota;
                const BandSlot& slot = cloud.bandSlots[band];
                ASSERT_EQ(p.orbit.z, 0.0f) << i;
                // The factors just below and above 1 allow for float rounding at a band's edges.
                ASSERT_GE(p.orbit.x, width * float(band) * 0.9999f) << i;
                ASSERT_LE(p.orbit.x, width * float(band + 1) * 1.0001f) << i;
                ASSERT_EQ(p.colour.red, slot.colour.red) << i;
                ASSERT_EQ(p.spinScale, 40.0f * slot.spinRate) << i;
                ASSERT_GE(slot.spinRate, 0.0025f) << band;
                ASSERT_LE(slot.spinRate, 0.0075f) << band;
            } else {
                ASSERT_TRUE(isWhite(p.colour)) << i;
                ASSERT_EQ(p.colour.alpha, 1.0f) << i;
                ASSERT_LE(std::fabs(p.orbit.z), 2.5f) << i;
                ASSERT_GE(p.orbit.x, 0.0f) << i;
                ASSERT_LE(p.orbit.x, 60.0f) << i;
            }
            // The first arm starts at angle 0, so a jitter of up to 5 can take its particles below
            // zero.
            ASSERT_GE(p.orbit.y, -5.0f - 0.001f) << i;
            ASSERT_LE(p.orbit.y, 360.0f + 5.0f) << i;
        }
    }
}

TEST_F(Generation, ArmsTakingEveryTenthFillTheArrayAlone) {
    const std::uint32_t seed = seedForLayout(3, 6, 10, 1);
    generate(seed);
    // The halo gets what the other two leave, 10 - 10 - 1 = -1. A negative share must simply add
    // no particles.
    EXPECT_EQ(cloud.layout.haloTenths, -1);
    EXPECT_EQ(cloud.particleCount, 2000);
    EXPECT_EQ(cloud.layout.armParticles, 2000);
    EXPECT_EQ(cloud.layout.bandParticles, 0);
    EXPECT_EQ(cloud.layout.haloParticles, 0);
    // the last arm is cut short: 3 arms ask 3 x 667
    const float lastArmStart = 240.0f;
    EXPECT_GE(cloud.particles[1999].orbit.y, lastArmStart - 5.0f);
}

TEST_F(Generation, SmallCapacities) {
    struct Case {
        int capacity;
        int expectedMax;
    };
    // A capacity of 9 can't be filled, because there are at most 8 arms and each gets one
    // particle.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{9, 8}}) {
        for (std::uint32_t seed : {2u, 3u, 4u, 5u}) {
            generate(seed, c.capacity);
            SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " seed " << seed);
            // tenth is 0: each arm still asks for one particle, nothing else
            const int expected = std::min(c.capacity, cloud.layout.armCount);
            EXPECT_EQ(cloud.particleCount, expected);
            EXPECT_EQ(cloud.layout.armParticles, expected);
            EXPECT_LE(cloud.particleCount, c.expectedMax);
        }
    }
}

// Arms round up, so they can ask for more than fits. With capacity 11, ten arm tenths and 7 arms,
// each arm asks for 10 / 7 + 1 = 2, or 14 in all, and must be cut off.
TEST_F(Generation, CountNeverExceedsCapacity) {
    for (int capacity : {10, 11, 19, 99, 101, 1999, 2001}) {
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            generate(seed, capacity);
            ASSERT_LE(cloud.particleCount, capacity) << capacity << " " << seed;
            ASSERT_EQ(cloud.capacity, capacity);
        }
    }
}

TEST_F(Generation, PaletteAndItsDraws) {
    struct Case {
        int k;
        float red, green, blue;
    };
    // Values from 7 upwards are white, including 11, which only the top draw of 32767 gives.
    const Case palette[] = {{1, 0.85f, 0, 0}, {2, 0, 0.8f, 0.5f}, {3, 0.8f, 0.6f, 0.6f},
                            {4, 1, 1, 0},     {5, 0, 0, 1},       {6, 0, 0.1f, 0.8f},
                            {7, 1, 1, 1},     {10, 1, 1, 1},      {11, 1, 1, 1}};
    for (const Case& c : palette) {
        // find a draw giving k, then a zero draw for the alpha jitter
        int r = 0;
        while (int(float(r) / 32767.0f * 10.0f + 1.0f) != c.k) ++r;
        std::uint32_t seed = 0;
        // Looks for a seed whose very first draw is r, because pickColour takes its palette choice
        // from the first draw after seeding.
        for (;; ++seed) {
            randomSeed(seed);
            if (randomNext() == r) break;
        }
        const std::vector<int> d = rawDraws(seed, 3);
        randomSeed(seed);
        const Colour colour = cloud.pickColour();
        EXPECT_EQ(colour.red, c.red) << c.k;
        EXPECT_EQ(colour.green, c.green) << c.k;
        EXPECT_EQ(colour.blue, c.blue) << c.k;
        // The second draw moves alpha around 0.4 by up to 0.05, so it lies between 0.35 and 0.45.
        EXPECT_EQ(colour.alpha, 0.4f + (float(d[1]) / 32767.0f * 0.1f - 0.05f)) << c.k;
        EXPECT_EQ(randomNext(), d[2]) << "two draws per colour";
    }
}

TEST_F(Generation, SameSeedSameDisc) {
    generate(99);
    std::vector<float> first;
    for (int i = 0; i < cloud.particleCount; ++i) first.push_back(cloud.particles[i].orbit.x);
    // A fresh cloud shows that the result comes from the seed and arguments alone, not from
    // anything kept in the object.
    ParticleCloud other;
    randomSeed(99);
    other.generate(50.0f, 0.005f, 0.005f, 2000);
    ASSERT_EQ(other.particleCount, cloud.particleCount);
    for (int i = 0; i < cloud.particleCount; ++i) ASSERT_EQ(other.particles[i].orbit.x, first[i]);
}

}  // namespace
