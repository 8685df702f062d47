// The scene's host services on Windows: the multimedia timer and the window's
// device context.
#include "core/host_services.h"

#include <windows.h>
// mmsystem.h needs the base types of windows.h first.
#include <mmsystem.h>

#include "app/host_state.h"

std::uint32_t hostMilliseconds() {
    return static_cast<std::uint32_t>(timeGetTime());
}

bool hostRequestTimerPeriod(unsigned periodMs) {
    return timeBeginPeriod(static_cast<UINT>(periodMs)) == TIMERR_NOERROR;
}

void hostReleaseTimerPeriod(unsigned periodMs) {
    timeEndPeriod(static_cast<UINT>(periodMs));
}

void hostPresentFrame() {
    if (SwapBuffers(windowDC)) startupFinished = true;
}
