#include "x11/fps_overlay.h"

#include <GL/glx.h>

#include "core/host_services.h"
#include "host/fps_counter.h"
#include "x11/text_overlay.h"

namespace {

struct FpsShown {
    FpsCounter counter;
    unsigned listBase = 0;
    int baseline = 0;
    const DrawnWindow* drawn = nullptr;
};
FpsShown fpsShown;

}  // namespace

void drawFps() {
    fpsShown.counter.frameAt(hostMilliseconds());
    drawOverlayText(fpsShown.listBase, fpsShown.counter.text(), fpsShown.drawn->width,
                    fpsShown.drawn->height, fpsShown.baseline);
}

bool loadFpsFont(Display* display, const DrawnWindow& drawn) {
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font == nullptr) return false;
    constexpr int first = ' ';
    constexpr int count = '~' - ' ' + 1;
    const GLuint lists = glGenLists(count);
    if (lists == 0) {
        XFreeFont(display, font);
        return false;
    }
    glXUseXFont(font->fid, first, count, static_cast<int>(lists));
    // Mesa leaves the empty bitmap of a blank glyph out of the list, so the
    // space would not advance; a blank bitmap of one pixel does.
    static const GLubyte blank[4] = {};
    glNewList(lists + (' ' - first), GL_COMPILE);
    glBitmap(1, 1, 0.0f, 0.0f, static_cast<float>(XTextWidth(font, " ", 1)), 0.0f, blank);
    glEndList();
    fpsShown.listBase = lists - first;
    fpsShown.baseline = font->descent + 6;
    fpsShown.drawn = &drawn;
    XFreeFont(display, font);
    return true;
}
