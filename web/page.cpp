#include "web/page.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, searchText, (char* out, int room), {
    stringToUTF8(location.search, out, room);
});

EM_JS(void, setPromptShown, (int shown), {
    document.getElementById("prompt").hidden = !shown;
});

// page.js's, which also tells why the program could not start.
EM_JS(void, setMessage, (const char* text), {
    orbivaneMessage(UTF8ToString(text));
});

EM_JS(void, setFpsText, (const char* text), {
    var fps = document.getElementById("fps");
    fps.textContent = UTF8ToString(text);
    fps.hidden = false;
});

// The canvas' parent goes full screen, so the prompt can show over it.
EM_JS(void, requestFullScreen, (), {
    var stage = document.getElementById("stage");
    var request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (!request) return;
    var done = request.call(stage);
    if (done && done.catch) done.catch(function() {});
});

EM_JS(void, exitFullScreen, (), {
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    if (!(document.fullscreenElement || document.webkitFullscreenElement) || !exit) return;
    var done = exit.call(document);
    if (done && done.catch) done.catch(function() {});
});

// The browser lets the lock go when the page is hidden; it is asked for again
// while held when the page shows.
EM_JS(void, setWakeLock, (int held), {
    var page = Module.page = Module.page || {};
    page.wakeLockWanted = !!held;
    if (!held) {
        if (page.wakeLock) page.wakeLock.release().catch(function() {});
        page.wakeLock = null;
        return;
    }
    if (!navigator.wakeLock || page.wakeLock || document.hidden) return;
    navigator.wakeLock.request("screen").then(function(lock) {
        if (page.wakeLockWanted) page.wakeLock = lock;
        else lock.release().catch(function() {});
    }, function() {});
});
// The browser's own count of the canvas' device pixels, where it gives one:
// exact where CSS size times devicePixelRatio (1.25, 1.5) is not whole.
EM_JS(void, observeCanvas, (), {
    if (typeof ResizeObserver !== "function") return;
    var observer = new ResizeObserver(function(entries) {
        var box = entries[entries.length - 1].devicePixelContentBoxSize;
        var page = Module.page = Module.page || {};
        page.devicePixels = box && box[0] ? [box[0].inlineSize, box[0].blockSize] : null;
        Module._orbivane_canvas_resized();
    });
    var canvas = document.getElementById("canvas");
    try {
        observer.observe(canvas, {box: "device-pixel-content-box"});
    } catch (e) {
        observer.observe(canvas);
    }
});
EM_JS(int, observedPixels, (int* size), {
    var pixels = Module.page && Module.page.devicePixels;
    if (!pixels) return 0;
    HEAP32[size >> 2] = pixels[0];
    HEAP32[(size >> 2) + 1] = pixels[1];
    return 1;
});
// clang-format on

}  // namespace

std::string pageSearch() {
    // Longer than any address of ours; a longer one is cut, and what is cut is not ours.
    char text[2048] = "";
    searchText(text, static_cast<int>(sizeof text));
    return text;
}

void showStartPrompt(bool shown) {
    setPromptShown(shown ? 1 : 0);
}

void showPageMessage(const char* text) {
    setMessage(text);
}

void showFpsText(const char* text) {
    setFpsText(text);
}

void enterFullScreen() {
    requestFullScreen();
}

void leaveFullScreen() {
    exitFullScreen();
}

void holdWakeLock(bool held) {
    setWakeLock(held ? 1 : 0);
}

bool canvasDevicePixels(int& width, int& height) {
    int size[2] = {0, 0};
    if (observedPixels(size) == 0) return false;
    width = size[0];
    height = size[1];
    return true;
}

void watchCanvasSize() {
    observeCanvas();
}

double pageMilliseconds() {
    return emscripten_get_now();
}
