#pragma once

#include "host/frame_pacing.h"
#include "render/scene_time.h"

// The frame loop of the hosts that sleep between frames (X11, Wayland): each
// pass handles what came, updates when a frame is due (host/frame_pacing.h),
// draws and presents, then waits for the next. The first frame comes at once,
// whatever the interval. The host provides the steps of its platform:
//   bool handleEvents()     takes every event there is; false to stop
//   bool ready()            there is a scene to run; until then the loop only
//                           waits, with no timeout
//   void update(float ms)   advances the scene by ms (updateScene)
//   void draw(bool updated) draws what is due and presents it: the host's
//                           overlays go over the scene before its present
//   bool stopped()          the draw ended the run
//   void wait(int ms)       its own wait, for at most ms (-1: until an event);
//                           a host with nothing to show (its window unmapped,
//                           the display off) may wait longer, until an event
//                           says there is again, and return false from
//                           ready() meanwhile
// The time is the scene's (render/scene_time.h); the tests give a stand-in.
// What one pass leaves: the run ended in its draw, or the milliseconds to
// wait before the next pass (-1: until an event).
struct FramePass {
    bool stopped;
    int waitMs;
};

// One pass after the events were handled: the loop below runs it, and so
// does a host whose platform calls it back instead of letting it wait (the
// web page, on a timer it sets for waitMs). `firstFrame` is the loop's.
template <class Host, class Timer>
FramePass runFramePass(Host& host, Timer& timer, float intervalMs, bool& firstFrame) {
    if (!host.ready()) return {false, -1};
    const bool due = frameDue(firstFrame, timer.sinceLastTick(), intervalMs);
    if (due) {
        firstFrame = false;
        host.update(timer.tick());
    }
    host.draw(due);
    if (host.stopped()) return {true, -1};
    return {false, frameWaitMs(timer.sinceLastTick(), intervalMs)};
}

template <class Host, class Timer>
void runFrameLoop(Host& host, Timer& timer, float intervalMs) {
    bool firstFrame = true;
    while (host.handleEvents()) {
        const FramePass pass = runFramePass(host, timer, intervalMs, firstFrame);
        if (pass.stopped) return;
        host.wait(pass.waitMs);
    }
}

// The scene's time as the loop reads a timer.
struct SceneTime {
    float sinceLastTick() const { return sceneMsSinceStep(); }
    float tick() { return sceneTakeStep(); }
};

// The hosts' loop and pass, on the scene's time.
template <class Host>
FramePass runFramePass(Host& host, float intervalMs, bool& firstFrame) {
    SceneTime time;
    return runFramePass(host, time, intervalMs, firstFrame);
}

template <class Host>
void runFrameLoop(Host& host, float intervalMs) {
    SceneTime time;
    runFrameLoop(host, time, intervalMs);
}
