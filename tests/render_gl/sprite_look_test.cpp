// The sprites on Mesa's software rasteriser against the reference compositor:
// whole frames of generated discs, and single sprites whose pixels are also
// worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/scene.h"
#include "render/scene_state.h"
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

// The reference defines the look of the frame drawn directly; the frame
// whose glows are drawn at the look's resolution is held to that one
// (reduced_glows_test.cpp).
class SpriteLook : public ScenePixels {
  protected:
    void SetUp() override { sceneReduceGlows(false); }
    void TearDown() override { sceneReduceGlows(true); }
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
// on a float colour buffer (see float_offscreen.h), at 768 lines (k = 1), at
// twice and half that, and at 300 lines.
TEST_F(SpriteLook, WholeFramesMatchTheReference) {
    const struct {
        int width;
        int height;
    } sizes[] = {{1024, 768}, {2048, 1536}, {512, 384}, {400, 300}};
    const FrameCase cases[] = {
        {"full disc at time 0", 7, 0.0f, Vector3(50, 0, 0), 100.0f},
        {"seed 11 after 30 s", 11, 30000.0f, Vector3(50, 0, 0), 100.0f},
        {"seed 23 after 100 s", 23, 100000.0f, Vector3(50, 0, 0), 100.0f},
        {"rolled and turned", 5, 20000.0f, Vector3(35, 60, 25), 100.0f},
        {"distance 5: the near plane", 7, 10000.0f, Vector3(50, 0, 0), 5.0f},
        {"distance 30: past the screen edges", 7, 10000.0f, Vector3(20, 0, 10), 30.0f},
        {"distance 240: the far plane", 7, 10000.0f, Vector3(50, 0, 0), 240.0f},
    };
    for (const auto& size : sizes) {
        for (const FrameCase& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << " at " << size.width << "x" << size.height);
            randomSeed(c.seed);
            ASSERT_NO_FATAL_FAILURE(start(size.width, size.height, true));
            for (float t = 0.0f; t < c.timeMs; t += frameInterval) theCloud.advance(frameInterval);
            viewAngles = c.angles;
            viewDistance = c.distance;
            pixels::drawFinishedFrame();
            const Match m = compare();
            EXPECT_LE(m.beyond2, m.pixels / 1000) << "pixels beyond 2 levels";
            EXPECT_LE(m.worst, 8.0) << "at " << m.worstX << "," << m.worstY;
        }
    }
}

// The single sprites below are drawn in frames 1024 wide and 768 lines high,
// the look's own scale, so they keep its sizes in pixels. A particle placed
// `onPixel` lands on the centre of pixel (512, 384) or that many pixels off it.
constexpr int side = 1024;
constexpr int centre = 512;
constexpr int lines = 768;
constexpr int row = 384;
// Window pixels per unit of orbit radius across the face-on view at a distance
// of 100: the same both ways, pixels being square.
double pixelsPer(int width) {
    return 0.7 / std::sin(3.14159265358979323846 / 4.0) / 100.0 * width / 2.0;
}

TEST_F(SpriteLook, AGlowIsFlatInside12PixelsAndFadesOverItsOuterPixel) {
    ASSERT_NO_FATAL_FAILURE(start(side, lines));
    viewAngles = Vector3(0.0f, 0.0f, 0.0f);
    place({{onPixel(0.0), Colour(1.0f, 0.0f, 0.0f, 1.0f)}});
    pixels::drawFinishedFrame();
    const double flat = 0.09 * 255.0;
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - centre, y - row);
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
        ASSERT_NO_FATAL_FAILURE(start(side, lines));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        place({{onPixel(c.offset), Colour(1.0f, 0.0f, 0.0f, 1.0f)}});
        pixels::drawFinishedFrame();
        EXPECT_NEAR(at(centre - 1, row).g, c.left, 2.0);
        EXPECT_NEAR(at(centre, row).g, c.middle, 2.0);
        EXPECT_NEAR(at(centre + 1, row).g, c.right, 2.0);
        for (int d : {-1, 1}) EXPECT_EQ(at(centre, row + d).g, 0) << d;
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
        ASSERT_NO_FATAL_FAILURE(start(side, lines));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        place({{onPixel(-(centre + 0.5 + c.beyond)), Colour(1.0f, 0.0f, 0.0f, 1.0f)}});
        pixels::drawFinishedFrame();
        EXPECT_NEAR(at(c.lastFull, row).r, 0.09 * 255.0, 1.0);
        EXPECT_NEAR(at(c.halfColumn, row).r, 0.045 * 255.0, 1.5);
        EXPECT_EQ(at(c.halfColumn + 1, row).r, 0);
        expectMatchWithin(2);
    }
}

