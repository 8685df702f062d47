// The scene drawn for real on Mesa's software rasteriser, checked by pixels:
// where particles land, how the core and glow blend, fog and the far plane,
// and the shape of a whole disc at the start view.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/camera.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "tests/render_gl/pixel_frame.h"
#include "tests/render_gl/reference_compositor.h"
#include "tests/render_gl/scene_fixture.h"

namespace {

using pixels::Orbit;
using pixels::Placed;
using pixels::project;
using pixels::Projected;
using pixels::Rgb;
using pixels::ScenePixels;

// Frames of the look's own width (1024, k = 1), 768 lines, for the tests of a
// sprite's size in pixels. Their middle falls between pixels: a particle
// `onPixel` lands on the centre of pixel (512, 384).
constexpr int side = 1024;
constexpr int lines = 768;
constexpr int column = 512;
constexpr int row = 384;

TEST_F(ScenePixels, AnEmptyCloudClearsTheFrameToBlack) {
    ASSERT_NO_FATAL_FAILURE(start(160, 120));
    pixels::drawFinishedFrame();
    int litBefore = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) litBefore += lit(x, y) ? 1 : 0;
    ASSERT_GT(litBefore, 100) << "the generated disc should light the first frame";

    theCloud.particleCount = 0;
    pixels::drawFinishedFrame();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_FALSE(lit(x, y)) << "pixel " << x << "," << y;
}

struct ViewCase {
    const char* name;
    Vector3 angles;
    float distance;
};

// Several particles per frame, so a rotation that leaks from one particle to
// the next shows as well as a wrong view transform or projection.
TEST_F(ScenePixels, EachCoreLandsWhereTheCameraProjectsIt) {
    const ViewCase views[] = {
        {"start view", Vector3(50.0f, 0.0f, 0.0f), 100.0f},
        {"face-on, nearer", Vector3(0.0f, 0.0f, 0.0f), 60.0f},
        {"turned about the disc axis", Vector3(50.0f, 70.0f, 0.0f), 100.0f},
        {"rolled", Vector3(50.0f, 0.0f, 30.0f), 100.0f},
        {"all three angles, order matters", Vector3(-25.0f, 40.0f, 65.0f), 90.0f},
    };
    const Orbit orbits[] = {
        {30.0f, 0.0f, 0.0f},    {30.0f, 90.0f, 0.0f},  {40.0f, 200.0f, 4.0f},
        {15.0f, 300.0f, -2.0f}, {45.0f, 135.0f, 0.0f}, {0.0f, 0.0f, 10.0f},
    };
    for (const ViewCase& view : views) {
        SCOPED_TRACE(view.name);
        ASSERT_NO_FATAL_FAILURE(start(side, 640));
        std::vector<Placed> particles;
        for (const Orbit& o : orbits) particles.push_back({o, Colour()});
        place(particles);
        viewAngles = view.angles;
        viewDistance = view.distance;
        pixels::drawFinishedFrame();
        const reference::Frame glows =
            reference::compose(theCloud, viewAngles, viewDistance, width, height, false);

        for (const Orbit& o : orbits) {
            const Projected p = where(o);
            SCOPED_TRACE(::testing::Message()
                         << "orbit " << o.radius << "," << o.angle << "," << o.elevation
                         << " projects to " << p.x << "," << p.y);
            ASSERT_GT(p.x, 2.0);
            ASSERT_LT(p.x, width - 2.0);
            ASSERT_GT(p.y, 2.0);
            ASSERT_LT(p.y, height - 2.0);
            ASSERT_LT(p.depth, 130.0) << "keep the core out of the fog";
            // The core is a cone one pixel in radius: the pixels standing out of the
            // glows alone are at most the 2x2 whose centres lie within a pixel of the
            // point, and their centre of weight is the point.
            double sumX = 0.0;
            double sumY = 0.0;
            double weight = 0.0;
            int count = 0;
            const int cx = static_cast<int>(p.x);
            const int cy = static_cast<int>(p.y);
            for (int y = cy - 3; y <= cy + 3; ++y) {
                for (int x = cx - 3; x <= cx + 3; ++x) {
                    const double above = at(x, y).g - glows.at(x, y, 1);
                    if (above <= 8) continue;
                    sumX += (x + 0.5) * above;
                    sumY += (y + 0.5) * above;
                    weight += above;
                    ++count;
                }
            }
            ASSERT_GE(count, 1) << "no core near the projected point";
            EXPECT_LE(count, 4) << "a core covers at most 2x2 pixels";
            EXPECT_NEAR(sumX / weight, p.x, 0.5);
            EXPECT_NEAR(sumY / weight, p.y, 0.5);
        }
    }
}

