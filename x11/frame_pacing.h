#pragma once

// Whole milliseconds to wait on the X connection before the next frame falls
// due, given the time since the last tick and the frame interval: never
// negative, 0 when a frame is due, rounded up so the wait never ends short of
// the frame and spins.
int frameWaitMs(float sinceLastTick, float intervalMs);

// The frame interval in milliseconds for a -delay in microseconds.
float frameIntervalMs(long delayMicroseconds);
