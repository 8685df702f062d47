// The sprites on Mesa's software rasteriser against the reference compositor:
// whole frames of generated discs, and single sprites whose pixels are also
// worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/scene.h"
#include "tests/render_gl/reference_compositor.h"
#include "tests/render_gl/scene_fixture.h"

namespace {

using pixels::Orbit;
using pixels::Placed;
using pixels::Rgb;
using pixels::ScenePixels;

struct Match {
    int pixels = 0;
    int beyond2 = 0;
    double worst = 0.0;
    int worstX = 0;
    int worstY = 0;
};

class SpriteLook : public ScenePixels {
  protected:
    // How far the rendered frame is from the reference, per pixel and channel.
    Match compare() const {
        const reference::Frame expected =
            reference::compose(theCloud, viewAngles, viewDistance, width, height);
        Match m;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double diff = 0.0;
                for (int c = 0; c < 3; ++c) {
                    diff = std::max(diff, std::fabs(level(x, y, c) - expected.at(x, y, c)));
                }
                ++m.pixels;
                m.beyond2 += diff > 2.0 ? 1 : 0;
                if (diff > m.worst) {
                    m.worst = diff;
                    m.worstX = x;
                    m.worstY = y;
                }
            }
        }
        return m;
    }
    // Every pixel within `tolerance` levels (an 8-bit pixel also rounds by
    // half a level), for the simple scenes below where nothing piles up.
    void expectMatchWithin(double tolerance) const {
        const Match m = compare();
        EXPECT_LE(m.worst, tolerance + 0.5) << "at " << m.worstX << "," << m.worstY;
    }
};

struct FrameCase {
    const char* name;
    std::uint32_t seed;
    float timeMs;
    Vector3 angles;
    float distance;
};

// At least 99.9 % of pixels within 2 levels in every channel, none beyond 8,
// on a float colour buffer (see float_offscreen.h).
TEST_F(SpriteLook, WholeFramesMatchTheReference) {
    const FrameCase cases[] = {
        {"full disc at time 0", 7, 0.0f, Vector3(50, 0, 0), 100.0f},
        {"seed 11 after 30 s", 11, 30000.0f, Vector3(50, 0, 0), 100.0f},
        {"seed 23 after 100 s", 23, 100000.0f, Vector3(50, 0, 0), 100.0f},
        {"rolled and turned", 5, 20000.0f, Vector3(35, 60, 25), 100.0f},
        {"distance 5: the near plane", 7, 10000.0f, Vector3(50, 0, 0), 5.0f},
        {"distance 30: past the screen edges", 7, 10000.0f, Vector3(20, 0, 10), 30.0f},
        {"distance 240: the far plane", 7, 10000.0f, Vector3(50, 0, 0), 240.0f},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        randomSeed(c.seed);
        ASSERT_NO_FATAL_FAILURE(start(400, 300, true));
        for (float t = 0.0f; t < c.timeMs; t += frameInterval) theCloud.advance(frameInterval);
        viewAngles = c.angles;
        viewDistance = c.distance;
        renderFrame();
        const Match m = compare();
        EXPECT_LE(m.beyond2, m.pixels / 1000) << "pixels beyond 2 levels";
        EXPECT_LE(m.worst, 8.0) << "at " << m.worstX << "," << m.worstY;
    }
}

// The frame's size is odd, so the face-on view puts the centre on a pixel centre.
constexpr int side = 201;
constexpr int centre = 100;
// Window pixels per unit of orbit radius across the face-on view at distance 100.
const double pixelsPerUnit = 0.7 / std::sin(3.14159265358979323846 / 4.0) / 100.0 * side / 2.0;

TEST_F(SpriteLook, AGlowIsFlatInside12PixelsAndFadesOverItsOuterPixel) {
    ASSERT_NO_FATAL_FAILURE(start(side, side));
    viewAngles = Vector3(0.0f, 0.0f, 0.0f);
    place({{{0.0f, 0.0f, 0.0f}, Colour(1.0f, 0.0f, 0.0f, 1.0f)}});
    renderFrame();
    const double flat = 0.09 * 255.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            if (d < 1.0) continue;  // the core
            const Rgb c = at(x, y);
            ASSERT_EQ(c.g, 0) << x << "," << y;
            if (d <= 12.0) {
                ASSERT_NEAR(c.r, flat, 1.0) << x << "," << y;
            } else if (d < 13.0) {
                ASSERT_NEAR(c.r, flat * (13.0 - d), 2.0) << x << "," << y << " at " << d;
            } else {
                ASSERT_EQ(c.r, 0) << x << "," << y << " at " << d;
            }
        }
    }
    expectMatchWithin(2);
}

