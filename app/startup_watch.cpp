#include "app/startup_watch.h"

#include "app/host_state.h"
#include "app/saver_running.h"
#include "core/host_services.h"
#include "render/scene_time.h"

namespace {

constexpr DWORD pollMs = 100;

const char stuckText[] =
    "Orbivane could not start: the display driver gave no picture within 8 seconds.";

DWORD WINAPI showStuck(LPVOID) {
    MessageBoxA(nullptr, stuckText, "Error", MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
    return 0;
}

}  // namespace

void startStartupWatch() {
    startupFinished = false;
    DWORD id = 0;
    // Without the thread there is no bound, and nothing else changes.
    HANDLE thread = CreateThread(nullptr, 0, watchStartup, nullptr, 0, &id);
    if (thread != nullptr) CloseHandle(thread);
}

DWORD WINAPI watchStartup(LPVOID) {
    // A message box of start-up's own counts too: under a driver that
    // failed to start it may never show, and nobody can answer it.
    for (DWORD waited = 0; waited < startupLimitMs; waited += pollMs) {
        Sleep(pollMs);
        if (startupFinished) return 0;
    }
    // The main thread is stuck in the driver: only this thread can act, and
    // only with calls that need nothing of it.
    DWORD id = 0;
    HANDLE box = CreateThread(nullptr, 0, showStuck, nullptr, 0, &id);
    if (box != nullptr) {
        WaitForSingleObject(box, startupMessageMs);
        CloseHandle(box);
    }
    // Only now: should the driver give in meanwhile, the main thread goes on
    // with start-up and sets the flag, which must not outlive the process.
    if (runMode == saver) clearSaverRunning();
    hostReleaseTimerPeriod(static_cast<unsigned>(theTimer.timerPeriod()));
    // Not ExitProcess first: that would wait on the driver's own clean-up,
    // which may be stuck as well; but it is all that is left.
    if (!TerminateProcess(GetCurrentProcess(), 0)) ExitProcess(0);
    return 0;
}
