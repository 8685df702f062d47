// The web page's host: the saver in a canvas that fills the browser's window.
// It maps the page's events to the scene's entry points and paces frames by
// the hosts' rule; the scene draws through our GL over WebGL (web/gl_subset).
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/host_services.h"
#include "host/fps_counter.h"
#include "host/frame_loop.h"
#include "host/key_map.h"
#include "host/saver_ending.h"
#include "render/scene.h"
#include "render/scene_input.h"
#include "render/scene_replay.h"
#include "render/scene_time.h"
#include "web/gl_subset.h"
#include "web/page.h"
#include "web/page_options.h"

namespace {

constexpr const char* canvas = "#canvas";
// The longest step the page hands the scene (sceneLimitStep): a frame later
// than this was a stalled tab or a machine waking from sleep, which the page
// is not always told of. Far above a frame on the slowest software GL (about
// 45 ms at 1920x1080).
constexpr float longestStepMs = 250.0f;
constexpr const char* noWebgl =
    "Orbivane draws with WebGL, which this browser does not offer or has turned off.";

struct Page {
    PageOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int width = 0;
    int height = 0;
    bool hidden = false;
    bool lost = false;
    // The saver runs (full screen) until input ends it; else its prompt shows.
    bool saverRunning = false;
    SaverEnding ending;
    // Where the pointer was last seen on the screen, in CSS pixels. The saver
    // measures its moves from there: the screen's position stays put while
    // full screen moves the page under a resting pointer, where the browsers'
    // movementX/Y do not (Firefox adds the toolbar that went away to the
    // first move's movementY).
    bool pointerSeen = false;
    double pointerScreenX = 0.0;
    double pointerScreenY = 0.0;
    bool firstFrame = true;
    bool stillDrawn = false;
    long frameTimer = 0;
    FpsCounter fps;
    // For the page's own tests: frames drawn, and the animation time handed to the scene.
    unsigned frames = 0;
    double sceneMs = 0.0;
    double firstFrameAtMs = -1.0;
    // What ended the saver last.
    const char* endedBy = "";
};
Page page;

// The canvas' drawable at the device's pixels: its CSS size times devicePixelRatio.
// CSS size times devicePixelRatio, or the browser's own count (the canvas'
// observer) where it gives one within a pixel of that: exact where the
// product is not whole (a ratio of 1.25 or 1.5). Further apart, the count is
// the one to doubt: a DevTools emulation of another ratio leaves it as it was.
bool fitCanvas() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    int width = static_cast<int>(std::lround(cssWidth * ratio));
    int height = static_cast<int>(std::lround(cssHeight * ratio));
    int countedWidth = 0;
    int countedHeight = 0;
    if (canvasDevicePixels(countedWidth, countedHeight) && std::abs(countedWidth - width) <= 1 &&
        std::abs(countedHeight - height) <= 1) {
        width = countedWidth;
        height = countedHeight;
    }
    if (width == page.width && height == page.height) return false;
    page.width = width;
    page.height = height;
    emscripten_set_canvas_element_size(canvas, width, height);
    return true;
}

void draw() {
    if (page.width <= 0 || page.height <= 0) return;
    drawSceneView(page.width, page.height);
    ++page.frames;
    if (page.firstFrameAtMs < 0.0) page.firstFrameAtMs = pageMilliseconds();
    if (page.options.fps) {
        page.fps.frameAt(hostMilliseconds());
        showFpsText(page.fps.text().c_str());
    }
}

bool running() {
    return !page.hidden && !page.lost;
}

void frame(void*);

void schedule(double waitMs) {
    if (page.frameTimer != 0) emscripten_clear_timeout(page.frameTimer);
    page.frameTimer = emscripten_set_timeout(frame, waitMs, nullptr);
}

// The page's steps of the hosts' frame loop (host/frame_loop.h): a pass at
// a time, each woken by a timer set for the wait the last one left.
struct PageSteps {
    bool ready() const { return running(); }
    void update(float elapsedMs) {
        updateScene(elapsedMs);
        page.sceneMs += elapsedMs;
    }
    void draw(bool updated) {
        if (fitCanvas() || updated) ::draw();
    }
    bool stopped() const { return false; }
};

void frame(void*) {
    page.frameTimer = 0;
    if (!running()) return;
    if (page.options.still) {
        if (fitCanvas() || !page.stillDrawn) draw();
        page.stillDrawn = true;
        return;
    }
    PageSteps steps;
    schedule(runFramePass(steps, frameInterval, page.firstFrame).waitMs);
}

// Hidden, or without a context: no frame and no time.
void pauseOrGo() {
    if (!running()) {
        sceneUnseen();
        return;
    }
    sceneSeenAgain();
    schedule(0.0);
}

// The pointer is measured from where it was last seen, or else from where it
// is first seen: where it rests counts as still.
void startSaver() {
    page.saverRunning = true;
    page.ending = SaverEnding();
    if (page.pointerSeen)
        page.ending.ends({InputKind::pointerEnter, page.pointerScreenX, page.pointerScreenY});
    showStartPrompt(false);
    enterFullScreen();
    holdWakeLock(true);
}

void endSaver(const char* why) {
    page.saverRunning = false;
    page.endedBy = why;
    holdWakeLock(false);
    leaveFullScreen();
    showStartPrompt(true);
}

const char* inputName(InputKind kind) {
    switch (kind) {
        case InputKind::keyPress:
            return "key";
        case InputKind::buttonPress:
            return "button";
        case InputKind::axis:
            return "wheel";
        case InputKind::touchDown:
            return "touch";
        case InputKind::pointerMotion:
            return "pointer motion";
        default:
            return "other";
    }
}