// A red particle: green shows the white core alone, 0.91 of it under the glow.
TEST_F(SpriteLook, ACoreIsAConeOnePixelInRadius) {
    const struct {
        const char* name;
        double offset;  // pixels right of the centre pixel's centre
        int left;
        int middle;
        int right;
    } cases[] = {
        {"on a pixel centre", 0.0, 0, 232, 0},
        {"half a pixel right", 0.5, 0, 116, 116},
        {"a quarter right", 0.25, 0, 174, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start(side, side));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        const float radius = static_cast<float>(c.offset / pixelsPerUnit);
        place({{{radius, 0.0f, 0.0f}, Colour(1.0f, 0.0f, 0.0f, 1.0f)}});
        renderFrame();
        EXPECT_NEAR(at(centre - 1, centre).g, c.left, 2.0);
        EXPECT_NEAR(at(centre, centre).g, c.middle, 2.0);
        EXPECT_NEAR(at(centre + 1, centre).g, c.right, 2.0);
        for (int d : {-1, 1}) EXPECT_EQ(at(centre, centre + d).g, 0) << d;
        expectMatchWithin(2);
    }
}

// A particle whose point is at or beyond the left edge still shows the part of
// its glow that reaches onto the screen.
TEST_F(SpriteLook, AGlowAtTheScreensEdgeShowsWhatReachesOntoIt) {
    const struct {
        double beyond;   // pixels left of the screen's edge
        int lastFull;    // last column at the full 0.09
        int halfColumn;  // the column half covered
    } cases[] = {{0.0, 11, 12}, {5.0, 6, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.beyond << " px beyond the edge");
        ASSERT_NO_FATAL_FAILURE(start(side, side));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        const float radius = static_cast<float>((side / 2.0 + c.beyond) / pixelsPerUnit);
        place({{{radius, 180.0f, 0.0f}, Colour(1.0f, 0.0f, 0.0f, 1.0f)}});
        renderFrame();
        EXPECT_NEAR(at(c.lastFull, centre).r, 0.09 * 255.0, 1.0);
        EXPECT_NEAR(at(c.halfColumn, centre).r, 0.045 * 255.0, 1.5);
        EXPECT_EQ(at(c.halfColumn + 1, centre).r, 0);
        expectMatchWithin(2);
    }
}

// Where two glows overlap, the later one is on top, whichever it is.
TEST_F(SpriteLook, OverlappingParticlesBlendInIndexOrder) {
    const Colour red(1.0f, 0.0f, 0.0f, 1.0f);
    const Colour blue(0.0f, 0.0f, 1.0f, 1.0f);
    const float apart = static_cast<float>(4.0 / pixelsPerUnit);
    for (bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red first" : "blue first");
        ASSERT_NO_FATAL_FAILURE(start(side, side));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        const Placed left = {{apart, 180.0f, 0.0f}, redFirst ? red : blue};
        const Placed right = {{apart, 0.0f, 0.0f}, redFirst ? blue : red};
        place({left, right});
        renderFrame();
        // Between them both glows cover the pixel: the later one at 0.09 over the earlier.
        const Rgb mid = at(centre, centre + 3);
        const double top = 0.09 * 255.0;
        const double under = 0.91 * 0.09 * 255.0;
        EXPECT_NEAR(mid.r, redFirst ? under : top, 1.0);
        EXPECT_NEAR(mid.b, redFirst ? top : under, 1.0);
        expectMatchWithin(2);
    }
}

// Fog scales a particle's colour by the scene's linear law: half at depth
// 180, black from 230.
TEST_F(SpriteLook, FogScalesCoreAndGlowByTheLinearLaw) {
    const struct {
        float depth;
        double factor;
    } cases[] = {{100.0f, 1.0}, {180.0f, 0.5}, {240.0f, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth);
        ASSERT_NO_FATAL_FAILURE(start(side, side));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        viewDistance = c.depth;
        place({{{0.0f, 0.0f, 0.0f}, Colour(0.0f, 1.0f, 0.5f, 1.0f)}});
        renderFrame();
        // Core: fogged white under the fogged glow.
        const Rgb core = at(centre, centre);
        EXPECT_NEAR(core.r, 0.91 * 255.0 * c.factor, 2.0);
        EXPECT_NEAR(core.g, 255.0 * c.factor, 2.0);
        const Rgb glow = at(centre + 7, centre);
        EXPECT_EQ(glow.r, 0);
        EXPECT_NEAR(glow.g, 0.09 * 255.0 * c.factor, 1.0);
        EXPECT_NEAR(glow.b, 0.09 * 127.5 * c.factor, 1.0);
        expectMatchWithin(2);
    }
}

}  // namespace
