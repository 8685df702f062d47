// The sprite draw on the recording GL: what reaches GL per frame, and the
// corners, colours and atlas coordinates of a tiny cloud, worked out by hand.
#include "cloud/sprite_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cloud/particle_cloud.h"
#include "cloud/sprite_atlas.h"
#include "core/random.h"
#include "recorded_view.h"
#include "recording_gl.h"

namespace {

using Texts = std::vector<std::string>;

// A 200x100 viewport at (40, 30) (or of the size asked), far plane 300, the
// eye 100 back from the disc, and the scene's fog law, handed to `sprites`;
// GL's fog on, as the scene keeps it.
SpriteView simpleView(SpriteBatch& sprites, int width = 200, int height = 100) {
    glrec::reset();
    SpriteView view = recordedView(40, 30, width, height, 300.0, 100.0f);
    view.fogged = true;
    view.fogStart = 130.0f;
    view.fogEnd = 230.0f;
    sprites.setView(view);
    glEnable(GL_FOG);
    glrec::clear();
    return view;
}

class SpriteDraw : public ::testing::Test {
  protected:
    ParticleCloud cloud;

    // Exactly these particles, in this order.
    void place(std::initializer_list<std::pair<Vector3, Colour>> particles) {
        cloud.generate(50.0f, 0.005f, 0.005f, static_cast<int>(particles.size()));
        cloud.particleCount = 0;
        for (const auto& p : particles) {
            cloud.particles[cloud.particleCount++].initialise(p.first, p.second, 0.005f, 0.005f);
        }
    }
};

TEST_F(SpriteDraw, OneDrawAFrameWithTexturingAndArraysOnlyAroundIt) {
    place({{Vector3(10, 0, 0), Colour()}, {Vector3(20, 90, 5), Colour()}});
    cloud.sprites.setAtlas(7);
    const SpriteView view = simpleView(cloud.sprites);
    cloud.draw();
    // Nothing read back: the view is the one handed.
    const Texts expected = {
        "glMatrixMode(5889)",
        "glLoadIdentity()",
        "glMatrixMode(5888)",
        "glLoadIdentity()",
        "glDisable(2912)",
        "glBindTexture(3553, 7)",
        "glEnable(3553)",
        "glEnableClientState(32884)",  // vertex
        "glEnableClientState(32888)",  // texture coordinates
        "glEnableClientState(32886)",  // colour
        "glVertexPointer(2, 5126, 32)",
        "glTexCoordPointer(2, 5126, 32)",
        "glColorPointer(4, 5126, 32)",
        "glDrawArrays(7, 0, 16)",  // GL_QUADS
        "glDisableClientState(32886)",
        "glDisableClientState(32888)",
        "glDisableClientState(32884)",
        "glDisable(3553)",
        "glEnable(2912)",
        "glLoadMatrixf()",
        "glMatrixMode(5889)",
        "glLoadMatrixf()",
        "glMatrixMode(5888)",
    };
    EXPECT_EQ(glrec::texts(), expected);
    ASSERT_EQ(glrec::draws().size(), 1u);
    EXPECT_TRUE(glrec::draws()[0].textured);
    EXPECT_EQ(glrec::draws()[0].texture, 7u);
    EXPECT_FALSE(glrec::enabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glrec::enabled(GL_FOG));
    EXPECT_EQ(glrec::matrixMode(), static_cast<GLenum>(GL_MODELVIEW));
    // The matrices put back as the view has them.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(glrec::top(GL_MODELVIEW).m[i], view.modelview[i]) << i;
        EXPECT_EQ(glrec::top(GL_PROJECTION).m[i], view.projection[i]) << i;
    }

    // The next frame is the same again: nothing carried over but the arrays.
    glrec::clear();
    cloud.draw();
    EXPECT_EQ(glrec::texts(), expected);

