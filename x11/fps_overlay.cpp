/*
 * Shows the frame rate using glyphs copied once from the X server. loadFpsFont has the server draw
 * the characters into a pixmap, turns the image read back into packed bitmaps and remembers the
 * window whose size the text is laid out for. drawFps then counts a frame and draws the counter's
 * text from those bitmaps, with no further X calls of its own. Both share fpsShown, so loadFpsFont
 * must have succeeded before the first drawFps.
 */
#include "x11/fps_overlay.h"

#include <X11/Xutil.h>

#include "core/host_services.h"
#include "host/fps_counter.h"
#include "host/text_overlay.h"

namespace {

struct FpsShown {
    FpsCounter counter;
    OverlayFont font;
    // Borrowed, and null until loadFpsFont sets it; drawFps follows it unchecked.
    const DrawnWindow* drawn = nullptr;
};
FpsShown fpsShown;

// A null per_char is Xlib's way of saying that all glyphs have the metrics in max_bounds. A code
// outside the font's range gets them too, which keeps the index inside the array: with a first
// code of 32, 65 reads entry 33.
const XCharStruct& metricsOf(const XFontStruct& font, int code) {
    if (font.per_char == nullptr || code < static_cast<int>(font.min_char_or_byte2) ||
        code > static_cast<int>(font.max_char_or_byte2))
        return font.max_bounds;
    return font.per_char[code - static_cast<int>(font.min_char_or_byte2)];
}

// The server's glyphs as bitmaps: each drawn in its own cell of a one-bit
// pixmap, read back in one image, so the overlay can draw them at any zoom.
bool readGlyphs(Display* display, const XFontStruct& x, OverlayFont& font) {
    constexpr int count = OverlayFont::last - OverlayFont::first + 1;
    // Room for glyphs that reach left of their origin, so that they stay out of the cell before.
    // With a least lbearing of -2 and a greatest rbearing of 7, cells are 9 wide and cell 3 has
    // its origin at 3 * 9 + 2 = 29.
    const int left = x.min_bounds.lbearing < 0 ? -x.min_bounds.lbearing : 0;
    const int cellWidth = left + (x.max_bounds.rbearing > 1 ? x.max_bounds.rbearing : 1);
    const int ascent = x.max_bounds.ascent;
    const int cellHeight = ascent + x.max_bounds.descent > 0 ? ascent + x.max_bounds.descent : 1;
    const Pixmap pixmap =
        XCreatePixmap(display, DefaultRootWindow(display), static_cast<unsigned>(cellWidth * count),
                      static_cast<unsigned>(cellHeight), 1);
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetFont(display, gc, x.fid);
    // A new pixmap's contents are undefined, so it is cleared to 0 before the glyphs are drawn in
    // 1.
    XSetForeground(display, gc, 0);
    XFillRectangle(display, pixmap, gc, 0, 0, static_cast<unsigned>(cellWidth * count),
                   static_cast<unsigned>(cellHeight));
    XSetForeground(display, gc, 1);
    for (int i = 0; i < count; ++i) {
        const char c = static_cast<char>(OverlayFont::first + i);
        XDrawString(display, pixmap, gc, i * cellWidth + left, ascent, &c, 1);
    }
    XImage* image = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(cellWidth * count),
                              static_cast<unsigned>(cellHeight), 1, XYPixmap);
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    // The image is the client's own copy, so the pixmap and the GC are already freed here, on
    // failure as well.
    if (image == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        const XCharStruct& m = metricsOf(x, OverlayFont::first + i);
        OverlayGlyph& glyph = font.glyphs[i];
        glyph.width = m.rbearing - m.lbearing;
        glyph.height = m.ascent + m.descent;
        glyph.originX = -m.lbearing;
        glyph.originY = m.descent;
        glyph.advance = m.width;
        // A blank such as the space may have no ink box: it keeps its advance and gets no rows.
        if (glyph.width <= 0 || glyph.height <= 0) {
            glyph.width = glyph.height = 0;
            continue;
        }
        // Rows are padded to whole bytes: a glyph 9 wide takes 2 bytes a row.
        const int bytes = (glyph.width + 7) / 8;
        glyph.rows.assign(static_cast<std::size_t>(bytes) * glyph.height, 0);
        for (int row = 0; row < glyph.height; ++row) {
            // Bottom row first: the one `descent - 1` below the baseline.
            const int y = ascent + m.descent - 1 - row;
            for (int column = 0; column < glyph.width; ++column) {
                const int px = i * cellWidth + left + m.lbearing + column;
                // XGetPixel does not check its coordinates, so pixels outside the image are left
                // blank.
                if (px < 0 || px >= cellWidth * count || y < 0 || y >= cellHeight) continue;
                if (XGetPixel(image, px, y) == 0) continue;
                unsigned char& byte =
                    glyph.rows[static_cast<std::size_t>(row) * bytes + column / 8];
                // The leftmost pixel is the highest bit: column 0 sets 0x80 of the first byte,
                // column 9 sets 0x40 of the second.
                byte = static_cast<unsigned char>(byte | (0x80 >> (column % 8)));
            }
        }
    }
    XDestroyImage(image);
    return true;
}

}  // namespace

void drawFps() {
    fpsShown.counter.frameAt(hostMilliseconds());
    drawOverlayText(fpsShown.font, fpsShown.counter.text(), fpsShown.drawn->width,
                    fpsShown.drawn->height);
}

bool loadFpsFont(Display* display, const DrawnWindow& drawn) {
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font == nullptr) return false;
    const bool read = readGlyphs(display, *font, fpsShown.font);
    fpsShown.font.baseline = font->descent + 6;
    // The address is kept, not the size, so a resize shows in the next drawFps; `drawn` must
    // outlive the last one.
    fpsShown.drawn = &drawn;
    XFreeFont(display, font);
    return read;
}
