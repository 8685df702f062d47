// The frame rate's font drawn for real (OSMesa) by the shared text overlay:
// the pixels of "FPS: 10" in the corner, upright and not mirrored.
#include "wayland/fps_font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "host/text_overlay.h"
#include "offscreen/context.h"
#include "render/scene.h"

namespace {

TEST(FpsFont, TheTextIsDrawnUprightInTheCorner) {
    constexpr int width = 96;
    constexpr int height = 32;
    OffscreenContext gl;
    ASSERT_TRUE(gl.open(width, height));
    initScene(width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    FpsFont font;
    ASSERT_TRUE(loadFpsFont(font));
    drawOverlayText(font.listBase, "FPS: 10", width, height, font.baseline);
    glFinish();

    // Seven rows above the baseline, from the left margin; six columns a character.
    const char* const expected[] = {
        "#####.####...####...............#....###.", "#.....#...#.#......##..........##...#...#",
        "#.....#...#.#......##...........#...#..##", "####..####...###................#...#.#.#",
        "#.....#.........#..##...........#...##..#", "#.....#.........#..##...........#...#...#",
        "#.....#.....####...............###...###.",
    };
    constexpr int left = 8;
    const int top = height - font.baseline - 7;
    std::string drawn;
    for (int row = 0; row < 7; ++row) {
        std::string line;
        for (int column = 0; column < 41; ++column)
            line += gl.pixel(left + column, top + row)[0] > 128 ? '#' : '.';
        EXPECT_EQ(line, expected[row]) << "row " << row << " from the top";
    }
    // Nothing outside the text's box.
    int litOutside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= left && x < left + 41 && y >= top && y < top + 7;
            if (!inside && gl.pixel(x, y)[0] > 128) ++litOutside;
        }
    EXPECT_EQ(litOutside, 0);
}

}  // namespace