    // A view without fog leaves GL's fog alone.
    SpriteView clear = view;
    clear.fogged = false;
    cloud.sprites.setView(clear);
    glrec::clear();
    cloud.draw();
    for (const std::string& call : glrec::texts()) {
        EXPECT_NE(call, "glDisable(2912)");
        EXPECT_NE(call, "glEnable(2912)");
    }
    EXPECT_EQ(glrec::texts().size(), expected.size() - 2);
}

struct Corner {
    double x;
    double y;
    double s;
    double t;
};

// Corners counter-clockwise from bottom left, at (x, y) in device
// coordinates, for a quad `reach` pixels out in a viewport `width` wide and
// `height` high, and its atlas coordinates `texelsAcross` texels either side
// of the centre.
std::vector<Corner> quad(double x, double y, double reach, int width, int height, double centreS,
                         double texelsAcross) {
    const double dx = reach * 2.0 / width;
    const double dy = reach * 2.0 / height;
    const double ds = texelsAcross / spriteAtlas::width;
    const double dt = texelsAcross / spriteAtlas::height;
    const double centreT = (texelsAcross + 0.5) / spriteAtlas::height;
    return {{x - dx, y - dy, centreS - ds, centreT - dt},
            {x + dx, y - dy, centreS + ds, centreT - dt},
            {x + dx, y + dy, centreS + ds, centreT + dt},
            {x - dx, y + dy, centreS - ds, centreT + dt}};
}

TEST_F(SpriteDraw, CornersColoursAndAtlasCoordinatesInIndexOrder) {
    const Colour red(0.8f, 0.1f, 0.0f, 0.5f);
    const Colour blue(0.0f, 0.2f, 1.0f, 1.0f);
    const Colour green(0.0f, 1.0f, 0.0f, 1.0f);
    place({
        {Vector3(10, 0, 0), red},         // eye (10, 0, -100)
        {Vector3(20, 90, 5), blue},       // eye (0, 5, -120), turned a quarter
        {Vector3(1, 0, 0), green},        // goes out below
        {Vector3(80, 90, 0), green},      // depth 180: half fogged
        {Vector3(201, 90, 0), green},     // beyond the far plane (depth 301)
        {Vector3(99.5f, 270, 0), green},  // nearer than the near plane (depth 0.5)
        {Vector3(105, 0, 0), green},      // centre 5 px off the right edge: still drawn
    });
    cloud.particles[2].lifeState = Gone;
    // The look's scale is the viewport's width over 1024, whatever its height.
    // 200 wide, the glow is drawn at k, the core (1 px at k = 1) one pixel
    // across with alpha k^2, on 100 lines as on 1536; 2048 wide both are twice
    // their size at k = 1.
    const double narrow = 200.0 / 1024.0;
    const struct {
        int width;
        int height;
        double glowScale;
        double coreScale;
        double coreAlpha;
    } views[] = {
        {200, 100, narrow, 1.0, narrow * narrow},
        {200, 1536, narrow, 1.0, narrow * narrow},
        {2048, 1536, 2.0, 2.0, 1.0},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(::testing::Message() << view.width << "x" << view.height);
        simpleView(cloud.sprites, view.width, view.height);
        cloud.draw();
        ASSERT_EQ(glrec::draws().size(), 1u);
        const std::vector<glrec::DrawnVertex>& got = glrec::draws()[0].vertices;

        struct Sprite {
            double x;
            double y;
            double red;
            double green;
            double blue;
        };
        const Sprite sprites[] = {
            {0.1, 0.0, 0.8, 0.1, 0.0},
            {0.0, 5.0 / 120.0, 0.0, 0.2, 1.0},
            {0.0, 0.0, 0.0, 0.5, 0.0},
            {1.05, 0.0, 0.0, 1.0, 0.0},
        };
        const double fog[] = {1.0, 1.0, 0.5, 1.0};
        ASSERT_EQ(got.size(), 4u * 8u);
        for (int i = 0; i < 4; ++i) {
            const Sprite& p = sprites[i];
            // The core's square of texels is 127 across from column 128, the glow's 105 from 0.
            std::vector<Corner> corners = quad(p.x, p.y, view.coreScale, view.width, view.height,
                                               (128 + 63 + 0.5) / 256.0, 63.0);
            const std::vector<Corner> glow =
                quad(p.x, p.y, 13.0 * view.glowScale, view.width, view.height, 52.5 / 256.0, 52.0);
            corners.insert(corners.end(), glow.begin(), glow.end());
            for (int k = 0; k < 8; ++k) {
                SCOPED_TRACE(::testing::Message() << "sprite " << i << (k < 4 ? " core" : " glow")
                                                  << " corner " << k % 4);
                const glrec::DrawnVertex& v = got[i * 8 + k];
                EXPECT_NEAR(v.position[0], corners[k].x, 1e-6);
                EXPECT_NEAR(v.position[1], corners[k].y, 1e-6);
                EXPECT_EQ(v.position[2], 0.0);
                EXPECT_EQ(v.position[3], 1.0);
                EXPECT_NEAR(v.texCoord[0], corners[k].s, 1e-6);
                EXPECT_NEAR(v.texCoord[1], corners[k].t, 1e-6);
                if (k < 4) {
                    // White, fogged, opaque but for what the scale takes off.
                    EXPECT_NEAR(v.colour[0], fog[i], 1e-6);
                    EXPECT_NEAR(v.colour[1], fog[i], 1e-6);
                    EXPECT_NEAR(v.colour[2], fog[i], 1e-6);
                    EXPECT_NEAR(v.colour[3], view.coreAlpha, 1e-7);
                } else {
                    // The particle's colour, fogged, at the glow's alpha whatever its own.
                    EXPECT_NEAR(v.colour[0], p.red, 1e-6);
                    EXPECT_NEAR(v.colour[1], p.green, 1e-6);
                    EXPECT_NEAR(v.colour[2], p.blue, 1e-6);
                    EXPECT_NEAR(v.colour[3], 0.09, 1e-7);
                }
            }
        }
    }
}

