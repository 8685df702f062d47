#include "host/text_overlay.h"

#include <GL/gl.h>

#include "cloud/sprite_look.h"

namespace {

constexpr int leftMargin = 8;
// Straight ahead of the eye, well inside the scene's frustum, so the raster
// position set there is valid; it lands on the window's centre.
constexpr float aheadDistance = 10.0f;
// Zoomed rows are a whole multiple of 8 bytes wide, so they read the same at
// every unpack alignment GL may hold and none needs setting.
constexpr int rowBits = 64;

// The glyph `zoom` times as large, its rows padded to rowBits; returns the
// padded width.
int zoomGlyph(const OverlayGlyph& glyph, int zoom, std::vector<GLubyte>& out) {
    const int bytesIn = (glyph.width + 7) / 8;
    const int width = (glyph.width * zoom + rowBits - 1) / rowBits * rowBits;
    const int bytesOut = width / 8;
    out.assign(static_cast<std::size_t>(bytesOut) * glyph.height * zoom, 0);
    for (int row = 0; row < glyph.height * zoom; ++row) {
        const unsigned char* in = glyph.rows.data() + (row / zoom) * bytesIn;
        GLubyte* line = out.data() + static_cast<std::size_t>(row) * bytesOut;
        for (int x = 0; x < glyph.width * zoom; ++x) {
            const int from = x / zoom;
            if ((in[from / 8] & (0x80 >> (from % 8))) != 0)
                line[x / 8] = static_cast<GLubyte>(line[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return width;
}

}  // namespace

int overlayZoom(int width) {
    const int zoom = static_cast<int>(viewScale(width) + 0.5f);
    return zoom < 1 ? 1 : zoom;
}

void drawOverlayText(const OverlayFont& font, const std::string& text, int width, int height) {
    if (text.empty()) return;
    const int zoom = overlayZoom(width);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT);
    // The whole window, whatever viewport the frame ended on.
    glViewport(0, 0, width, height);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos3f(0.0f, 0.0f, -aheadDistance);
    // An empty bitmap moves the raster position in window pixels without
    // touching the projection's stack, which the camera keeps two deep.
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(leftMargin * zoom - width / 2),
             static_cast<float>(font.baseline * zoom - height / 2), nullptr);
    std::vector<GLubyte> zoomed;
    for (const char c : text) {
        if (c < OverlayFont::first || c > OverlayFont::last) continue;
        const OverlayGlyph& glyph = font.glyphs[c - OverlayFont::first];
        const float advance = static_cast<float>(glyph.advance * zoom);
        if (glyph.width <= 0 || glyph.height <= 0) {
            glBitmap(0, 0, 0.0f, 0.0f, advance, 0.0f, nullptr);
            continue;
        }
        const int bitmapWidth = zoomGlyph(glyph, zoom, zoomed);
        glBitmap(bitmapWidth, glyph.height * zoom, static_cast<float>(glyph.originX * zoom),
                 static_cast<float>(glyph.originY * zoom), advance, 0.0f, zoomed.data());
    }
    glPopMatrix();
    glPopAttrib();
}
