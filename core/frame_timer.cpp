#include "core/frame_timer.h"

#include "core/host_services.h"

namespace {

constexpr int finestPeriodMs = 1;
constexpr int coarsestPeriodMs = 99;

std::uint32_t readCounter() {
    return hostMilliseconds();
}

// Milliseconds from `from` to `to` on the wrapping 32-bit counter.
float span(std::uint32_t from, std::uint32_t to) {
    return static_cast<float>(static_cast<std::uint32_t>(to - from));
}

}  // namespace

FrameTimer::FrameTimer()
    : paused(false),
      periodMs(-1),
      periodHeld(true),
      averaging(false),
      averageStart(0),
      lastInterval(0.0f),
      createdAt(0),
      currentTime(0),
      lastTime(0),
      averageSeconds(0.0f),
      tickCount(0) {
    // The finest period granted keeps readings accurate to the millisecond.
    for (int period = finestPeriodMs; period <= coarsestPeriodMs; ++period) {
        if (hostRequestTimerPeriod(static_cast<unsigned>(period))) {
            periodMs = period;
            break;
        }
    }
    // Read only after the probe, so the first interval runs at the granted resolution.
    createdAt = readCounter();
    lastTime = createdAt;
}

FrameTimer::~FrameTimer() {
    // Also -1 when nothing was granted; the system refuses that harmlessly.
    if (periodHeld) hostReleaseTimerPeriod(static_cast<unsigned>(periodMs));
}

void FrameTimer::holdPeriod(bool hold) {
    if (periodMs < 0 || hold == periodHeld) return;
    if (hold) {
        periodHeld = hostRequestTimerPeriod(static_cast<unsigned>(periodMs));
    } else {
        hostReleaseTimerPeriod(static_cast<unsigned>(periodMs));
        periodHeld = false;
    }
}

float FrameTimer::sinceLastTick() const {
    if (paused) return 0.0f;
    return span(lastTime, readCounter());
}

float FrameTimer::tick() {
    if (paused) return 0.0f;
    currentTime = readCounter();
    lastInterval = span(lastTime, currentTime);
    lastTime = currentTime;
    if (averaging) {
        ++tickCount;
        averageSeconds =
            (span(averageStart, currentTime) / 1000.0f) / static_cast<float>(tickCount);
    }
    return lastInterval;
}

void FrameTimer::setPaused(bool pause) {
    paused = pause;
    if (pause) return;
    const std::uint32_t reading = readCounter();
    // The span since the last tick stays out of the average.
    averageStart += static_cast<std::uint32_t>(reading - currentTime);
    currentTime = reading;
    lastTime = reading;
}

void FrameTimer::setAveraging(bool on) {
    averaging = on;
    if (on) {
        averageStart = readCounter();
    } else {
        averageSeconds = 0.0f;
        tickCount = 0;
    }
}

float FrameTimer::creationTime() const {
    return static_cast<float>(createdAt);
}

float FrameTimer::readClock() const {
    return static_cast<float>(readCounter());
}