TEST_F(SpriteDraw, NearAndFarPlanesCullByTheCentreAsGLCullsAPoint) {
    // Depth d along the view axis: angle 90 sends the radius away from the eye.
    const struct {
        float radius;
        bool drawn;
    } cases[] = {
        {-98.9f, true},   // depth 1.1
        {-99.1f, false},  // depth 0.9
        {199.0f, true},   // depth 299
        {201.0f, false},  // depth 301
    };
    for (const auto& c : cases) {
        place({{Vector3(c.radius, 90, 0), Colour()}});
        simpleView(cloud.sprites);
        cloud.draw();
        EXPECT_EQ(glrec::draws().size(), c.drawn ? 1u : 0u) << c.radius;
        if (!c.drawn) {
            EXPECT_TRUE(glrec::calls().empty()) << "nothing to draw, nothing asked of GL";
        }
    }
}

// The draw's two halves: build reads only the view it is given, and submit
// draws what build left, under the view handed.
TEST_F(SpriteDraw, BuildTouchesNoGLAndSubmitDrawsWhatItBuilt) {
    place({{Vector3(10, 0, 0), Colour()}, {Vector3(20, 90, 5), Colour()}});
    cloud.sprites.setAtlas(7);
    const SpriteView view = simpleView(cloud.sprites, 200, 768);
    SpriteView wider = view;
    wider.viewport[2] = 2048;
    ASSERT_EQ(cloud.sprites.build(cloud.particles, cloud.particleCount, wider), 16);
    EXPECT_TRUE(glrec::calls().empty());
    cloud.sprites.submit(16, view);
    ASSERT_EQ(glrec::draws().size(), 1u);
    const std::vector<glrec::DrawnVertex>& got = glrec::draws()[0].vertices;
    ASSERT_EQ(got.size(), 16u);
    // The glow 2 x 13 x 2 px wide at 2048 columns.
    EXPECT_NEAR((got[5].position[0] - got[4].position[0]) * 2048.0 / 2.0, 52.0, 1e-4);
    EXPECT_TRUE(glrec::enabled(GL_FOG));
    EXPECT_FALSE(glrec::enabled(GL_TEXTURE_2D));
}

