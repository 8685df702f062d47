/*
 * Turns small character pictures into a bitmap font and draws the frame rate with it. makeFont
 * packs the pictures into one-byte rows, fpsFont keeps the single font built that way, and drawFps
 * feeds the host clock to the counter before drawing the counter's text.
 */
#include "host/fps_font.h"

#include <vector>

#include "core/host_services.h"

namespace {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
// Five columns of glyph and one blank between neighbours.
constexpr int advance = 6;

struct Glyph {
    char code;
    // Top row first; '#' is lit.
    const char* rows[glyphHeight];
};

// Covers the characters of the counter's text except the space, which needs no lit pixels.
const Glyph glyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
};

// The font, made from the glyphs above.
OverlayFont makeFont() {
    OverlayFont font;
    for (int code = OverlayFont::first; code <= OverlayFont::last; ++code) {
        OverlayGlyph& out = font.glyphs[code - OverlayFont::first];
        // One byte a row, bottom row first, as glBitmap reads them.
        out = OverlayGlyph{8, glyphHeight, 0, 0, advance, std::vector<unsigned char>(glyphHeight)};
        // A code with no picture matches nothing here and keeps its zeroed rows, so it stays blank
        // but still advances 6.
        for (const Glyph& glyph : glyphs) {
            if (glyph.code != code) continue;
            // Column 0 goes to the top bit. The bottom row of '1', ".###.", lights columns 1 to 3:
            // 0x40 | 0x20 | 0x10 = 0x70, stored in rows[0].
            for (int row = 0; row < glyphHeight; ++row)
                for (int column = 0; column < glyphWidth; ++column)
                    if (glyph.rows[glyphHeight - 1 - row][column] == '#')
                        out.rows[row] =
                            static_cast<unsigned char>(out.rows[row] | (0x80 >> column));
        }
    }
    font.baseline = 8;
    return font;
}

}  // namespace

// The font is built on the first call; later calls return the same object.
const OverlayFont& fpsFont() {
    static const OverlayFont font = makeFont();
    return font;
}

// Each call counts as one frame, so call it once per frame shown, or the rate comes out wrong.
void drawFps(FpsCounter& counter, int width, int height) {
    counter.frameAt(hostMilliseconds());
    drawOverlayText(fpsFont(), counter.text(), width, height);
}
