#pragma once

#include <cstdint>

// Milliseconds between frames, from the system's millisecond counter.
// Intervals are taken from the 32-bit counter by modulo-2^32 subtraction, so
// they stay exact to the millisecond at any uptime and across the wrap.
class FrameTimer {
  public:
    FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;
    virtual ~FrameTimer();

    // Milliseconds since the last tick, without starting a new interval; 0 while paused.
    float sinceLastTick() const;
    // Ends the current interval and returns it; 0 while paused.
    float tick();
    // Resuming (false) restarts the interval, so paused time never reaches the caller.
    void setPaused(bool pause);
    void setAveraging(bool on);
    // While nothing is drawn the host gives the timer period back (false)
    // and asks for it again when drawing resumes (true); one given back is
    // not given back again at the end. Nothing to do when none was granted.
    void holdPeriod(bool hold);

    float creationTime() const;
    float readClock() const;
    int timerPeriod() const { return periodMs; }
    // Whether a period granted is held now.
    bool holdsPeriod() const { return periodMs > 0 && periodHeld; }
    float averageSecondsPerTick() const { return averageSeconds; }

  private:
    bool paused;
    int periodMs;
    // Whether periodMs is still held (also when none was granted: the end
    // hands back -1, as the system expects of a probe that failed).
    bool periodHeld;
    bool averaging;
    std::uint32_t averageStart;
    float lastInterval;
    std::uint32_t createdAt;
    std::uint32_t currentTime;
    std::uint32_t lastTime;
    float averageSeconds;
    int tickCount;
};
