#pragma once

#include <cstdint>
#include <string>

// What the page's address asks for, as location.search gives it:
//   ?window          the view keys turn and zoom the disc in the page (else: the saver)
//   ?fps             the frame rate in the corner
//   ?seed=N          the random source's seed, 0..4294967295, for the first disc and every later
//   ?time=MS         the still frame of MS milliseconds of animation, 0..86400000, as
//                    orbivane-snapshot draws it (with the clock's seed unless seed is given)
// A parameter that is not ours, or a value that is not a number in range, is
// left out: a mistyped link still shows the saver.
struct PageOptions {
    bool window = false;
    bool fps = false;
    bool seeded = false;
    std::uint32_t seed = 0;
    bool still = false;
    double timeMs = 0.0;
};

namespace pageLimits {
// A day: as orbivane-snapshot takes, and far beyond a disc's 120,000 ms.
constexpr double maxTimeMs = 86400000.0;
}  // namespace pageLimits

PageOptions readPageOptions(const std::string& search);
