/*
 * Builds a small bitmap font as OpenGL display lists, one for each printable ASCII character, for
 * drawing the frame rate. The glyph table holds the shapes as text; loadFpsFont packs them into
 * bits, compiles a glBitmap call per character and hands back the list base in the font. It needs
 * a current OpenGL context, and the lists belong to that context.
 */
#include "wayland/fps_font.h"

#include <GL/gl.h>

namespace {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
constexpr float advance = 6.0f;
constexpr int first = ' ';
constexpr int count = '~' - ' ' + 1;

struct Glyph {
    char code;
    // Top row first; '#' is lit.
    const char* rows[glyphHeight];
};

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

}  // namespace

bool loadFpsFont(FpsFont& font) {
    const GLuint lists = glGenLists(count);
    if (lists == 0) return false;
    // Saves the caller's unpack settings, which the alignment set below would otherwise change for
    // later uploads.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // One byte a row, bottom row first, as glBitmap reads them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = first; code < first + count; ++code) {
        GLubyte bits[glyphHeight] = {};
        // A character with no glyph keeps its zero bits: it draws nothing but still moves the
        // raster position by advance.
        for (const Glyph& glyph : glyphs) {
            if (glyph.code != code) continue;
            // Row 0 is the bottom one, hence the reversed index, and column 0 goes to the top bit:
            // .##.. becomes 0x60.
            for (int row = 0; row < glyphHeight; ++row)
                for (int column = 0; column < glyphWidth; ++column)
                    if (glyph.rows[glyphHeight - 1 - row][column] == '#')
                        bits[row] = static_cast<GLubyte>(bits[row] | (0x80 >> column));
        }
        glNewList(lists + static_cast<GLuint>(code - first), GL_COMPILE);
        glBitmap(8, glyphHeight, 0.0f, 0.0f, advance, 0.0f, bits);
        glEndList();
    }
    glPopClientAttrib();
    // Shifted so that base plus character code gives the list: '0' is 48, and lists - 32 + 48 is
    // lists + 16, where the loop put it.
    font.listBase = lists - first;
    font.baseline = 8;
    return true;
}