// A draw call that fails costs that draw alone: GL is left as the draw
// leaves it, never reading from address 0, and the next frame draws. The
// pointer calls only store an address, which no GL fails (the switch never
// fails them), so GL always holds the arrays.
TEST_F(SpriteDraw, AFailedDrawCallCostsThatDrawOnly) {
    place({{Vector3(10, 0, 0), Colour()}});
    for (const char* function : {"glEnableClientState", "glBindTexture", "glDrawArrays",
                                 "glVertexPointer", "glColorPointer"}) {
        SCOPED_TRACE(function);
        simpleView(cloud.sprites);
        glrec::faults().arm(1, function);
        cloud.draw();
        const bool fallible = faultModeOf("gl", function) != FaultMode::never;
        EXPECT_EQ(glrec::faults().failed(), fallible ? function : "");
        EXPECT_TRUE(glrec::driverFaults().empty()) << glrec::driverFaults().front();
        // The arrays and texturing are off again after it, and the next frame draws.
        EXPECT_FALSE(glrec::enabled(GL_TEXTURE_2D));
        glrec::clear();
        cloud.draw();
        EXPECT_EQ(glrec::draws().size(), 1u);
    }
}

TEST_F(SpriteDraw, ArraysAreSizedWithTheCloud) {
    place({{Vector3(10, 0, 0), Colour()}});
    EXPECT_EQ(cloud.sprites.room(), 1);
    cloud.generate(50.0f, 0.005f, 0.005f, 300);
    EXPECT_EQ(cloud.sprites.room(), 300);
    // A count beyond the room draws only what fits.
    SpriteBatch batch;
    ASSERT_TRUE(batch.reserve(2));
    simpleView(batch);
    batch.draw(cloud.particles, cloud.particleCount);
    ASSERT_EQ(glrec::draws().size(), 1u);
    EXPECT_LE(glrec::draws()[0].vertices.size(), 2u * 8u);
    EXPECT_TRUE(batch.reserve(0));
    EXPECT_EQ(batch.room(), 0);
    EXPECT_FALSE(batch.reserve(-1));
}

// FNV-1a over every value of every vertex drawn.
std::uint64_t hashDraws() {
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&h](double v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    };
    for (const glrec::Draw& d : glrec::draws()) {
        for (const glrec::DrawnVertex& v : d.vertices) {
            for (double x : v.position) add(x);
            for (double x : v.texCoord) add(x);
            for (double x : v.colour) add(x);
        }
    }
    return h;
}

// 1024 wide (k = 1) the look is the one it was written for: the arrays are,
// to the bit, those drawn before the sprites scaled with the view, at every
// height (hashes taken from that build, 8a8bf35, of these same clouds and
// views).
TEST(SpriteScale, At1024ColumnsEveryVertexIsAsBeforeTheScale) {
    const struct {
        int x, y, width, height;
        std::uint32_t seed;
        std::uint64_t hash;
    } cases[] = {
        {0, 0, 1024, 768, 7, 0x70d221a19a68f7a1ull},
        {40, 30, 1024, 576, 11, 0xe1d3e7287748b535ull},
        {1024, 0, 1024, 1536, 23, 0x32274e6f26e1f595ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        ParticleCloud cloud;
        randomSeed(c.seed);
        cloud.generate(50.0f, 0.005f, 0.005f, 2000);
        for (int i = 0; i < 100; ++i) cloud.advance(22.2f);
        glrec::reset();
        SpriteView view = recordedView(c.x, c.y, c.width, c.height, 300.0, 60.0f);
        view.fogged = true;
        view.fogStart = 30.0f;
        view.fogEnd = 90.0f;
        cloud.sprites.setView(view);
        cloud.draw();
        ASSERT_EQ(glrec::draws().size(), 1u);
        EXPECT_GT(glrec::draws()[0].vertices.size(), 1000u * 8u);
        EXPECT_EQ(hashDraws(), c.hash) << std::hex << hashDraws();
    }
}

}  // namespace