// Where two glows overlap, the later one is on top, whichever it is.
TEST_F(SpriteLook, OverlappingParticlesBlendInIndexOrder) {
    const Colour red(1.0f, 0.0f, 0.0f, 1.0f);
    const Colour blue(0.0f, 0.0f, 1.0f, 1.0f);
    for (bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red first" : "blue first");
        ASSERT_NO_FATAL_FAILURE(start(side, lines));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        const Placed left = {onPixel(-4.0), redFirst ? red : blue};
        const Placed right = {onPixel(4.0), redFirst ? blue : red};
        place({left, right});
        pixels::drawFinishedFrame();
        // Between them both glows cover the pixel: the later one at 0.09 over the earlier.
        const Rgb mid = at(centre, row + 3);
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
        ASSERT_NO_FATAL_FAILURE(start(side, lines));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        viewDistance = c.depth;
        place({{onPixel(0.0, 0.0, c.depth), Colour(0.0f, 1.0f, 0.5f, 1.0f)}});
        pixels::drawFinishedFrame();
        // Core: fogged white under the fogged glow.
        const Rgb core = at(centre, row);
        EXPECT_NEAR(core.r, 0.91 * 255.0 * c.factor, 2.0);
        EXPECT_NEAR(core.g, 255.0 * c.factor, 2.0);
        const Rgb glow = at(centre + 7, row);
        EXPECT_EQ(glow.r, 0);
        EXPECT_NEAR(glow.g, 0.09 * 255.0 * c.factor, 1.0);
        EXPECT_NEAR(glow.b, 0.09 * 127.5 * c.factor, 1.0);
        expectMatchWithin(2);
    }
}

// A lone red particle at k = 0.5, 1, 1.5 and 2.8 (2867 columns), face-on in a
// frame 121 lines high. Green shows its white core alone (0.91 of it, under
// the glow), red less green its glow. Every pixel is the definition's (the
// reference); over 4x4 places of the centre within a pixel, the glow's rim,
// where it falls from 0.9 to 0.1 of its flat level, reaches from 12.1 k to
// 12.9 k from the centre, and the light of each, on average, is alpha times
// k^2 times its area at k = 1.
TEST_F(SpriteLook, ASingleGlowAndCoreKeepTheirShapeAndLightAtEveryScale) {
    constexpr int low = 121;
    const double pi = 3.14159265358979323846;
    // Flat inside 12, falling linearly to 0 at 13; a cone of radius 1.
    const double glowArea = pi * 144.0 + 2.0 * pi * (13.0 * 25.0 / 2.0 - (2197.0 - 1728.0) / 3.0);
    const double coreArea = pi / 3.0;
    for (int w : {512, 1024, 1536, 2867}) {
        const double k = w / 1024.0;
        SCOPED_TRACE(::testing::Message() << w << " columns, k " << k);
        double glowLight = 0.0;
        double coreLight = 0.0;
        double rimFrom = 1e9;
        double rimTo = 0.0;
        constexpr int steps = 4;
        for (int i = 0; i < steps * steps; ++i) {
            ASSERT_NO_FATAL_FAILURE(start(w, low));
            viewAngles = Vector3(0.0f, 0.0f, 0.0f);
            const double perPixel = 1.0 / pixelsPer(w);
            const float right = static_cast<float>((i % steps) * perPixel / steps);
            const float down = static_cast<float>(-(i / steps) * perPixel / steps);
            place({{{right, 0.0f, down}, Colour(1.0f, 0.0f, 0.0f, 1.0f)}});
            pixels::drawFinishedFrame();
            for (int y = 0; y < low; ++y) {
                for (int x = 0; x < w; ++x) {
                    glowLight += level(x, y, 0) - level(x, y, 1);
                    coreLight += level(x, y, 1) / 0.91;
                }
            }
            if (i == 0) expectMatchWithin(2);
            const pixels::Projected c = where({right, 0.0f, down});
            for (int y = 0; y < low; ++y) {
                for (int x = 0; x < w; ++x) {
                    const double share = (level(x, y, 0) - level(x, y, 1)) / (0.09 * 255.0);
                    if (share < 0.1 || share > 0.9) continue;
                    const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
                    rimFrom = std::min(rimFrom, d);
                    rimTo = std::max(rimTo, d);
                }
            }
        }
        // A texel is a quarter of a pixel at k = 1: filtering may move the
        // rim by half of one, k / 8; 8-bit levels by a twentieth of it.
        EXPECT_NEAR(rimFrom, 12.1 * k, k / 8 + 0.05) << "rim's inner edge";
        EXPECT_NEAR(rimTo, 12.9 * k, k / 8 + 0.05) << "rim's outer edge";
        glowLight /= steps * steps;
        coreLight /= steps * steps;
        EXPECT_NEAR(glowLight, 0.09 * 255.0 * k * k * glowArea,
                    0.01 * 0.09 * 255.0 * k * k * glowArea);
        EXPECT_NEAR(coreLight, 255.0 * k * k * coreArea, 0.02 * 255.0 * k * k * coreArea);
    }
}

