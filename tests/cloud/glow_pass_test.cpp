// The glows at the look's resolution on the recording GL: the divisor each
// view gets, the cores' colours against the direct frame's order of blends,
// the tiles the stretch covers, and what a frame of the pass asks of GL, on
// one view and on a desk, with its texture's life through faults.
#include "cloud/glow_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cloud/core_light.h"
#include "cloud/glow_plan.h"
#include "cloud/glow_tiles.h"
#include "cloud/particle_cloud.h"
#include "cloud/sprite_atlas.h"
#include "cloud/sprite_look.h"
#include "core/random.h"
#include "recorded_view.h"
#include "recording_gl.h"

namespace {

TEST(GlowPlan, TheDivisorFollowsTheScaleAndWhatATextureHolds) {
    const struct {
        int width;
        int height;
        int maxTexture;  // 0: not known
        int divisor;
        int regionWidth;
        int regionHeight;
    } cases[] = {
        // Under 1.1 k = 2 every view draws directly: the preview, 4:3, 720p, 1680.
        {200, 150, 0, 0, 0, 0},
        {1024, 768, 0, 0, 0, 0},
        {1280, 720, 0, 0, 0, 0},
        {1680, 1050, 0, 0, 0, 0},
        {1861, 1047, 0, 0, 0, 0},
        {1862, 1048, 0, 2, 933, 526},
        {1920, 1080, 0, 2, 962, 542},
        {2560, 1440, 0, 2, 1282, 722},
        {3840, 2160, 0, 4, 962, 542},
        {7680, 4320, 0, 8, 962, 542},
        // Portrait: the width sets the scale.
        {1080, 1920, 0, 0, 0, 0},
        {2160, 3840, 0, 2, 1082, 1922},
        // A texture too small for the region takes the next divisor that fits,
        // while a reduced pixel spans at most 2 k of the view's.
        {2560, 1440, 1024, 3, 856, 482},
        {1920, 1080, 1024, 2, 962, 542},
        {3840, 2160, 512, 0, 0, 0},
        {7680, 4320, 1024, 8, 962, 542},
        {7680, 4320, 512, 0, 0, 0},
        {1920, 1080, 512, 0, 0, 0},
        {0, 1080, 0, 0, 0, 0},
        {1920, -1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << ", textures up to " << c.maxTexture);
        const GlowPlan plan = planGlows(c.width, c.height, c.maxTexture);
        EXPECT_EQ(plan.divisor, c.divisor);
        EXPECT_EQ(plan.regionWidth, c.regionWidth);
        EXPECT_EQ(plan.regionHeight, c.regionHeight);
    }
    EXPECT_EQ(powerOfTwoAtLeast(1), 1);
    EXPECT_EQ(powerOfTwoAtLeast(962), 1024);
    EXPECT_EQ(powerOfTwoAtLeast(1024), 1024);
    EXPECT_EQ(powerOfTwoAtLeast(1025), 2048);
}

// A glow's or a core's quad centred (x, y) pixels from the view's lower left
// corner, `reach` pixels out, as SpriteBatch leaves it.
void putQuad(SpriteVertex* out, double x, double y, double reach, int width, int height,
             const float colour[4]) {
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int c = 0; c < 4; ++c) {
        out[c] = SpriteVertex{static_cast<float>(2.0 * (x + corners[c][0] * reach) / width - 1.0),
                              static_cast<float>(2.0 * (y + corners[c][1] * reach) / height - 1.0),
                              0.0f,
                              0.0f,
                              colour[0],
                              colour[1],
                              colour[2],
                              colour[3]};
    }
}

struct Placed {
    double x;
    double y;
    float colour[3];
    float fog;
};

// The glows and cores of these particles in a view w x h at the look's scale k.
void putSprites(const std::vector<Placed>& placed, int w, int h, std::vector<SpriteVertex>& glows,
                std::vector<SpriteVertex>& cores) {
    const double k = viewScale(w);
    glows.assign(placed.size() * 4, SpriteVertex{});
    cores.assign(placed.size() * 4, SpriteVertex{});
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        const float glow[4] = {p.colour[0] * p.fog, p.colour[1] * p.fog, p.colour[2] * p.fog,
                               glowAlpha};
        const float core[4] = {p.fog, p.fog, p.fog, 1.0f};
        putQuad(&glows[4 * i], p.x, p.y, 13.0 * k, w, h, glow);
        putQuad(&cores[4 * i], p.x, p.y, k, w, h, core);
    }
}

