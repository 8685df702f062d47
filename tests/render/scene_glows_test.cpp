// The scene's frames with the glows at the look's resolution, on the
// recording GL: which views reduce, the one texture they share, and what a
// failed call costs: at most the frame it spoils.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/scene.h"
#include "render/scene_input.h"
#include "render/scene_state.h"
#include "tests/gl/recording_gl.h"

namespace {

class SceneGlows : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        sceneReset();
        randomSeed(3);
        initScene(1920, 1080);
        glrec::clear();
    }
    void TearDown() override { sceneReset(); }

    // One frame from a clean log.
    static void frame() {
        glrec::clear();
        drawScene();
    }
    static int calls(const std::string& name) {
        int n = 0;
        for (const glrec::Call& c : glrec::calls()) n += c.name == name ? 1 : 0;
        return n;
    }
};

// A 1920x1080 view reduces: three draws a frame (glows, stretch, cores) and a
// copy, with the texture made in the first frame only.
TEST_F(SceneGlows, TheTextureIsMadeOnceAndEveryFrameReduces) {
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        frame();
        EXPECT_EQ(calls("glGenTextures"), n == 0 ? 1 : 0);
        EXPECT_EQ(glrec::draws().size(), 3u);
        EXPECT_EQ(glrec::copies().size(), 1u);
        EXPECT_EQ(glrec::texturesWithImage(), 2);
        EXPECT_EQ(glrec::pendingError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// After a call that failed, the frame's end sets the scene's state again,
// the texture with it: deleted, and made anew by the next frame, which is
// whole. Frame after frame of faults leaves no texture behind.
TEST_F(SceneGlows, LostStateMakesTheTextureAgainWithNoLeak) {
    frame();
    const GLuint first = theCloud.glows.textureName();
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        glrec::faults().armNext("glClear");
        frame();
        EXPECT_EQ(theCloud.glows.textureName(), 0u) << "deleted by the heal";
        frame();
        EXPECT_NE(theCloud.glows.textureName(), 0u);
        EXPECT_EQ(glrec::draws().size(), 3u);
        EXPECT_EQ(glrec::copies().size(), 1u);
        EXPECT_EQ(glrec::copies()[0].texture, theCloud.glows.textureName());
        EXPECT_EQ(glrec::texturesWithImage(), 2) << "the atlas and the glows' texture";
    }
    EXPECT_EQ(glrec::image(first), nullptr);
}

// A texture GL cannot make leaves every frame direct for the run, after
// later heals too, and what the failed call cost beside it is set again (a
// bind that failed leaves the image to the atlas, bound before it); a fresh
// context (initScene) tries again.
TEST_F(SceneGlows, ATextureThatCannotBeMadeLeavesTheRunDirect) {
    for (const char* function : {"glTexImage2D", "glBindTexture"}) {
        SCOPED_TRACE(function);
        // A fresh context.
        glrec::reset();
        initScene(1920, 1080);
        glrec::faults().armNext(function);
        frame();
        EXPECT_TRUE(theCloud.glows.failed());
        for (int n = 0; n < 3; ++n) {
            if (n == 1) glrec::faults().armNext("glClear");
            frame();
            ASSERT_EQ(glrec::draws().size(), 1u) << "drawn directly";
            // The atlas, whole (a frame whose call failed is set again after its draw).
            const glrec::Image* atlas = glrec::image(glrec::draws()[0].texture);
            if (n != 1) {
                ASSERT_NE(atlas, nullptr);
                EXPECT_EQ(atlas->internalFormat, GL_ALPHA8);
                EXPECT_EQ(atlas->width, 256);
            }
            for (const glrec::Call& c : glrec::calls()) {
                EXPECT_FALSE(c.name == "glTexImage2D" && c.args[2] == GL_RGB8) << "tried again";
            }
            EXPECT_TRUE(glrec::copies().empty());
        }
        EXPECT_EQ(glrec::texturesWithImage(), 1);
        initScene(1920, 1080);
        frame();
        EXPECT_FALSE(theCloud.glows.failed());
        EXPECT_EQ(glrec::draws().size(), 3u);
    }
}

// A desk of a 2560x1440, a 1920x1080 and a 1280x1024 monitor: the two large
// ones reduce, each in its own corner and scissor, the small one draws as
// ever; one texture, made once, holds the largest region. The recording GL's
// textures are at most 1024 across: the 2560 view takes a divisor of 3.
TEST_F(SceneGlows, EachLargeViewOfADeskReducesIntoItsOwnCorner) {
    ScreenLayout desk;
    desk.windowHeight = 1440;
    desk.views[desk.viewCount++] = ScreenRect{0, 0, 2560, 1440};
    desk.views[desk.viewCount++] = ScreenRect{2560, 360, 1920, 1080};
    desk.views[desk.viewCount++] = ScreenRect{4480, 0, 1280, 1024};
    sceneSetViews(desk);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        frame();
        EXPECT_EQ(calls("glGenTextures"), n == 0 ? 1 : 0);
        EXPECT_EQ(calls("glTexImage2D"), n == 0 ? 1 : 0);
        EXPECT_EQ(theCloud.glows.textureWidth(), 1024);
        EXPECT_EQ(theCloud.glows.textureHeight(), 1024);
        ASSERT_EQ(glrec::draws().size(), 7u);
        ASSERT_EQ(glrec::copies().size(), 2u);
        // GL's rows count from the bottom: the second monitor's lower edge is 0.
        EXPECT_EQ(glrec::copies()[0].from[0], 0);
        EXPECT_EQ(glrec::copies()[0].from[1], 0);
        EXPECT_EQ(glrec::copies()[0].size[0], 856);
        EXPECT_EQ(glrec::copies()[1].from[0], 2560);
        EXPECT_EQ(glrec::copies()[1].from[1], 0);
        EXPECT_EQ(glrec::copies()[1].size[0], 962);
        const glrec::Draw& small = glrec::draws()[6];
        EXPECT_EQ(small.state.viewport[0], 4480);
        EXPECT_EQ(small.state.viewport[1], 416);
        EXPECT_EQ(small.vertices.size() % 8, 0u) << "cores and glows together";
        // Each region's clear inside its own view, after the frame's own.
        ASSERT_EQ(glrec::clears().size(), 3u);
        EXPECT_FALSE(glrec::clears()[0].scissor);
        EXPECT_EQ(glrec::clears()[2].scissorBox[0], 2560);
        EXPECT_FALSE(glrec::enabled(GL_SCISSOR_TEST));
    }
}

}  // namespace
