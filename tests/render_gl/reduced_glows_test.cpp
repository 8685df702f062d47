// The glows drawn at the look's resolution, on Mesa, held to the frame drawn
// directly: the same picture at every size that reduces, over a desk of
// monitors too, and the very same pixels wherever a view draws directly.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cloud/glow_plan.h"
#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/scene.h"
#include "render/scene_input.h"
#include "render/scene_state.h"
#include "tests/render_gl/scene_fixture.h"

namespace {

using pixels::ScenePixels;

struct State {
    const char* name;
    std::uint32_t seed;
    float timeMs;
    Vector3 angles;
    float distance;
};

const State states[] = {
    {"seed 7 after 30 s", 7, 30000.0f, Vector3(50, 0, 0), 100.0f},
    {"seed 23 after 100 s, rolled and turned", 23, 100000.0f, Vector3(35, 60, 25), 100.0f},
    {"seed 11, near and past the edges", 11, 5000.0f, Vector3(20, 0, 10), 40.0f},
};

// How far one picture is from another over a part of the frame: the
// brightness of `b` over `a`'s, the mean difference over every channel, and
// the 99th percentile of each pixel's largest difference, in levels.
struct Likeness {
    double brightness = 1.0;
    double meanDiff = 0.0;
    int percentile99 = 0;
    int worst = 0;
    // Pixels that differ at all.
    long differing = 0;
};

// Rows top first, as rgbTopDown gives them; the part from (x, y) from the top left.
Likeness compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                 int frameWidth, int x0, int y0, int width, int height) {
    Likeness m;
    double sumA = 0.0;
    double sumB = 0.0;
    double absDiff = 0.0;
    long histogram[256] = {};
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * frameWidth + x) * 3;
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(a[at + c]) - int(b[at + c]));
                sumA += a[at + c];
                sumB += b[at + c];
                absDiff += d;
                largest = std::max(largest, d);
            }
            ++histogram[largest];
            m.differing += largest != 0 ? 1 : 0;
            m.worst = std::max(m.worst, largest);
        }
    }
    const long pixels = static_cast<long>(width) * height;
    m.brightness = sumA > 0.0 ? sumB / sumA : 1.0;
    m.meanDiff = absDiff / (3.0 * static_cast<double>(pixels));
    long below = 0;
    for (int level = 0; level < 256; ++level) {
        below += histogram[level];
        if (below * 100 >= pixels * 99) {
            m.percentile99 = level;
            break;
        }
    }
    return m;
}

class ReducedGlows : public ScenePixels {
  protected:
    void TearDown() override { sceneReduceGlows(true); }

    // The state set up on a fresh context of this size, with these views.
    void startAt(const State& s, int w, int h, const ScreenLayout* desk = nullptr) {
        randomSeed(s.seed);
        ASSERT_NO_FATAL_FAILURE(start(w, h));
        sceneReset();
        if (desk != nullptr) sceneSetViews(*desk);
        for (float t = 0.0f; t < s.timeMs; t += frameInterval) theCloud.advance(frameInterval);
        viewAngles = s.angles;
        viewDistance = s.distance;
    }
    // The frame drawn directly, then reduced, from one state.
    void drawBothWays(std::vector<unsigned char>& direct, std::vector<unsigned char>& reduced) {
        sceneReduceGlows(false);
        pixels::drawFinishedFrame();
        direct = gl->rgbTopDown();
        sceneReduceGlows(true);
        pixels::drawFinishedFrame();
        reduced = gl->rgbTopDown();
    }
    static void expectAlike(const Likeness& m) {
        EXPECT_GE(m.brightness, 0.995);
        EXPECT_LE(m.brightness, 1.005);
        EXPECT_LE(m.meanDiff, 0.45);
        EXPECT_LE(m.percentile99, 4);
    }
};

void print(const char* what, int w, int h, const char* state, const Likeness& m) {
    std::printf(
        "reduced against direct, %s %dx%d, %s: brightness %.4f, mean %.3f levels, "
        "99th percentile %d, worst %d\n",
        what, w, h, state, m.brightness, m.meanDiff, m.percentile99, m.worst);
}

TEST_F(ReducedGlows, TheReducedFrameIsTheDirectOnesPicture) {
    const struct {
        int width;
        int height;
        int divisor;
    } sizes[] = {{1920, 1080, 2}, {2560, 1440, 2}, {3840, 2160, 4}};
    for (const auto& size : sizes) {
        EXPECT_EQ(planGlows(size.width, size.height, 0).divisor, size.divisor);
        for (const State& s : states) {
            SCOPED_TRACE(::testing::Message()
                         << s.name << " at " << size.width << "x" << size.height);
            ASSERT_NO_FATAL_FAILURE(startAt(s, size.width, size.height));
            std::vector<unsigned char> direct, reduced;
            drawBothWays(direct, reduced);
            ASSERT_TRUE(theCloud.glows.reduces(size.width, size.height));
            const Likeness m = compare(direct, reduced, width, 0, 0, width, height);
            print("view", width, height, s.name, m);
            expectAlike(m);
        }
    }
}