// What the direct frame blends over core i after it: its own glow and every
// later one, in index order, at the core's centre, in double precision.
void expectedCore(const std::vector<Placed>& placed, std::size_t i, double k, double out[3]) {
    double through = 1.0;
    double light[3] = {0.0, 0.0, 0.0};
    for (std::size_t j = i; j < placed.size(); ++j) {
        const double d = std::hypot(placed[j].x - placed[i].x, placed[j].y - placed[i].y) / k;
        const double a = glowAlpha * std::min(1.0, std::max(0.0, 13.0 - d));
        for (int c = 0; c < 3; ++c)
            light[c] = a * placed[j].colour[c] * placed[j].fog + (1.0 - a) * light[c];
        through *= 1.0 - a;
    }
    for (int c = 0; c < 3; ++c) out[c] = through * placed[i].fog + light[c];
}

TEST(CoreLight, EachCoreTakesTheColourTheLaterGlowsGiveIt) {
    constexpr int w = 1920;
    constexpr int h = 1080;
    const double k = viewScale(w);
    // By hand: a white glow before the core leaves it alone; its own red glow
    // and a blue one after it, whose rim is half over it, cover it.
    const std::vector<Placed> placed = {
        {900.0, 500.0, {1.0f, 1.0f, 1.0f}, 1.0f},
        {900.0, 500.0, {1.0f, 0.0f, 0.0f}, 1.0f},
        {900.0 + 12.5 * k, 500.0, {0.0f, 0.0f, 1.0f}, 1.0f},
    };
    std::vector<SpriteVertex> glows;
    std::vector<SpriteVertex> cores;
    putSprites(placed, w, h, glows, cores);
    CoreLight light;
    ASSERT_TRUE(light.reserve(3));
    ASSERT_TRUE(light.apply(glows.data(), cores.data(), 3, w, h, static_cast<float>(k)));
    // Red: through 0.91, light 0.09; blue half over it: a = 0.045.
    const double shown[3] = {0.955 * (0.91 + 0.09), 0.955 * 0.91, 0.955 * 0.91 + 0.045};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(cores[4 + corner].red, shown[0], 1e-5);
        EXPECT_NEAR(cores[4 + corner].green, shown[1], 1e-5);
        EXPECT_NEAR(cores[4 + corner].blue, shown[2], 1e-5);
        EXPECT_EQ(cores[4 + corner].alpha, 1.0f) << "the core's own alpha";
    }
    EXPECT_FALSE(light.apply(glows.data(), cores.data(), 4, w, h, static_cast<float>(k)))
        << "more particles than the room";
}

// Many particles piled up and spread past the view's edges, fogged: every
// core that can show is the direct frame's own blend of the glows after it;
// one wholly off the view keeps its colour.
TEST(CoreLight, APileOfGlowsAgreesWithTheDirectOrderOfBlends) {
    const struct {
        int width;
        int height;
    } views[] = {{1920, 1080}, {3840, 2160}, {2160, 3840}};
    for (const auto& v : views) {
        SCOPED_TRACE(::testing::Message() << v.width << "x" << v.height);
        const double k = viewScale(v.width);
        randomSeed(5);
        std::vector<Placed> placed;
        for (int i = 0; i < 1500; ++i) {
            const auto spread = [](int side) {
                return (randomNext() / 32767.0) * side * 1.2 - side * 0.1;
            };
            const double x =
                i % 3 == 0 ? v.width / 2.0 + (randomNext() % 200 - 100) : spread(v.width);
            const double y =
                i % 3 == 0 ? v.height / 2.0 + (randomNext() % 200 - 100) : spread(v.height);
            placed.push_back({x,
                              y,
                              {randomNext() / 32767.0f, randomNext() / 32767.0f, 1.0f},
                              0.3f + 0.7f * (randomNext() / 32767.0f)});
        }
        placed.push_back({-40.0 * k, 10.0, {1.0f, 1.0f, 1.0f}, 0.5f});
        std::vector<SpriteVertex> glows;
        std::vector<SpriteVertex> cores;
        putSprites(placed, v.width, v.height, glows, cores);
        CoreLight light;
        ASSERT_TRUE(light.reserve(static_cast<int>(placed.size())));
        ASSERT_TRUE(light.apply(glows.data(), cores.data(), static_cast<int>(placed.size()),
                                v.width, v.height, static_cast<float>(k)));
        double worst = 0.0;
        for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
            const Placed& p = placed[i];
            if (p.x < -k || p.x > v.width + k || p.y < -k || p.y > v.height + k) continue;
            double want[3];
            expectedCore(placed, i, k, want);
            worst = std::max({worst, std::fabs(cores[4 * i].red - want[0]),
                              std::fabs(cores[4 * i].green - want[1]),
                              std::fabs(cores[4 * i].blue - want[2])});
        }
        // Float against double: far under a level.
        EXPECT_LT(worst, 1e-4);
        EXPECT_EQ(cores[4 * (placed.size() - 1)].red, 0.5f);
    }
}

