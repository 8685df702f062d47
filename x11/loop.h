#pragma once

#include "x11/window.h"

// Runs the scene on `surface` until the window goes, is closed, or q or
// Escape is pressed in our own: X events drained and mapped to the scene's
// way in, a frame every `intervalMs` (host/frame_loop.h), drawn, with the frame
// rate over it when `showFps`, and swapped; none while nobody sees the window
// (x11/sight.h).
void runX11Loop(Display* display, Surface& surface, bool showFps, float intervalMs);
