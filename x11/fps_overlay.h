#pragma once

#include <X11/Xlib.h>

#include "x11/events.h"

// -fps: the frame rate, over each frame, in the X server's "fixed" font.

// Turns the font into GL display lists in the current context, for frames of
// `drawn`'s size. False when the server has no such font: then there is no
// frame rate to show.
bool loadFpsFont(Display* display, const DrawnWindow& drawn);
// Counts the frame and draws the rate over it, before the swap.
void drawFps();
