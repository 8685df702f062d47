#include "x11/frame_pacing.h"

#include <cmath>

namespace {
// About 24 days: poll's int timeout, and far beyond any delay accepted.
constexpr float longestWaitMs = 2147483520.0f;
}  // namespace

int frameWaitMs(float sinceLastTick, float intervalMs) {
    const float left = intervalMs - sinceLastTick;
    if (!(left > 0.0f)) return 0;
    const float wait = std::ceil(left);
    return wait < longestWaitMs ? static_cast<int>(wait) : static_cast<int>(longestWaitMs);
}

float frameIntervalMs(long delayMicroseconds) {
    return static_cast<float>(delayMicroseconds) / 1000.0f;
}
