#pragma once

#include <X11/Xlib.h>

#include "x11/events.h"

// -fps: the frame rate, over each frame, in the X server's "fixed" font.

// Reads the font's glyphs for the text overlay, for frames of `drawn`'s size.
// False when the server has no such font (or it cannot be read back): then
// there is no frame rate to show.
bool loadFpsFont(Display* display, const DrawnWindow& drawn);
// Counts the frame and draws the rate over it, before the swap.
void drawFps();