// With the blending the scene sets (source alpha over one minus source alpha),
// each particle's faint glow goes over its own white core, and a later particle
// over an earlier one.
TEST_F(ScenePixels, GlowBlendsFaintlyOverTheCoreAndLaterParticlesOverEarlier) {
    // On a pixel centre: no rounding at the point's edges.
    ASSERT_NO_FATAL_FAILURE(start(side, lines));
    viewAngles = Vector3(0.0f, 0.0f, 0.0f);
    const Orbit centre = onPixel(0.0);
    place({{centre, Colour(1.0f, 0.0f, 0.0f, 1.0f)}, {centre, Colour(0.0f, 0.0f, 1.0f, 1.0f)}});
    pixels::drawFinishedFrame();
    const int cx = column;
    const int cy = row;

    // Blend arithmetic: dst = 0.09 * src + 0.91 * dst, from black.
    const double a = 0.09;
    const double full = 255.0;
    // Red core, red glow, blue core (white again), blue glow.
    const Rgb core = at(cx, cy);
    EXPECT_NEAR(core.r, (1 - a) * full, 2.0);
    EXPECT_NEAR(core.g, (1 - a) * full, 2.0);
    EXPECT_NEAR(core.b, a * full + (1 - a) * full, 2.0);
    // Off the core only the two glows: red, then blue over it.
    const Rgb glow = at(cx + 8, cy - 5);
    EXPECT_NEAR(glow.r, (1 - a) * a * full, 1.5);
    EXPECT_EQ(glow.g, 0);
    EXPECT_NEAR(glow.b, a * full, 1.5);

    // Round, 25 pixels across: 12 either side of the centre pixel, nothing
    // from 13 pixels out (the diagonal 9,9 is 12.7 out, 10,10 is 14.1).
    for (int d : {-12, 12}) {
        EXPECT_TRUE(lit(cx + d, cy)) << d;
        EXPECT_TRUE(lit(cx, cy + d)) << d;
    }
    for (int d : {-9, 9}) EXPECT_TRUE(lit(cx + d, cy + d)) << d;
    for (int d : {-13, 13}) {
        EXPECT_FALSE(lit(cx + d, cy)) << d;
        EXPECT_FALSE(lit(cx, cy + d)) << d;
    }
    for (int d : {-10, 10}) EXPECT_FALSE(lit(cx + d, cy + d)) << d;
}

TEST_F(ScenePixels, GlowIsARoundPointOfTheParticlesColour) {
    ASSERT_NO_FATAL_FAILURE(start(side, lines));
    viewAngles = Vector3(0.0f, 0.0f, 0.0f);
    const Colour green(0.0f, 0.8f, 0.5f, 1.0f);
    place({{onPixel(0.0), green}});
    pixels::drawFinishedFrame();
    const int cx = column;
    const int cy = row;

    int across = 0;
    int down = 0;
    for (int d = -20; d <= 20; ++d) {
        across += lit(cx + d, cy) ? 1 : 0;
        down += lit(cx, cy + d) ? 1 : 0;
    }
    EXPECT_NEAR(across, 25, 1);
    EXPECT_NEAR(down, 25, 1);
    // Smoothed: the corners of the 25-pixel square stay dark.
    EXPECT_FALSE(lit(cx + 11, cy + 11));
    EXPECT_FALSE(lit(cx - 11, cy - 11));

    // Away from the core, the glow has the particle's hue.
    for (int y = cy - 12; y <= cy + 12; ++y) {
        for (int x = cx - 12; x <= cx + 12; ++x) {
            if (std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1) continue;
            const Rgb c = at(x, y);
            if (c.g == 0 && c.b == 0) continue;
            ASSERT_EQ(c.r, 0) << x << "," << y;
            if (c.g >= 15) {
                EXPECT_NEAR(static_cast<double>(c.g) / c.b, 0.8 / 0.5, 0.25);
            }
        }
    }
}

