#include "app/main_loop.h"

#include "app/routine_at.h"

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
    return static_cast<DWORD>(frameWaitMs(sinceLastTick, frameInterval));
}

MessageWait findMessageWait() {
    HMODULE user = GetModuleHandleA("user32.dll");
    FARPROC waitEx =
        user != nullptr ? GetProcAddress(user, "MsgWaitForMultipleObjectsEx") : nullptr;
    return MessageWait{routineAt<MessageWait::WaitEx>(waitEx)};
}

void MessageWait::operator()(DWORD timeout) const {
    if (waitEx != nullptr) {
        // Also wakes for input that arrived before the wait and is still queued.
        waitEx(0, nullptr, timeout, anyMessage, MWMO_INPUTAVAILABLE);
    } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout, anyMessage);
    }
}
