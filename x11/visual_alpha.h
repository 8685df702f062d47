#pragma once

#include <X11/Xutil.h>

// Whether the pixels of a window in this visual hold alpha: bits of its depth
// that no colour mask takes, as in a depth-32 visual, whose alpha a
// compositor blends with what lies beneath. A depth-24 window holds none, so
// whatever alpha GL keeps for it is seen by no one.
bool visualHoldsAlpha(const XVisualInfo& visual);
