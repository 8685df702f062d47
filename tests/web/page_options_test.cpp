// What the page's address asks for.
#include "web/page_options.h"

#include <gtest/gtest.h>

namespace {

// seeded and still tell a given 0 from a missing parameter: "?time=0" sets still with timeMs 0.0,
// while an empty search leaves still false with the same timeMs.
TEST(PageOptions, ReadsOurParametersAndLeavesOutWhatIsNotANumberInRange) {
    struct Case {
        const char* search;
        bool window;
        bool fps;
        bool seeded;
        unsigned seed;
        bool still;
        double timeMs;
    };
    // Both limits are tried from each side. Seed 4294967295, the largest 32-bit value, is read and
    // 4294967296 is not; time 86400000 is read and 86400001 is not. In the rows with several bad
    // values each one must be left out, since a single accepted value would set the flag.
    const Case cases[] = {
        {"", false, false, false, 0, false, 0.0},
        {"?", false, false, false, 0, false, 0.0},
        {"?seed=7&time=60000", false, false, true, 7, true, 60000.0},
        {"?time=0&seed=4294967295", false, false, true, 4294967295u, true, 0.0},
        {"?window&fps", true, true, false, 0, false, 0.0},
        {"?fps=1&window=yes", true, true, false, 0, false, 0.0},
        {"?seed=42", false, false, true, 42, false, 0.0},
        {"?time=86400000", false, false, false, 0, true, 86400000.0},
        {"?time=1.5e3", false, false, false, 0, true, 1500.0},
        // Out of range or not a number: left out, the rest still read.
        {"?seed=4294967296&fps", false, true, false, 0, false, 0.0},
        {"?seed=-1&seed=&seed=0x10&seed= 5", false, false, false, 0, false, 0.0},
        {"?time=86400001&time=-1&time=abc&time=", false, false, false, 0, false, 0.0},
        {"?seed", false, false, false, 0, false, 0.0},
        // Not ours, or not quite ours.
        {"?Seed=3&windows&&=&fps2", false, false, false, 0, false, 0.0},
        // The last of a repeated parameter counts.
        {"?seed=1&seed=2", false, false, true, 2, false, 0.0},
    };
    for (const Case& c : cases) {
        // Every field is compared for every row, so a parameter that leaks into another field
        // fails too.
        const PageOptions o = readPageOptions(c.search);
        EXPECT_EQ(o.window, c.window) << c.search;
        EXPECT_EQ(o.fps, c.fps) << c.search;
        EXPECT_EQ(o.seeded, c.seeded) << c.search;
        EXPECT_EQ(o.seed, c.seed) << c.search;
        EXPECT_EQ(o.still, c.still) << c.search;
        EXPECT_EQ(o.timeMs, c.timeMs) << c.search;
    }
}

}  // namespace
