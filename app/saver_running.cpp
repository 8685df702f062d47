#include "app/saver_running.h"

#include <windows.h>

#include "app/host_state.h"

namespace {

constexpr int clearTries = 3;

bool setFlag(BOOL running) {
    BOOL previous = FALSE;
    return SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<UINT>(running), &previous,
                                 0) != FALSE;
}

}  // namespace

void setSaverRunning() {
    saverRunningSet = setFlag(TRUE);
}

void holdSaverRunning() {
    // The NT line keeps those keys to itself, and without a password nothing is guarded.
    if (runMode != saver || saverRunningSet || isWindowsNT || !usePassword) return;
    saverRunningSet = setFlag(TRUE);
}

void clearSaverRunning() {
    for (int i = 0; i < clearTries && !setFlag(FALSE); ++i) {
    }
}
