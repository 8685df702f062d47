#include "host/fps_counter.h"

#include <cstdio>

void FpsCounter::frameAt(std::uint32_t nowMs) {
    if (!started) {
        started = true;
        sinceMs = nowMs;
        return;
    }
    ++frames;
    // Modulo 2^32, so a wrap of the clock changes nothing.
    const std::uint32_t spanMs = nowMs - sinceMs;
    if (spanMs < 1000u) return;
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %.1f", frames * 1000.0 / spanMs);
    shown = text;
    sinceMs = nowMs;
    frames = 0;
}
