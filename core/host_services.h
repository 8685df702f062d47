#pragma once

#include <cstdint>

// What the portable scene and frame timer ask of the host they run in. Each
// program links exactly one implementation: the Windows host's (app/), the
// X11 host's (x11/) or the offscreen one of the tools and benchmarks.

// The system's millisecond counter; it wraps at 2^32.
std::uint32_t hostMilliseconds();
// Asks for a timer resolution of `periodMs`; true when it is granted.
bool hostRequestTimerPeriod(unsigned periodMs);
// Gives back a resolution asked for before (also one that was never granted).
void hostReleaseTimerPeriod(unsigned periodMs);
// Shows the frame just drawn in the current GL context.
void hostPresentFrame();
