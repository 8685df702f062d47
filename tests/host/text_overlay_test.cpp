#include "host/text_overlay.h"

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

// Glyphs 3 x 5 with the origin 1 right of and 2 above their corner, each
// advancing by 4 plus its place in the font, so the moves name the text.
OverlayFont testFont(int baseline) {
    OverlayFont font;
    for (int i = 0; i <= OverlayFont::last - OverlayFont::first; ++i)
        font.glyphs[i] = OverlayGlyph{3, 5, 1, 2, 4 + i, std::vector<unsigned char>(5, 0xE0)};
    font.baseline = baseline;
    return font;
}

TEST(TextOverlay, ZoomIsTheLooksScaleToAWholeNumber) {
    const struct {
        int width;
        int zoom;
    } cases[] = {{100, 1},  {1024, 1}, {1535, 1}, {1536, 2},
                 {2559, 2}, {2560, 3}, {3840, 4}, {7680, 8}};
    for (const auto& c : cases) EXPECT_EQ(overlayZoom(c.width), c.zoom) << c.width;
}

TEST(TextOverlay, TextLandsInTheCornerAtTheViewsZoomAndTheScenesStateIsKept) {
    struct Case {
        int width;
        int height;
        int baseline;
        int zoom;
        double moveX;  // from the window's centre, where the raster position starts
        double moveY;
    };
    const Case cases[] = {
        {1280, 720, 8, 1, 8 - 640, 8 - 360},
        {640, 480, 10, 1, 8 - 320, 10 - 240},
        {801, 451, 8, 1, 8 - 400, 8 - 225},
        // The zoom follows the width, as the sprites do: a portrait view keeps 1.
        {1080, 1920, 8, 1, 8 - 540, 8 - 960},
        {2048, 1152, 8, 2, 16 - 1024, 16 - 576},
        {3840, 2160, 10, 4, 32 - 1920, 40 - 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        glrec::reset();
        initScene(c.width, c.height);
        updateScene(frameInterval);
        drawSceneView(c.width, c.height);
        const int modelview = glrec::stackDepth(GL_MODELVIEW);
        const int projection = glrec::stackDepth(GL_PROJECTION);
        const std::size_t from = glrec::calls().size();

        drawOverlayText(testFont(c.baseline), "FPS: 9", c.width, c.height);

        const auto calls = overlayCalls(from);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().name, "glPushAttrib");
        EXPECT_EQ(calls.back().name, "glPopAttrib");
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
            if (call.name != "glBitmap") continue;
            if (!moved) {
                EXPECT_EQ(call.args[4], c.moveX);
                EXPECT_EQ(call.args[5], c.moveY);
                moved = true;
                continue;
            }
            // Each glyph zoomed whole: its rows padded to 64 bits, its origin
            // and advance scaled alike.
            const double z = c.zoom;
            EXPECT_EQ(call.args[0], 64.0 * ((3 * c.zoom + 63) / 64));
            EXPECT_EQ(call.args[1], 5 * z);
            EXPECT_EQ(call.args[2], 1 * z);
            EXPECT_EQ(call.args[3], 2 * z);
            EXPECT_EQ(call.args[5], 0.0);
            drawn += static_cast<char>(OverlayFont::first + call.args[4] / z - 4);
        }
        EXPECT_EQ(drawn, "FPS: 9");
        EXPECT_EQ(glrec::stackDepth(GL_MODELVIEW), modelview);
        EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), projection);
        EXPECT_EQ(glrec::matrixMode(), static_cast<GLenum>(GL_MODELVIEW));
    }
}

TEST(TextOverlay, NoTextNoCalls) {
    glrec::reset();
    drawOverlayText(testFont(8), "", 640, 480);
    EXPECT_TRUE(glrec::calls().empty());
}

}  // namespace