// The stretch's quads cover every pixel a glow's quad reaches or comes
// within one reduced pixel of, and leave alone what lies a tile beyond all.
TEST(GlowTiles, TheStretchCoversWhereGlowsReachAndNoMore) {
    constexpr int w = 1920;
    constexpr int h = 1080;
    constexpr int d = 2;
    constexpr int tile = 16;
    const double reach = 13.0 * viewScale(w);
    const std::vector<Placed> placed = {
        {100.0, 100.0, {1, 1, 1}, 1.0f},
        {1919.0, 540.0, {1, 1, 1}, 1.0f},  // past the right edge
        {700.0, -20.0, {1, 1, 1}, 1.0f},   // below the bottom
        {-500.0, 500.0, {1, 1, 1}, 1.0f},  // wholly off the view
    };
    std::vector<SpriteVertex> glows;
    std::vector<SpriteVertex> cores;
    putSprites(placed, w, h, glows, cores);
    GlowTiles tiles;
    const StretchMap map{d, 1, 1024, 1024};
    const int built = tiles.build(glows.data(), static_cast<int>(placed.size()), w, h, tile, map);
    ASSERT_GT(built, 0);
    ASSERT_EQ(built % 4, 0);

    std::vector<char> covered(static_cast<std::size_t>(w) * h, 0);
    const SpriteVertex* q = tiles.quads();
    for (int i = 0; i < built; i += 4) {
        const int x0 = static_cast<int>(std::lround((q[i].x + 1.0) * w / 2.0));
        const int x1 = static_cast<int>(std::lround((q[i + 2].x + 1.0) * w / 2.0));
        const int y0 = static_cast<int>(std::lround((q[i].y + 1.0) * h / 2.0));
        const int y1 = static_cast<int>(std::lround((q[i + 2].y + 1.0) * h / 2.0));
        ASSERT_TRUE(x0 >= 0 && x1 <= w && y0 >= 0 && y1 <= h && x0 < x1 && y0 < y1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered[static_cast<std::size_t>(y) * w + x] += 1;
        // A corner reads the texel margin + x / d.
        for (int c = 0; c < 4; ++c) {
            const double px = (q[i + c].x + 1.0) * w / 2.0;
            const double py = (q[i + c].y + 1.0) * h / 2.0;
            EXPECT_NEAR(q[i + c].s * 1024.0, 1.0 + px / d, 1e-3);
            EXPECT_NEAR(q[i + c].t * 1024.0, 1.0 + py / d, 1e-3);
            EXPECT_EQ(q[i + c].alpha, 1.0f);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double nearest = 1e9;  // from the nearest glow's square, in pixels
            for (const Placed& p : placed) {
                const double dx = std::max(0.0, std::fabs(x + 0.5 - p.x) - reach);
                const double dy = std::max(0.0, std::fabs(y + 0.5 - p.y) - reach);
                nearest = std::min(nearest, std::max(dx, dy));
            }
            const char got = covered[static_cast<std::size_t>(y) * w + x];
            ASSERT_LE(got, 1) << "drawn twice at " << x << "," << y;
            if (nearest <= d) {
                ASSERT_EQ(got, 1) << "not stretched at " << x << "," << y;
            } else if (nearest > d + 2 * tile) {
                ASSERT_EQ(got, 0) << "stretched at " << x << "," << y;
            }
        }
    }
}

class GlowFrame : public ::testing::Test {
  protected:
    ParticleCloud cloud;
    GLuint atlas = 0;

    void SetUp() override {
        glrec::reset();
        randomSeed(7);
        cloud.generate(50.0f, 0.005f, 0.005f, 300);
        atlas = createSpriteAtlas();
        cloud.sprites.setAtlas(atlas);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glrec::clear();
    }
    // A view of this size at (x, y), scissored as a desk's views are, handed
    // to the sprites, its viewport set in GL.
    SpriteView hand(int x, int y, int w, int h, bool scissored = false) {
        SpriteView view = recordedView(x, y, w, h, 300.0, 100.0f);
        view.scissored = scissored;
        cloud.sprites.setView(view);
        if (scissored) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
        }
        return view;
    }
    // The texture made for these views, from a clean log.
    void makeFor(std::initializer_list<ViewSize> views) {
        const std::vector<ViewSize> list(views);
        cloud.glows.makeTexture(list.data(), static_cast<int>(list.size()));
        glrec::clear();
    }
};

