// The page's side of the scene's host services (core/host_services.h).
#include "core/host_services.h"

#include <emscripten.h>

std::uint32_t hostMilliseconds() {
    // performance.now(), truncated to 32 bits as the other hosts' counters wrap.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(emscripten_get_now()));
}

// The browser's clock reads finer than a millisecond already.
bool hostRequestTimerPeriod(unsigned) {
    return true;
}

void hostReleaseTimerPeriod(unsigned) {}
