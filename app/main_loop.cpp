#include "app/main_loop.h"

#include "app/display_power.h"
#include "app/saver_running.h"
#include "app/system_library.h"
#include "app/window_proc.h"
#include "render/scene_time.h"

int runMainLoop(DWORD updatePriority, DWORD waitPriority) {
    return runMainLoopWith(theTimer, updatePriority, waitPriority);
}

void runQuitSequence() {
    if (passwordRoutineLoaded) freeSystemLibrary(passwordModule);
    if (runMode == saver) clearSaverRunning();
    // The destruction this causes is ours, not an orphaned window's.
    quitSequenceRunning = true;
    // Fails harmlessly when WM_CLOSE has already destroyed the window. A
    // window that could not be destroyed may stay until the process ends,
    // but not holding the driver's context, the device context or the
    // system's power notifications.
    if (!DestroyWindow(mainWindow)) {
        stopWatchingDisplayPower();
        if (glContext != nullptr || windowDC != nullptr) releaseDrawingContext(mainWindow);
    }
}

DWORD frameWaitTimeout(float sinceLastTick) {
    return static_cast<DWORD>(frameWaitMs(sinceLastTick, frameInterval));
}

MessageWait findMessageWait() {
    return MessageWait{
        routineIn<MessageWait::WaitEx>(userLibrary(), "MsgWaitForMultipleObjectsEx")};
}

void MessageWait::operator()(DWORD timeout) const {
    if (waitEx != nullptr) {
        // Also wakes for input that arrived before the wait and is still queued.
        waitEx(0, nullptr, timeout, anyMessage, MWMO_INPUTAVAILABLE);
    } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout, anyMessage);
    }
}