bool isIdentity(const glrec::Matrix& m) {
    const glrec::Matrix one = glrec::identity();
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(m.m[i] - one.m[i]) > 1e-7) return false;
    }
    return true;
}

// One view 1920x1080 (divisor 2), alone in its drawable and as one monitor of
// a desk: the glows into the region in the view's corner, copied, the region
// cleared, the stretch without blending, the cores blended over it; and the
// quads are those the direct frame draws, glows and cores apart.
TEST_F(GlowFrame, AFrameDrawsTheGlowsReducedThenStretchesThemThenTheCores) {
    const struct {
        const char* name;
        int x, y;
        bool scissored;
    } views[] = {{"the whole drawable", 0, 0, false}, {"a desk's monitor", 1024, 200, true}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const SpriteView view = hand(v.x, v.y, 1920, 1080, v.scissored);
        // Drawn directly first, for the quads to compare with.
        cloud.glows.setEnabled(false);
        glrec::clear();
        cloud.draw();
        ASSERT_EQ(glrec::draws().size(), 1u);
        const std::vector<glrec::DrawnVertex> direct = glrec::draws()[0].vertices;
        cloud.glows.setEnabled(true);

        makeFor({{1920, 1080}});
        const GLuint texture = cloud.glows.textureName();
        ASSERT_NE(texture, 0u);
        const glrec::Image* image = glrec::image(texture);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->internalFormat, GL_RGB8);
        EXPECT_EQ(image->width, 1024);
        EXPECT_EQ(image->height, 1024);

        cloud.draw();
        const auto& draws = glrec::draws();
        ASSERT_EQ(draws.size(), 3u);
        const std::size_t particles = direct.size() / 8;

        // The glows, into the 962x542 region past the one-pixel margin.
        const glrec::Draw& glows = draws[0];
        EXPECT_EQ(std::vector<GLint>(glows.state.viewport, glows.state.viewport + 4),
                  (std::vector<GLint>{v.x, v.y, 962, 542}));
        EXPECT_EQ(glows.texture, atlas);
        EXPECT_TRUE(glows.state.blend);
        EXPECT_TRUE(isIdentity(glows.state.modelview));
        EXPECT_NEAR(glows.state.projection.m[0], 960.0 / 962.0, 1e-6);
        EXPECT_NEAR(glows.state.projection.m[5], 540.0 / 542.0, 1e-6);
        EXPECT_NEAR(glows.state.projection.m[12], (2.0 + 960.0) / 962.0 - 1.0, 1e-6);
        EXPECT_NEAR(glows.state.projection.m[13], (2.0 + 540.0) / 542.0 - 1.0, 1e-6);
        ASSERT_EQ(glows.vertices.size(), 4 * particles);

        // Copied after it, then the region cleared, inside the scissor.
        ASSERT_EQ(glrec::copies().size(), 1u);
        const glrec::Copy& copy = glrec::copies()[0];
        EXPECT_EQ(copy.texture, texture);
        EXPECT_GT(copy.at, glows.at);
        EXPECT_LT(copy.at, draws[1].at);
        EXPECT_EQ(std::vector<GLint>({copy.offset[0], copy.offset[1], copy.from[0], copy.from[1],
                                      copy.size[0], copy.size[1]}),
                  (std::vector<GLint>{0, 0, v.x, v.y, 962, 542}));
        ASSERT_EQ(glrec::clears().size(), 1u);
        const glrec::Clear& clear = glrec::clears()[0];
        EXPECT_EQ(clear.mask, static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT));
        EXPECT_TRUE(clear.scissor);
        EXPECT_EQ(std::vector<GLint>(clear.scissorBox, clear.scissorBox + 4),
                  (std::vector<GLint>{v.x, v.y, 962, 542}));
        EXPECT_GT(clear.at, copy.at);
        EXPECT_LT(clear.at, draws[1].at);

        // The stretch: the texture over the view, replacing what is there.
        const glrec::Draw& stretch = draws[1];
        EXPECT_EQ(stretch.texture, texture);
        EXPECT_FALSE(stretch.state.blend);
        EXPECT_EQ(std::vector<GLint>(stretch.state.viewport, stretch.state.viewport + 4),
                  (std::vector<GLint>{v.x, v.y, 1920, 1080}));
        EXPECT_TRUE(isIdentity(stretch.state.projection));
        EXPECT_FALSE(stretch.vertices.empty());
        for (const glrec::DrawnVertex& corner : stretch.vertices)
            for (double c : corner.colour) ASSERT_EQ(c, 1.0);

        // The cores last, blended, at full resolution.
        const glrec::Draw& cores = draws[2];
        EXPECT_EQ(cores.texture, atlas);
        EXPECT_TRUE(cores.state.blend);
        EXPECT_TRUE(isIdentity(cores.state.projection));
        EXPECT_EQ(std::vector<GLint>(cores.state.viewport, cores.state.viewport + 4),
                  (std::vector<GLint>{v.x, v.y, 1920, 1080}));
        ASSERT_EQ(cores.vertices.size(), 4 * particles);

        // The same quads as the direct frame's, in index order; only the cores' colours differ.
        for (std::size_t i = 0; i < particles; ++i) {
            for (int c = 0; c < 4; ++c) {
                const glrec::DrawnVertex& core = direct[8 * i + c];
                const glrec::DrawnVertex& glow = direct[8 * i + 4 + c];
                for (int axis = 0; axis < 2; ++axis) {
                    ASSERT_EQ(glows.vertices[4 * i + c].position[axis], glow.position[axis]);
                    ASSERT_EQ(glows.vertices[4 * i + c].texCoord[axis], glow.texCoord[axis]);
                    ASSERT_EQ(cores.vertices[4 * i + c].position[axis], core.position[axis]);
                    ASSERT_EQ(cores.vertices[4 * i + c].texCoord[axis], core.texCoord[axis]);
                }
                ASSERT_EQ(glows.vertices[4 * i + c].colour[3], glow.colour[3]);
                ASSERT_EQ(cores.vertices[4 * i + c].colour[3], core.colour[3]);
                ASSERT_LE(cores.vertices[4 * i + c].colour[0], 1.0 + 1e-6);
            }
        }

        // Left as the direct frame leaves GL: blending on, texturing off, the
        // scissor as it was, the view's matrices.
        EXPECT_TRUE(glrec::enabled(GL_BLEND));
        EXPECT_FALSE(glrec::enabled(GL_TEXTURE_2D));
        EXPECT_EQ(glrec::enabled(GL_SCISSOR_TEST), v.scissored);
        glrec::clear();
        glClear(GL_COLOR_BUFFER_BIT);
        if (v.scissored) {
            EXPECT_EQ(std::vector<GLint>(glrec::clears()[0].scissorBox,
                                         glrec::clears()[0].scissorBox + 4),
                      (std::vector<GLint>{v.x, v.y, 1920, 1080}));
        }
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(glrec::top(GL_MODELVIEW).m[i], view.modelview[i]) << i;
            EXPECT_EQ(glrec::top(GL_PROJECTION).m[i], view.projection[i]) << i;
        }
        cloud.glows.forget();
        glDisable(GL_SCISSOR_TEST);
    }
}

