#pragma once

#include <vector>

#include "host/option_reader.h"

// The options every Linux host takes: -delay MICROSECONDS (decimal digits, at
// most 2^31 - 1), -fps, -help (or -h). Each host reads its own beside them.
struct CommonOptions {
    // Microseconds from one frame to the next; the default is the scene's frame interval.
    long delayMicroseconds;
    bool fps = false;
    bool help = false;
    CommonOptions();
};

// Their rows, reading into `options`, for a host's table.
std::vector<Option> commonOptions(CommonOptions& options);

// The rules and messages of the hosts' command lines.
extern const OptionRules hostRules;
