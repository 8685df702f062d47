#pragma once

// The one pacing rule every host's loop follows.

// How a reading exactly equal to the interval counts. A loop that sleeps until
// the frame falls due counts it due: on a millisecond clock a whole-millisecond
// interval is read exactly, and the loop would wake to no frame. The Windows
// loop reads the timer again once the interval is up and updates only on a
// reading past it; an equal one leaves the frame to its next pass.
enum class ExactInterval { due, nextPass };

// Whether a frame is due `sinceLastTickMs` after the last tick: the first
// frame at once, then every `intervalMs` (a reading equal to the interval is
// due, or as `exact` says).
bool frameDue(bool firstFrame, float sinceLastTickMs, float intervalMs,
              ExactInterval exact = ExactInterval::due);

// Whole milliseconds to wait before the next frame falls due: never negative,
// 0 once the interval is up, rounded up so the wait never ends short of the
// frame and spins.
int frameWaitMs(float sinceLastTickMs, float intervalMs);

// The frame interval in milliseconds for a -delay in microseconds.
float frameIntervalMs(long delayMicroseconds);
