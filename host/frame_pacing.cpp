/*
 * Stateless arithmetic that tells a loop whether to update now and how long to sleep otherwise.
 */
#include "host/frame_pacing.h"

#include <cmath>

namespace {
// About 24 days: poll's int timeout, and far beyond any delay accepted.
constexpr float longestWaitMs = 2147483520.0f;
}  // namespace

bool frameDue(bool firstFrame, float sinceLastTickMs, float intervalMs, ExactInterval exact) {
    if (firstFrame) return true;
    if (exact == ExactInterval::nextPass) return sinceLastTickMs > intervalMs;
    // Due at equality, just where frameWaitMs returns 0; a NaN reading also counts as due.
    return !(sinceLastTickMs < intervalMs);
}

// At interval 16.5 and reading 10, 6.5 is left and the wait is 7.
int frameWaitMs(float sinceLastTickMs, float intervalMs) {
    const float left = intervalMs - sinceLastTickMs;
    if (!(left > 0.0f)) return 0;
    const float wait = std::ceil(left);
    // Capped before the cast, since converting a float beyond int's range is undefined.
    return wait < longestWaitMs ? static_cast<int>(wait) : static_cast<int>(longestWaitMs);
}

float frameIntervalMs(long delayMicroseconds) {
    return static_cast<float>(delayMicroseconds) / 1000.0f;
}
