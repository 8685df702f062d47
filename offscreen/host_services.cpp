// The scene's host services off any screen (snapshot tool, render tests,
// benchmarks): a steady clock and no timer resolution to ask for. They draw
// with drawScene, so nothing is presented: the frame stays in the context's
// own buffer.
#include "core/host_services.h"

#include <chrono>

std::uint32_t hostMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool hostRequestTimerPeriod(unsigned) {
    return true;
}

void hostReleaseTimerPeriod(unsigned) {}
