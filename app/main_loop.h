#pragma once

#include <windows.h>

#include "app/desk_layout.h"
#include "app/host_state.h"
#include "app/saver_running.h"
#include "app/window_proc.h"
#include "core/frame_timer.h"
#include "host/frame_pacing.h"
#include "render/scene.h"

// The message loop of the two drawing modes: it drains the queue, advances
// the scene once `frameInterval` has passed on the timer (host/frame_pacing.h)
// and invalidates the window, and sleeps while there is nothing to do.
// Returns 1 on the quit message, after the quit sequence.
int runMainLoop(DWORD updatePriority, DWORD waitPriority);

// Frees the password module, clears the screen-saver-running flag (saver mode)
// and destroys the window.
void runQuitSequence();

// Whole milliseconds until a frame falls due, given the time since the last
// tick, by the pacing rule (never negative; 0 once the interval is up).
DWORD frameWaitTimeout(float sinceLastTick);

// Every kind of message, as every Windows version spells the mask: newer
// headers add raw-input, touch and pointer bits to QS_ALLINPUT, which older
// systems reject (the wait would then fail at once and the loop would spin).
constexpr DWORD anyMessage = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER |
                             QS_PAINT | QS_SENDMESSAGE | QS_HOTKEY;

// Sleeps until a message is waiting or the timeout has passed. The first
// Windows 95 has no MsgWaitForMultipleObjectsEx, so it is looked up at run
// time, and the plain wait stands in where it is missing.
struct MessageWait {
    typedef DWORD(WINAPI* WaitEx)(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wakeMask, DWORD flags);
    WaitEx waitEx;
    void operator()(DWORD timeout) const;
};
MessageWait findMessageWait();

// GetMessageA failing this many times in a row ends the saver (exit code 0).
constexpr int unreadableLimit = 100;

// The loop itself, for any timer with sinceLastTick() and tick().
template <class Timer>
int runMainLoopWith(Timer& timer, DWORD updatePriority, DWORD waitPriority) {
    MSG msg;
    // GetMessageA failures in a row.
    int unreadable = 0;
    const MessageWait waitForMessages = findMessageWait();
    SetPriorityClass(processHandle, waitPriority);
    for (;;) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) == 1) {
            const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) {
                runQuitSequence();
                return 1;
            }
            // -1: nothing was taken, and msg holds what the peek saw, which
            // must not be dispatched (a key would act twice). The message
            // stays queued for the next pass; a queue that can never be read
            // again would leave the saver impossible to close, so it ends.
            if (got == -1) {
                if (++unreadable < unreadableLimit) break;
                runQuitSequence();
                return 0;
            }
            unreadable = 0;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Closing, or the display off: nothing is drawn, and messages alone
        // can change that.
        if (passwordAccepted || displayOff) {
            waitForMessages(INFINITE);
            continue;
        }
        // The pacing rule of every host. The first frame is the paint at the
        // window's creation, so no reading here is the first.
        if (const DWORD wait = frameWaitTimeout(timer.sinceLastTick())) {
            // A paused timer never brings a frame due.
            waitForMessages(frameTimerPaused ? INFINITE : wait);
            continue;
        }
        // Equal to the interval leaves the drain but updates only on the next pass.
        if (frameDue(false, timer.sinceLastTick(), frameInterval, ExactInterval::nextPass)) {
            SetPriorityClass(processHandle, updatePriority);
            updateScene(timer.tick());
            // Wine tells of no monitor change made on the X side: look each frame.
            followDeskChanges(false);
            // A window the system will not invalidate is painted straight away.
            if (!InvalidateRect(mainWindow, nullptr, FALSE)) windowProc(mainWindow, WM_PAINT, 0, 0);
        }
        SetPriorityClass(processHandle, waitPriority);
    }
}
