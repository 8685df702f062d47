#pragma once

#include <cstdint>
#include <string>

// What -fps shows: the frames per second over about the last second, worked
// out again once a second from the host's millisecond clock.
class FpsCounter {
  public:
    // One frame presented at `nowMs` (the wrapping 32-bit clock).
    void frameAt(std::uint32_t nowMs);
    // "FPS: 45.0"; empty until the first second is over.
    const std::string& text() const { return shown; }

  private:
    bool started = false;
    std::uint32_t sinceMs = 0;
    int frames = 0;
    std::string shown;
};
