// The X11 host's side of the scene's host services: glXSwapBuffers (the clock
// is the Linux hosts', host/linux_clock.cpp).
#include "core/host_services.h"

#include <GL/glx.h>

#include "x11/host_services.h"

namespace {
Display* presentDisplay = nullptr;
Window presentWindow = None;
void (*presentBeforeSwap)() = nullptr;
}  // namespace

void presentOn(Display* display, Window window, void (*beforeSwap)()) {
    presentDisplay = display;
    presentWindow = window;
    presentBeforeSwap = beforeSwap;
}

void hostPresentFrame() {
    if (presentDisplay == nullptr) return;
    if (presentBeforeSwap != nullptr) presentBeforeSwap();
    glXSwapBuffers(presentDisplay, presentWindow);
}