// One texture for every view of a desk, made for the largest region and
// not again while the views fit it; a larger view later makes one more, in
// place of the old; a view that draws directly needs none.
TEST_F(GlowFrame, OneTextureServesEveryViewAndIsMadeAgainOnlyForALargerOne) {
    glrec::setMaxTextureSize(4096);
    const ViewSize small[] = {{1024, 768}, {1280, 720}};
    EXPECT_FALSE(cloud.glows.needsTexture(small, 2));
    const ViewSize desk[] = {{1920, 1080}, {3840, 2160}, {2560, 1440}, {1280, 1024}};
    ASSERT_TRUE(cloud.glows.needsTexture(desk, 4));
    cloud.glows.makeTexture(desk, 4);
    const GLuint first = cloud.glows.textureName();
    // 962x542, 962x542 and 1282x722 in one.
    EXPECT_EQ(cloud.glows.textureWidth(), 2048);
    EXPECT_EQ(cloud.glows.textureHeight(), 1024);
    EXPECT_FALSE(cloud.glows.needsTexture(desk, 4));
    for (const ViewSize& v : desk)
        EXPECT_EQ(cloud.glows.reduces(v.width, v.height), v.width >= 1862) << v.width;
    EXPECT_EQ(glrec::texturesWithImage(), 2);

    const ViewSize tall[] = {{2160, 3840}};
    ASSERT_TRUE(cloud.glows.needsTexture(tall, 1));
    glrec::clear();
    cloud.glows.makeTexture(tall, 1);
    EXPECT_NE(cloud.glows.textureName(), first);
    EXPECT_EQ(glrec::image(first), nullptr) << "the old texture deleted";
    EXPECT_EQ(cloud.glows.textureWidth(), 2048);
    EXPECT_EQ(cloud.glows.textureHeight(), 2048);
    EXPECT_FALSE(cloud.glows.needsTexture(desk, 4)) << "the larger still holds the desk";
    EXPECT_EQ(glrec::texturesWithImage(), 2);

    // GL lost state: deleted, and wanted again.
    cloud.glows.forget();
    EXPECT_EQ(cloud.glows.textureName(), 0u);
    EXPECT_EQ(glrec::texturesWithImage(), 1);
    EXPECT_TRUE(cloud.glows.needsTexture(desk, 4));
    EXPECT_FALSE(cloud.glows.failed());
}

