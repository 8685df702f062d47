#pragma once

#include <string>
#include <vector>

// One character of a bitmap font as glBitmap draws it: `width` x `height`
// bits, rows bottom first, each row (width + 7) / 8 bytes with its leftmost
// pixel in the top bit; the origin lies `originX` pixels right of and
// `originY` above the bitmap's lower-left corner, and moves `advance` pixels
// right after it.
struct OverlayGlyph {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    int advance = 0;
    std::vector<unsigned char> rows;
};

// The printable characters, ' ' to '~' (host/fps_font.h's), and the
// baseline's height above the bottom edge, at zoom 1.
struct OverlayFont {
    static constexpr int first = ' ';
    static constexpr int last = '~';
    OverlayGlyph glyphs[last - first + 1];
    int baseline = 0;
};

// Screen pixels per pixel of the text in a view `width` pixels wide: the
// look's scale k there (cloud/sprite_look.h) to the nearest whole number, at
// least 1, so the text keeps its share of the screen as the disc does and is
// still legible on 4K.
int overlayZoom(int width);

// Draws `text` in the bottom-left corner of a `width` x `height` window, over
// the finished frame, at overlayZoom(width): margin, baseline and glyphs all
// that many times their size. Characters the font lacks are left out. The
// scene's GL state is left as it was.
void drawOverlayText(const OverlayFont& font, const std::string& text, int width, int height);
