#include "host/opaque_alpha.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene.h"
#include "tests/gl/recording_gl.h"

namespace {

using Texts = std::vector<std::string>;

const std::string colourBit = std::to_string(GL_COLOR_BUFFER_BIT);
const std::string bothBits = std::to_string(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

TEST(OpaqueAlpha, AlphaIsClearedToOneAloneThenMaskedForTheFrame) {
    glrec::reset();
    opaqueAlphaSetUp();
    opaqueAlphaBeforeFrame();
    opaqueAlphaBeforeFrame();
    const Texts frame = {"glClearColor(0, 0, 0, 1)", "glColorMask(0, 0, 0, 1)",
                         "glClear(" + colourBit + ")", "glColorMask(1, 1, 1, 0)"};
    Texts expected = {"glClearColor(0, 0, 0, 1)"};
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(glrec::texts(), expected);
}

// The scene's frames between the host's steps: the clear colour the scene
// sets is overridden before any frame, and every call of a frame that writes
// colour (its clear and the particles) runs with alpha masked.
TEST(OpaqueAlpha, NoWriteOfTheSceneReachesAlpha) {
    glrec::reset();
    initScene(640, 480);
    opaqueAlphaSetUp();
    for (int frame = 0; frame < 3; ++frame) {
        updateScene(frameInterval);
        opaqueAlphaBeforeFrame();
        drawSceneView(640, 480);
    }
    std::string clearColour;
    std::string mask = "glColorMask(1, 1, 1, 1)";  // GL's default
    int sceneClears = 0;
    int masks = 0;
    int drawCalls = 0;
    for (const glrec::Call& call : glrec::calls()) {
        const std::string text = call.text();
        if (call.name == "glClearColor") clearColour = text;
        if (call.name == "glColorMask") {
            mask = text;
            ++masks;
        }
        if (text == "glClear(" + bothBits + ")") {
            ++sceneClears;
            EXPECT_EQ(mask, "glColorMask(1, 1, 1, 0)");
            EXPECT_EQ(clearColour, "glClearColor(0, 0, 0, 1)");
        } else if (sceneClears > 0 && call.name != "glColorMask" && call.name != "glClear") {
            // Whatever the scene draws with after its clear.
            ++drawCalls;
            EXPECT_EQ(mask, "glColorMask(1, 1, 1, 0)") << text;
        }
    }
    EXPECT_EQ(sceneClears, 3);
    EXPECT_EQ(masks, 6);  // the host's two a frame; the scene sets none
    EXPECT_GT(drawCalls, 0);
}

// A GL call that fails makes the scene set its own state again, its clear
// colour of alpha 0 among it; the next frame's alpha must still clear to 1.
TEST(OpaqueAlpha, AlphaStaysOneAfterTheSceneSetsItsStateAgain) {
    glrec::reset();
    initScene(640, 480);
    opaqueAlphaSetUp();
    glrec::faults().arm(1, "glDrawArrays");
    for (int frame = 0; frame < 3; ++frame) {
        opaqueAlphaBeforeFrame();
        drawSceneView(640, 480);
    }
    EXPECT_EQ(glrec::faults().failed(), "glDrawArrays");
    int alphaClears = 0;
    for (const glrec::Clear& clear : glrec::clears()) {
        if (clear.mask != GL_COLOR_BUFFER_BIT) continue;
        ++alphaClears;
        EXPECT_EQ(clear.colour[3], 1.0) << "alpha clear " << alphaClears;
    }
    EXPECT_EQ(alphaClears, 3);
}

}  // namespace
