#pragma once

// Start-up cannot hang the desk: a display or GL driver that never answers
// (a GLX context that is never made, a server that never replies) would leave
// a black window, or the daemon waiting, for good. From the start to the
// first frame on the screen the time is bounded: past it the process says so
// on standard error and ends with 1, as any run that cannot draw.
constexpr unsigned startupLimitSeconds = 8;

// Starts the bound (SIGALRM); the first frame shown ends it.
void startStartupBound();
void firstFrameShown();
