#pragma once

// The one pacing rule every host's loop follows.

// Whether a frame is due `sinceLastTickMs` after the last tick: the first
// frame at once, then every `intervalMs` (a reading equal to the interval is due).
bool frameDue(bool firstFrame, float sinceLastTickMs, float intervalMs);

// Whole milliseconds to wait before the next frame falls due: never negative,
// 0 when a frame is due, rounded up so the wait never ends short of the frame
// and spins.
int frameWaitMs(float sinceLastTickMs, float intervalMs);

// The frame interval in milliseconds for a -delay in microseconds.
float frameIntervalMs(long delayMicroseconds);
