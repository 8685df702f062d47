// The scene's host services on Windows: the multimedia timer and the window's
// device context.
#include "core/host_services.h"

#include "app/host_state.h"
#include "app/multimedia_timer.h"

namespace {

// Loaded at the first reading of the clock, while the program's objects are
// made, before anything else could load a winmm.dll by its name.
const MultimediaTimer& multimediaTimer() {
    static MultimediaTimer timer;
    static bool loaded = false;
    if (!loaded) {
        timer = loadMultimediaTimer();
        loaded = true;
    }
    return timer;
}

}  // namespace

std::uint32_t hostMilliseconds() {
    return static_cast<std::uint32_t>(multimediaTimer().now());
}

bool hostRequestTimerPeriod(unsigned periodMs) {
    return multimediaTimer().beginPeriod(static_cast<UINT>(periodMs)) == TIMERR_NOERROR;
}

void hostReleaseTimerPeriod(unsigned periodMs) {
    multimediaTimer().endPeriod(static_cast<UINT>(periodMs));
}

void hostPresentFrame() {
    // Without a context there is nothing to present, and GDI would load an
    // opengl32.dll by its name, from wherever the search finds one.
    if (glContext == nullptr) return;
    if (SwapBuffers(windowDC)) startupFinished = true;
}