struct FogCase {
    float depth;
    double factor;  // share of the particle's own colour left after fog
};

// Linear fog to black between depths 130 and 230.
TEST_F(ScenePixels, FogDimsParticlesLinearlyBetweenDepths130And230) {
    const FogCase cases[] = {{100.0f, 1.0},  {130.0f, 1.0},  {155.0f, 0.75}, {180.0f, 0.5},
                             {205.0f, 0.25}, {225.0f, 0.05}, {240.0f, 0.0}};
    for (const FogCase& fog : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << fog.depth);
        ASSERT_NO_FATAL_FAILURE(start(side, lines));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        viewDistance = fog.depth;
        place({{onPixel(0.0, 0.0, fog.depth), Colour()}});
        pixels::drawFinishedFrame();
        // A white particle: the core is the fogged white, the glow 0.09 of it.
        const Rgb core = at(column, row);
        const Rgb glow = at(column + 6, row);
        EXPECT_NEAR(core.r, 255.0 * fog.factor, 2.0);
        EXPECT_EQ(core.g, core.r);
        EXPECT_NEAR(glow.g, 0.09 * 255.0 * fog.factor, 1.5);
    }
}

// A particle behind a lit one paints the fogged black over it while it is in
// front of the far plane at 250; beyond it, it is not drawn at all.
TEST_F(ScenePixels, NothingBeyondDepth250IsDrawn) {
    const struct {
        float depth;
        bool drawn;
    } cases[] = {{235.0f, true}, {248.0f, true}, {252.0f, false}, {300.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth);
        ASSERT_NO_FATAL_FAILURE(start(side, lines));
        viewAngles = Vector3(0.0f, 0.0f, 0.0f);
        viewDistance = 100.0f;
        place({{onPixel(0.0), Colour()}, {onPixel(0.0, 0.0, c.depth), Colour()}});
        pixels::drawFinishedFrame();
        const Rgb centre = at(column, row);
        if (c.drawn) {
            EXPECT_LT(centre.r, 64);
        } else {
            EXPECT_GT(centre.r, 200);
        }
    }
}

// A generated disc at the start view: every lit pixel is one that some
// particle's glow covers where the camera projects it, and no other. The disc
// is tilted 50 degrees from edge-on, so it is squashed top to bottom and its
// near half, below the centre, is the larger.
TEST_F(ScenePixels, StartViewShowsTheGeneratedDiscTiltedAndCentred) {
    randomSeed(7);
    ASSERT_NO_FATAL_FAILURE(start(360, 300));
    ASSERT_GT(theCloud.particleCount, 1900);
    pixels::drawFinishedFrame();

    // A glow lights the pixels whose centres lie within 13 k of its point, k
    // the look's scale (360 / 1024 here); the last tenth of its rim is too
    // faint to count.
    const double radius = 12.9 * width / 1024.0;
    std::vector<char> expected(static_cast<std::size_t>(width) * height, 0);
    for (int i = 0; i < theCloud.particleCount; ++i) {
        const Particle& p = theCloud.particles[i];
        const Projected q = where({p.orbit.x, p.orbit.y, p.orbit.z});
        for (int y = static_cast<int>(q.y - radius) - 1; y <= q.y + radius + 1; ++y) {
            for (int x = static_cast<int>(q.x - radius) - 1; x <= q.x + radius + 1; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const double dx = x + 0.5 - q.x;
                const double dy = y + 0.5 - q.y;
                if (dx * dx + dy * dy <= radius * radius) expected[y * width + x] = 1;
            }
        }
    }
    int litCount = 0;
    int mismatches = 0;
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumYY = 0.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool on = lit(x, y);
            mismatches += (on != (expected[y * width + x] != 0)) ? 1 : 0;
            if (!on) continue;
            ++litCount;
            sumX += x + 0.5;
            sumY += y + 0.5;
            sumXX += (x + 0.5) * (x + 0.5);
            sumYY += (y + 0.5) * (y + 0.5);
        }
    }
    ASSERT_GT(litCount, 10000);
    // Only pixels right on a glow's rim may go either way.
    EXPECT_LT(mismatches, litCount / 200);

    const double meanX = sumX / litCount;
    const double meanY = sumY / litCount;
    const double spreadX = std::sqrt(sumXX / litCount - meanX * meanX);
    const double spreadY = std::sqrt(sumYY / litCount - meanY * meanY);
    EXPECT_NEAR(meanX, width / 2.0, 0.03 * width);
    EXPECT_GT(meanY, height / 2.0);
    EXPECT_LT(spreadY, 0.97 * spreadX);
}