// A desk of three monitors in one window: a 2560x1440 and a 1920x1080 that
// reduce, and a 1280x1024 that draws as ever, to the pixel, as does the
// black no monitor shows.
TEST_F(ReducedGlows, EachViewOfAMixedDeskIsTheDirectFramesPicture) {
    ScreenLayout desk;
    desk.windowHeight = 1440;
    desk.views[desk.viewCount++] = ScreenRect{0, 0, 2560, 1440};
    desk.views[desk.viewCount++] = ScreenRect{2560, 180, 1920, 1080};
    desk.views[desk.viewCount++] = ScreenRect{4480, 416, 1280, 1024};
    for (const State& s : {states[0], states[2]}) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(startAt(s, 5760, 1440, &desk));
        std::vector<unsigned char> direct, reduced;
        drawBothWays(direct, reduced);
        for (int v = 0; v < 2; ++v) {
            const ScreenRect& r = desk.views[v];
            ASSERT_TRUE(theCloud.glows.reduces(r.width, r.height));
            const Likeness m = compare(direct, reduced, width, r.left, r.top, r.width, r.height);
            print("desk monitor", r.width, r.height, s.name, m);
            expectAlike(m);
        }
        const ScreenRect& small = desk.views[2];
        EXPECT_EQ(compare(direct, reduced, width, small.left, small.top, small.width, small.height)
                      .differing,
                  0);
        // Above the small monitor and below the middle one: no monitor's.
        EXPECT_EQ(compare(direct, reduced, width, small.left, 0, small.width, small.top).differing,
                  0);
        EXPECT_EQ(compare(direct, reduced, width, 2560, 1260, 1920, 180).differing, 0);
    }
}

// Views under 1.1 k = 2 draw directly, to the pixel: the look's own width,
// 720p, and the last width before the divisor would be 2; also when a larger
// view of the same context holds the texture (one surface per output).
TEST_F(ReducedGlows, ViewsThatDrawDirectlyAreUnchangedToThePixel) {
    const State& s = states[0];
    for (const auto& size :
         {std::make_pair(1024, 768), std::make_pair(1280, 720), std::make_pair(1861, 1047)}) {
        SCOPED_TRACE(::testing::Message() << size.first << "x" << size.second);
        ASSERT_NO_FATAL_FAILURE(startAt(s, size.first, size.second));
        std::vector<unsigned char> direct, reduced;
        drawBothWays(direct, reduced);
        EXPECT_FALSE(theCloud.glows.reduces(size.first, size.second));
        EXPECT_TRUE(direct == reduced);
    }
    ASSERT_NO_FATAL_FAILURE(startAt(s, 1920, 1080));
    const auto view = [this](int w, int h) {
        drawSceneView(w, h);
        glFinish();
        return gl->rgbTopDown();
    };
    view(1920, 1080);
    ASSERT_NE(theCloud.glows.textureName(), 0u);
    const std::vector<unsigned char> withTexture = view(1280, 720);
    sceneReduceGlows(false);
    const std::vector<unsigned char> without = view(1280, 720);
    EXPECT_EQ(compare(without, withTexture, width, 0, height - 720, 1280, 720).differing, 0);
}

// A call that fails spoils at most its own frame: the next is the same
// picture again, its texture made anew; and on a drawable whose alpha is kept
// the reduced frame leaves alpha at 1 and the colours as they were.
TEST_F(ReducedGlows, AFaultCostsOneFrameAndKeptAlphaStaysOne) {
    ASSERT_NO_FATAL_FAILURE(startAt(states[1], 1920, 1080));
    pixels::drawFinishedFrame();
    const std::vector<unsigned char> first = gl->rgbTopDown();
    glEnable(0x7fff);  // an enum GL refuses
    ASSERT_NE(glGetError(), GLenum(GL_NO_ERROR));
    glEnable(0x7fff);
    pixels::drawFinishedFrame();
    EXPECT_EQ(theCloud.glows.textureName(), 0u) << "deleted with the state set again";
    pixels::drawFinishedFrame();
    EXPECT_NE(theCloud.glows.textureName(), 0u);
    EXPECT_TRUE(gl->rgbTopDown() == first);

    sceneKeepAlphaOpaque(true);
    drawSceneView(width, height);
    glFinish();
    int belowOne = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) belowOne += gl->pixel(x, y)[3] != 255 ? 1 : 0;
    EXPECT_EQ(belowOne, 0);
    EXPECT_TRUE(gl->rgbTopDown() == first);
    sceneKeepAlphaOpaque(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace
