#pragma once

#include <cstdint>

// What the portable scene and frame timer ask of the host they run in. Each
// program links exactly one implementation: the Windows host's (app/), a
// Linux host's (the clock of host/linux_clock.cpp), the offscreen one of the tools and benchmarks
// (offscreen/), or the recording one of the portable layers' tests (tests/host_services/).

// The system's millisecond counter; it wraps at 2^32.
std::uint32_t hostMilliseconds();
// Asks for a timer resolution of `periodMs`; true when it is granted.
bool hostRequestTimerPeriod(unsigned periodMs);
// Gives back a resolution asked for before (also one that was never granted).
void hostReleaseTimerPeriod(unsigned periodMs);
// Shows the frame just drawn in the current GL context: renderFrame's last
// step, so only the hosts that draw through it (the Windows host, the tests'
// recording host) have one; the others present their frames themselves.
void hostPresentFrame();
