#pragma once

#include "host/fps_counter.h"
#include "host/text_overlay.h"

// -fps on the Linux hosts: the frame rate over each frame, in a bitmap font
// of our own for what it shows ("FPS: 45.0"), so it reads the same on every
// server and compositor and asks them for nothing. Other characters are
// blanks.
const OverlayFont& fpsFont();

// Counts a frame presented now on `counter` and draws the rate it shows over
// the finished width x height frame, before the host presents it.
void drawFps(FpsCounter& counter, int width, int height);
