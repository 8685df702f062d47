// The frame rate's font drawn for real (OSMesa) by the shared text overlay:
// the pixels of "FPS: 10" in the corner, upright and not mirrored, at the
// zoom of the view's width.
#include "host/fps_font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "offscreen/context.h"
#include "render/scene.h"

namespace {

TEST(FpsFont, TheTextIsDrawnUprightInTheCornerAtTheViewsZoom) {
    // Seven rows above the baseline, from the left margin; six columns a character.
    const char* const expected[] = {
        "#####.####...####...............#....###.", "#.....#...#.#......##..........##...#...#",
        "#.....#...#.#......##...........#...#..##", "####..####...###................#...#.#.#",
        "#.....#.........#..##...........#...##..#", "#.....#.........#..##...........#...#...#",
        "#.....#.....####...............###...###.",
    };
    const struct {
        int width;
        int height;
        int zoom;
    } views[] = {{96, 32, 1}, {2048, 64, 2}, {3840, 128, 4}};
    const OverlayFont& font = fpsFont();
    for (const auto& v : views) {
        SCOPED_TRACE(::testing::Message() << v.width << "x" << v.height);
        OffscreenContext gl;
        ASSERT_TRUE(gl.open(v.width, v.height));
        initScene(v.width, v.height);
        glClear(GL_COLOR_BUFFER_BIT);
        drawOverlayText(font, "FPS: 10", v.width, v.height);
        glFinish();

        const int z = v.zoom;
        const int left = 8 * z;
        const int top = v.height - (font.baseline + 7) * z;
        for (int row = 0; row < 7 * z; ++row) {
            std::string line;
            std::string want;
            for (int column = 0; column < 41 * z; ++column) {
                line += gl.pixel(left + column, top + row)[0] > 128 ? '#' : '.';
                want += expected[row / z][column / z];
            }
            EXPECT_EQ(line, want) << "row " << row << " from the top";
        }
        // Nothing outside the text's box.
        int litOutside = 0;
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x) {
                const bool inside = x >= left && x < left + 41 * z && y >= top && y < top + 7 * z;
                if (!inside && gl.pixel(x, y)[0] > 128) ++litOutside;
            }
        EXPECT_EQ(litOutside, 0);
    }
}

}  // namespace