// Where GL cannot make the texture (any of its calls fails, as a GL out of
// memory answers the same again), the views draw directly for the run, and
// nothing is left behind: no texture, no error. Where its textures are too
// small for any region, none is asked for. A fresh context tries again.
TEST_F(GlowFrame, ATextureThatCannotBeMadeLeavesTheViewsDirect) {
    const ViewSize view[] = {{1920, 1080}};
    for (const char* function :
         {"glGetIntegerv", "glGenTextures", "glBindTexture", "glTexImage2D", "glTexParameteri"}) {
        SCOPED_TRACE(function);
        cloud.glows.restart();
        glrec::faults().armNext(function);
        ASSERT_TRUE(cloud.glows.needsTexture(view, 1));
        EXPECT_FALSE(cloud.glows.makeTexture(view, 1)) << "the caller sets its state again";
        ASSERT_FALSE(glrec::faults().failedCalls().empty());
        EXPECT_EQ(glrec::faults().failedCalls().back().function, function);
        EXPECT_TRUE(cloud.glows.failed());
        EXPECT_EQ(cloud.glows.textureName(), 0u);
        EXPECT_EQ(glrec::texturesWithImage(), 1) << "only the atlas";
        EXPECT_EQ(glrec::pendingError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_FALSE(cloud.glows.needsTexture(view, 1));
        glrec::faults().arm(0, "");
        hand(0, 0, 1920, 1080);
        glrec::clear();
        cloud.draw();
        EXPECT_EQ(glrec::draws().size(), 1u) << "drawn directly";
        EXPECT_TRUE(glrec::copies().empty());
    }
    cloud.glows.restart();
    EXPECT_TRUE(cloud.glows.needsTexture(view, 1));

    glrec::setMaxTextureSize(256);
    glrec::clear();
    EXPECT_TRUE(cloud.glows.makeTexture(view, 1));
    EXPECT_FALSE(cloud.glows.failed());
    EXPECT_EQ(cloud.glows.textureName(), 0u);
    EXPECT_FALSE(cloud.glows.needsTexture(view, 1));
    for (const std::string& text : glrec::texts()) EXPECT_NE(text.rfind("glGenTextures", 0), 0u);
}

}  // namespace