// A frame's levels, box-filtered down by n; x from the left, y from the top.
struct Reduced {
    int width;
    int height;
    std::vector<double> levels;
    double at(int x, int y, int channel) const {
        return levels[(static_cast<std::size_t>(y) * width + x) * 3 + channel];
    }
};

// How alike two pictures of one width are over `rows` rows, from row `fromA`
// of `a` and `fromB` of `b`: b's brightness over a's, and their mean absolute
// difference in levels.
struct Likeness {
    double ratio;
    double meanDiff;
    double meanLevel;
};
Likeness likeness(const Reduced& a, int fromA, const Reduced& b, int fromB, int rows) {
    double sumA = 0.0;
    double sumB = 0.0;
    double absDiff = 0.0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < a.width; ++x) {
            for (int ch = 0; ch < 3; ++ch) {
                const double own = a.at(x, fromA + y, ch);
                const double other = b.at(x, fromB + y, ch);
                sumA += own;
                sumB += other;
                absDiff += std::fabs(other - own);
            }
        }
    }
    const double values = 3.0 * a.width * rows;
    return {sumB / sumA, absDiff / values, sumA / values};
}

class SameDisc : public SpriteLook {
  protected:
    // Seed 7's disc after 30 s at the start view, w x h on a float colour
    // buffer, reduced by n.
    Reduced frame(int w, int h, int n) {
        randomSeed(7);
        start(w, h, true);
        for (float t = 0.0f; t < 30000.0f; t += frameInterval) theCloud.advance(frameInterval);
        pixels::drawFinishedFrame();
        Reduced r{w / n, h / n, std::vector<double>(static_cast<std::size_t>(w / n) * (h / n) * 3)};
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    double sum = 0.0;
                    for (int dy = 0; dy < n; ++dy)
                        for (int dx = 0; dx < n; ++dx) sum += level(x * n + dx, y * n + dy, ch);
                    r.levels[(static_cast<std::size_t>(y) * r.width + x) * 3 + ch] = sum / (n * n);
                }
            }
        }
        return r;
    }
    static void expectSame(const Likeness& m) {
        EXPECT_GE(m.ratio, 0.98);
        EXPECT_LE(m.ratio, 1.02);
        EXPECT_LE(m.meanDiff, 1.0);
    }
};

// The scale's promise: the same disc at N times the size, box-filtered down by
// N, is the frame at the smaller size, in brightness within 2 % and on
// average within a level, above and below k = 1 (float colour buffers).
TEST_F(SameDisc, AFrameNTimesAsLargeReducedByNIsTheSamePicture) {
    const struct {
        int width;
        int height;
        int n;
    } cases[] = {{480, 360, 2}, {480, 360, 3}, {1200, 900, 2}, {1200, 900, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " against " << c.n << " times that, reduced");
        Reduced small{0, 0, {}};
        ASSERT_NO_FATAL_FAILURE(small = frame(c.width, c.height, 1));
        Reduced large{0, 0, {}};
        ASSERT_NO_FATAL_FAILURE(large = frame(c.width * c.n, c.height * c.n, c.n));
        const Likeness m = likeness(small, 0, large, 0, c.height);
        std::printf(
            "scale invariance %dx%d, N = %d: brightness %.4f, mean |difference| %.3f levels "
            "(mean level %.2f)\n",
            c.width, c.height, c.n, m.ratio, m.meanDiff, m.meanLevel);
        expectSame(m);
    }
}

// Every shape of screen shows the 1024x768 picture: a frame N x 1024 wide
// (N = 1, 2) reduced by N against the 4:3 frame where they overlap. The disc
// spans the same share of every width, so a wide frame is the 4:3 frame's
// centre rows, and the 4:3 frame the centre rows of a portrait one.
TEST_F(SameDisc, EveryShapeOfScreenShowsThePictureOfTheWidth) {
    Reduced fourThree{0, 0, {}};
    ASSERT_NO_FATAL_FAILURE(fourThree = frame(1024, 768, 1));
    const struct {
        const char* name;
        int height;  // at 1024 wide
    } shapes[] = {{"16:9", 576}, {"16:10", 640}, {"21:9", 432}, {"2:3 portrait", 1536}};
    for (const auto& shape : shapes) {
        for (int n : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << shape.name << ", N = " << n);
            Reduced reduced{0, 0, {}};
            ASSERT_NO_FATAL_FAILURE(reduced = frame(1024 * n, shape.height * n, n));
            const bool portrait = shape.height > 768;
            const int rows = portrait ? 768 : shape.height;
            const int margin = std::abs(768 - shape.height) / 2;
            const Likeness m =
                likeness(fourThree, portrait ? 0 : margin, reduced, portrait ? margin : 0, rows);
            std::printf(
                "shape %s, %dx%d reduced by %d against 1024x768: brightness %.4f, "
                "mean |difference| %.3f levels (mean level %.2f)\n",
                shape.name, 1024 * n, shape.height * n, n, m.ratio, m.meanDiff, m.meanLevel);
            expectSame(m);
        }
    }
}

}  // namespace
