#pragma once

#include "host/frame_pacing.h"

// The X11 host's loop, for any connection and timer (the tests script both).
// The connection provides:
//   bool drainEvents()          handles every event there is; false to stop
//   void drawFrame(float ms)    updates by ms, renders, swaps and syncs
//   bool stopped()              the window went during the frame
//   int queuedEvents()          events already read into the client's queue
//   void waitForEvents(int ms)  sleeps on the connection for at most ms
// After the sync events may already sit in the client's queue, where a wait
// on the connection would not see them: it waits only when that is empty.
// The first frame comes at once, whatever the interval.
template <class Connection, class Timer>
void runFrameLoop(Connection& connection, Timer& timer, float intervalMs) {
    bool firstFrame = true;
    for (;;) {
        if (!connection.drainEvents()) return;
        if (frameDue(firstFrame, timer.sinceLastTick(), intervalMs)) {
            firstFrame = false;
            connection.drawFrame(timer.tick());
            if (connection.stopped()) return;
        }
        if (connection.queuedEvents() == 0)
            connection.waitForEvents(frameWaitMs(timer.sinceLastTick(), intervalMs));
    }
}
