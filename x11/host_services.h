#pragma once

#include <X11/Xlib.h>

// The X11 host's side of core/host_services.h: frames are presented on this
// window with glXSwapBuffers (set before the first frame), after
// `beforeSwap` (when not null) has drawn over the finished frame.
void presentOn(Display* display, Window window, void (*beforeSwap)() = nullptr);