// The matrix stacks stay two deep: frame after frame, the same cloud and view
// give the same picture.
TEST_F(ScenePixels, RepeatedFramesAreIdentical) {
    randomSeed(11);
    ASSERT_NO_FATAL_FAILURE(start(160, 120));
    pixels::drawFinishedFrame();
    const std::vector<unsigned char> first = gl->rgbTopDown();
    for (int i = 0; i < 40; ++i) pixels::drawFinishedFrame();
    EXPECT_TRUE(gl->rgbTopDown() == first);
}

// On a drawable with alpha every pixel stays opaque, where glows overlap
// too, frame after frame and after lost GL state is set again; the colours
// are those drawn without it.
TEST_F(ScenePixels, KeptAlphaStaysOneAndLeavesTheColoursAsTheyWere) {
    randomSeed(11);
    ASSERT_NO_FATAL_FAILURE(start(160, 120));
    // The host presents, and so finishes, a view; here the test does.
    const auto frame = [this] {
        drawSceneView(width, height);
        glFinish();
    };
    frame();
    const std::vector<unsigned char> unkept = gl->rgbTopDown();
    sceneKeepAlphaOpaque(true);
    const auto alphaBelowOne = [this] {
        int below = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) below += gl->pixel(x, y)[3] != 255 ? 1 : 0;
        return below;
    };
    for (int n = 0; n < 3; ++n) {
        if (n == 1) {
            // A call that fails: the frame's end sets the scene's state again.
            glEnable(0x7fff);
            ASSERT_NE(glGetError(), GLenum(GL_NO_ERROR));
            glEnable(0x7fff);
        }
        frame();
        EXPECT_EQ(alphaBelowOne(), 0) << "frame " << n;
        EXPECT_TRUE(gl->rgbTopDown() == unkept) << "frame " << n;
    }
    sceneKeepAlphaOpaque(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    frame();
    EXPECT_GT(alphaBelowOne(), 0) << "the disc's blending takes alpha below 1 when it is not kept";
}

// The camera works out the view it hands the sprites; Mesa builds the same
// view from the camera's calls. The two agree to float rounding, for one
// view over the window and for a monitor's part of it.
TEST_F(ScenePixels, TheViewHandedToTheSpritesIsTheOneGLBuilt) {
    ASSERT_NO_FATAL_FAILURE(start(1280, 720));
    const struct {
        int x, y, width, height;
        Vector3 angles;
        float distance;
    } views[] = {
        {0, 0, 1280, 720, Vector3(startAngleX, 0.0f, 0.0f), startDistance},
        {0, 0, 1280, 720, Vector3(12.5f, -30.0f, 7.0f), 80.0f},
        {512, 120, 768, 600, Vector3(-100.0f, 400.0f, 33.0f), nearestDistance},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(::testing::Message() << v.width << "x" << v.height << " at " << v.x << ","
                                          << v.y << ", distance " << v.distance);
        theCamera.setProjection(v.x, v.y, v.width, v.height);
        theCamera.setAngles(v.angles);
        theCamera.setDistance(v.distance);
        theCamera.applyView();
        GLint viewport[4];
        GLfloat modelview[16];
        GLfloat projection[16];
        GLfloat fog[2];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_FOG_START, &fog[0]);
        glGetFloatv(GL_FOG_END, &fog[1]);
        const SpriteView& handed = theCamera.view();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(handed.viewport[i], viewport[i]) << i;
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(handed.modelview[i], modelview[i], 1e-5 * (1.0 + std::fabs(modelview[i])))
                << i;
            EXPECT_NEAR(handed.projection[i], projection[i],
                        1e-6 * (1.0 + std::fabs(projection[i])))
                << i;
        }
        EXPECT_EQ(handed.fogged, glIsEnabled(GL_FOG) == GL_TRUE);
        EXPECT_EQ(handed.fogStart, fog[0]);
        EXPECT_EQ(handed.fogEnd, fog[1]);
    }
}

}  // namespace
