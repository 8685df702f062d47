#include "app/main_loop.h"

#include <cmath>

int runMainLoop(DWORD updatePriority, DWORD waitPriority) {
    return runMainLoopWith(theTimer, updatePriority, waitPriority);
}

void runQuitSequence() {
    if (passwordRoutineLoaded) FreeLibrary(passwordModule);
    if (runMode == saver) {
        BOOL previous = FALSE;
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, &previous, 0);
    }
    // The destruction this causes is ours, not an orphaned window's.
    quitSequenceRunning = true;
    // Fails harmlessly when WM_CLOSE has already destroyed the window.
    DestroyWindow(mainWindow);
}

DWORD frameWaitTimeout(float sinceLastTick) {
    const float left = frameInterval - sinceLastTick;
    if (!(left > 0.0f)) return 0;
    return static_cast<DWORD>(std::ceil(left));
}

void waitForMessages(DWORD timeout) {
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}
