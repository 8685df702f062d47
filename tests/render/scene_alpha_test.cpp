// Alpha kept at 1 on a drawable that has it: one clear writes it with the
// colour, and nothing drawn after the clear reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene.h"
#include "tests/gl/recording_gl.h"
#include "tests/host_services/recording_host.h"

namespace {

const std::string fullMask = "glColorMask(1, 1, 1, 1)";
const std::string alphaMasked = "glColorMask(1, 1, 1, 0)";

class SceneAlpha : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        hostrec::reset();
        initScene(640, 480);
        sceneKeepAlphaOpaque(true);
    }
    void TearDown() override { sceneKeepAlphaOpaque(false); }
};

// Every clear runs unmasked (a partial mask makes it a read and write of
// every pixel), of colour alone, to opaque black; every call between one
// clear and the next runs with alpha masked.
TEST_F(SceneAlpha, EachFrameClearsAlphaWithTheColourThenMasksItForTheDraws) {
    for (int frame = 0; frame < 3; ++frame) {
        updateScene(frameInterval);
        drawSceneView(640, 480);
    }
    std::string clearColour;
    std::string mask = fullMask;  // GL's default
    int clears = 0;
    int draws = 0;
    for (const glrec::Call& call : glrec::calls()) {
        const std::string text = call.text();
        if (call.name == "glClearColor") clearColour = text;
        if (call.name == "glColorMask") {
            mask = text;
        } else if (call.name == "glClear") {
            ++clears;
            EXPECT_EQ(text, "glClear(" + std::to_string(GL_COLOR_BUFFER_BIT) + ")");
            EXPECT_EQ(mask, fullMask);
            EXPECT_EQ(clearColour, "glClearColor(0, 0, 0, 1)");
        } else if (clears > 0) {
            ++draws;
            EXPECT_EQ(mask, alphaMasked) << text;
        }
    }
    EXPECT_EQ(clears, 3);
    EXPECT_GT(draws, 0);
    // What the host draws over the frame (the frame rate) leaves alpha alone too.
    EXPECT_EQ(mask, alphaMasked);
}

// A failed call makes the scene set its state again, the clear colour among
// it: the next frames still clear alpha to 1.
TEST_F(SceneAlpha, AlphaStillClearsToOneAfterLostStateIsSetAgain) {
    glrec::faults().arm(1, "glDrawArrays");
    for (int frame = 0; frame < 3; ++frame) drawSceneView(640, 480);
    EXPECT_EQ(glrec::faults().failed(), "glDrawArrays");
    ASSERT_EQ(glrec::clears().size(), 3u);
    for (const glrec::Clear& clear : glrec::clears()) EXPECT_EQ(clear.colour[3], 1.0);
}

// Given up again, the scene clears to alpha 0 and never touches the mask.
TEST_F(SceneAlpha, WithoutItTheMaskIsLeftAloneAndAlphaClearsToZero) {
    sceneKeepAlphaOpaque(false);
    glrec::clear();
    drawSceneView(640, 480);
    for (const glrec::Call& call : glrec::calls()) EXPECT_NE(call.name, "glColorMask");
    ASSERT_EQ(glrec::clears().size(), 1u);
    EXPECT_EQ(glrec::clears()[0].colour[3], 0.0);
}

}  // namespace
