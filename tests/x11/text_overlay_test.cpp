/*
 * Checks the overlay's text by the GL calls it makes, read back from glrec's log, rather than by
 * pixels. A scene is drawn first, so the overlay starts from the matrix stacks a drawn frame
 * leaves. The calls after that point are then walked in order for placement and characters, and
 * the stack depths are compared with those from before.
 */
#include "x11/text_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene.h"
#include "tests/gl/recording_gl.h"

namespace {

// The calls between the overlay's first and last.
std::vector<glrec::Call> overlayCalls(std::size_t from) {
    const auto& all = glrec::calls();
    return std::vector<glrec::Call>(all.begin() + static_cast<long>(from), all.end());
}

TEST(TextOverlay, TextLandsInTheCornerAndTheScenesStateIsKept) {
    struct Case {
        int width;
        int height;
        int baseline;
        double moveX;  // from the window's centre, where the raster position starts
        double moveY;
    };
    // The move ends 8 pixels from the left edge and baseline pixels above the bottom: 1280x720
    // with baseline 8 gives -632 and -352. Halves are whole numbers, so a width of 801 counts from
    // 400.
    const Case cases[] = {
        {1280, 720, 8, 8 - 640, 8 - 360},
        {640, 480, 10, 8 - 320, 10 - 240},
        {801, 451, 8, 8 - 400, 8 - 225},
    };
    for (const Case& c : cases) {
        glrec::reset();
        initScene(c.width, c.height);
        updateScene(frameInterval);
        drawSceneView(c.width, c.height);
        const int modelview = glrec::stackDepth(GL_MODELVIEW);
        const int projection = glrec::stackDepth(GL_PROJECTION);
        const std::size_t from = glrec::calls().size();

        drawOverlayText(1000, "FPS: 9", c.width, c.height, c.baseline);

        const auto calls = overlayCalls(from);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().name, "glPushAttrib");
        EXPECT_EQ(calls.back().name, "glPopAttrib");
        // These flags remember what the walk has passed, which turns the order of calls into
        // something to expect.
        bool wholeWindow = false;
        bool moved = false;
        std::string drawn;
        for (const glrec::Call& call : calls) {
            // Only the modelview matrix is touched: the camera keeps the projection two deep.
            if (call.name == "glMatrixMode") {
                EXPECT_EQ(call.text(), "glMatrixMode(5888)");
            }
            if (call.name == "glViewport") {
                EXPECT_EQ(call.args,
                          (std::vector<double>{0, 0, double(c.width), double(c.height)}));
                wholeWindow = true;
            }
            if (call.name == "glRasterPos3f") {
                EXPECT_TRUE(wholeWindow) << "placed before the viewport";
            }
            if (call.name == "glBitmap") {
                // Arguments 4 and 5 of glBitmap are the raster position's move. Moving it this way
                // keeps it valid even where glRasterPos would be clipped.
                EXPECT_EQ(call.args[4], c.moveX) << c.width;
                EXPECT_EQ(call.args[5], c.moveY) << c.height;
                moved = true;
            }
            if (call.name == "glListBase") {
                EXPECT_EQ(call.text(), "glListBase(1000)");
            }
            if (call.name == "glCallLists") {
                EXPECT_TRUE(moved) << "drawn before the move to the corner";
                for (double code : call.args) drawn += static_cast<char>(code);
            }
        }
        // Also proves that glCallLists was called, so the check of moved above has run.
        EXPECT_EQ(drawn, "FPS: 9");
        EXPECT_EQ(glrec::stackDepth(GL_MODELVIEW), modelview);
        EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), projection);
        EXPECT_EQ(glrec::matrixMode(), static_cast<GLenum>(GL_MODELVIEW));
    }
}

TEST(TextOverlay, NoTextNoCalls) {
    glrec::reset();
    // Even the glPushAttrib and glPopAttrib pair must be left out.
    drawOverlayText(1000, "", 640, 480, 8);
    EXPECT_TRUE(glrec::calls().empty());
}

}  // namespace
