#pragma once
// The pacing rule's cases (host/frame_pacing.h), one table that the rule
// itself and every host's loop are held to.

struct PacingCase {
    const char* name;
    bool firstFrame;
    float sinceMs;     // the reading since the last tick
    float intervalMs;  // the frame interval
    bool due;          // for a loop that sleeps until the frame (ExactInterval::due)
    bool dueNextPass;  // for the Windows loop's second reading (ExactInterval::nextPass)
    int waitMs;
};

inline constexpr PacingCase pacingCases[] = {
    {"just ticked", false, 0.0f, 22.2f, false, false, 23},
    {"mid-frame", false, 10.0f, 22.2f, false, false, 13},
    {"the last fraction is waited for, not spun on", false, 22.0f, 22.2f, false, false, 1},
    {"a hundredth short", false, 22.19f, 22.2f, false, false, 1},
    {"exactly the interval", false, 22.2f, 22.2f, true, false, 0},
    {"past the interval", false, 22.3f, 22.2f, true, true, 0},
    {"a whole millisecond past", false, 23.0f, 22.2f, true, true, 0},
    {"long overdue: never negative", false, 500.0f, 22.2f, true, true, 0},
    {"a whole-millisecond interval read exactly", false, 20.0f, 20.0f, true, false, 0},
    {"-delay 0 right after a tick", false, 0.0f, 0.0f, true, false, 0},
    {"-delay 0", false, 3.0f, 0.0f, true, true, 0},
    {"a long delay", false, 1.0f, 5000.0f, false, false, 4999},
    {"the longest delay accepted", false, 0.0f, 2147483.647f, false, false, 2147484},
    {"capped to what poll takes", false, 0.0f, 1e30f, false, false, 2147483520},
    {"the first frame at once, whatever the delay", true, 0.0f, 5000.0f, true, true, 5000},
};
