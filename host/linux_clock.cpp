// The clock of the scene's host services (core/host_services.h) for the
// Linux hosts: CLOCK_MONOTONIC in milliseconds, which needs no timer period.
#include <time.h>

#include "core/host_services.h"

std::uint32_t hostMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncated to 32 bits, so the timer's modulo-2^32 spans hold as on Windows.
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
    return static_cast<std::uint32_t>(ms);
}

// The monotonic clock reads to the millisecond already; no period to ask for.
bool hostRequestTimerPeriod(unsigned) {
    return true;
}

void hostReleaseTimerPeriod(unsigned) {}