// In saver mode: the prompt takes a key or click to start, the running saver
// ends on input as the other hosts' savers do. True when the event was ours.
bool saverInput(const InputEvent& event) {
    if (!page.saverRunning) {
        if (event.kind == InputKind::keyPress || event.kind == InputKind::buttonPress ||
            event.kind == InputKind::touchDown) {
            startSaver();
            return true;
        }
        return false;
    }
    if (page.ending.ends(event)) endSaver(inputName(event.kind));
    return true;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (page.options.window) return applyDomKey(e->code, pressed) == KeyOutcome::handled;
    // A key held on from before repeats; only a new press counts.
    if (pressed && e->repeat) return page.saverRunning;
    return saverInput({pressed ? InputKind::keyPress : InputKind::keyRelease});
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (page.options.window) return EM_FALSE;
    page.pointerSeen = true;
    page.pointerScreenX = static_cast<double>(e->screenX);
    page.pointerScreenY = static_cast<double>(e->screenY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            return saverInput({InputKind::buttonPress});
        case EMSCRIPTEN_EVENT_MOUSEUP:
            return saverInput({InputKind::buttonRelease});
        default:
            if (!page.saverRunning) return EM_FALSE;
            return saverInput({InputKind::pointerMotion, page.pointerScreenX, page.pointerScreenY});
    }
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent*, void*) {
    return !page.options.window && page.saverRunning && saverInput({InputKind::axis});
}

EM_BOOL onTouch(int, const EmscriptenTouchEvent*, void*) {
    if (page.options.window) return EM_FALSE;
    saverInput({InputKind::touchDown});
    return EM_TRUE;
}

// Leaving full screen by the browser's own key (Escape) ends the saver too.
EM_BOOL onFullScreen(int, const EmscriptenFullscreenChangeEvent* e, void*) {
    if (page.saverRunning && !e->isFullscreen) endSaver("full screen left");
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    releaseViewKeys();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    page.hidden = e->hidden != 0;
    if (page.hidden) releaseViewKeys();
    // The browser dropped the wake lock with the page; the running saver takes it again.
    if (!page.hidden && page.saverRunning) holdWakeLock(true);
    pauseOrGo();
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (running()) schedule(0.0);
    return EM_FALSE;
}

// Returning true keeps the default off, which lets the context come back.
EM_BOOL onContextLost(int, const void*, void*) {
    page.lost = true;
    glSubsetContextLost();
    pauseOrGo();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    emscripten_webgl_make_context_current(page.context);
    if (!glSubsetContextRestored()) return EM_FALSE;
    sceneContextRestored();
    page.lost = false;
    // The still frame is drawn again; a running one goes on.
    page.stillDrawn = false;
    pauseOrGo();
    return EM_FALSE;
}

bool openContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Opaque, as the other hosts' windows: the scene's alpha is no see-through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    // The other hosts' GL draws without multisampling; so does the page.
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    page.context = emscripten_webgl_create_context(canvas, &attributes);
    if (page.context <= 0) return false;
    emscripten_webgl_make_context_current(page.context);
    return glSubsetOpen();
}

void listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, onKey);
    // The pointer on the canvas alone: the prompt's link stays a link (the
    // prompt lets every other pointer event through to the canvas), and a
    // touch's default, which the browser keeps on the document, can be
    // stopped there: else the mouse events it brings after the touch would
    // end the saver it just started.
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, onWheel);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_fullscreenchange_callback(document, nullptr, EM_TRUE, onFullScreen);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, onBlur);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    emscripten_set_resize_callback(window, nullptr, EM_TRUE, onResize);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_TRUE, onContextRestored);
}

}  // namespace

// The canvas changed size. Its observer runs before the browser paints, so
// the frame is drawn again at once at the new size: the browser never shows a
// cleared or stretched canvas (and a screenshot of a still frame is whole).
extern "C" EMSCRIPTEN_KEEPALIVE void orbivane_canvas_resized() {
    if (running() && fitCanvas()) draw();
}

// What the page's tests read: the host's counters and the view the scene holds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orbivane_state() {
    static char text[320];
    const Vector3 angles = sceneViewAngles();
    std::snprintf(text, sizeof text,
                  "{\"frames\":%u,\"sceneMs\":%.3f,\"firstFrameMs\":%.1f,\"width\":%d,"
                  "\"height\":%d,\"saver\":%s,\"endedBy\":\"%s\",\"angles\":[%.4f,%.4f,%.4f],"
                  "\"distance\":%.4f}",
                  page.frames, page.sceneMs, page.firstFrameAtMs, page.width, page.height,
                  page.saverRunning ? "true" : "false", page.endedBy, static_cast<double>(angles.x),
                  static_cast<double>(angles.y), static_cast<double>(angles.z),
                  static_cast<double>(sceneViewDistance()));
    return text;
}

int main() {
    page.options = readPageOptions(pageSearch());
    if (!openContext()) {
        showPageMessage(noWebgl);
        return 0;
    }
    fitCanvas();
    if (page.options.seeded)
        initSceneSeeded(page.width, page.height, page.options.seed);
    else
        initScene(page.width, page.height);
    if (page.options.still) advanceSceneBy(page.options.timeMs);
    sceneLimitStep(longestStepMs);
    showStartPrompt(!page.options.window && !page.options.still);

    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        page.hidden = visibility.hidden != 0;
    listen();
    watchCanvasSize();
    pauseOrGo();
    return 0;
}
