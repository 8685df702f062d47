// The scene's host services on Linux: CLOCK_MONOTONIC in milliseconds and
// glXSwapBuffers.
#include "core/host_services.h"

#include <GL/glx.h>
#include <time.h>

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

std::uint32_t hostMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncated to 32 bits, so the timer's modulo-2^32 spans hold as on Windows.
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
    return static_cast<std::uint32_t>(ms);
}

// The monotonic clock reads to the millisecond already; no period to ask for.
bool hostRequestTimerPeriod(unsigned) {
    return true;
}

void hostReleaseTimerPeriod(unsigned) {}

void hostPresentFrame() {
    if (presentDisplay == nullptr) return;
    if (presentBeforeSwap != nullptr) presentBeforeSwap();
    glXSwapBuffers(presentDisplay, presentWindow);
}
