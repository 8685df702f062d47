#pragma once

#include <string>
#include <vector>

#include "host/option_reader.h"

// The options every Linux host takes: -delay MICROSECONDS (decimal digits, at
// most 2^31 - 1), -fps, -help (or -h), -version. Each host reads its own
// beside them.
struct CommonOptions {
    // Microseconds from one frame to the next; the default is the scene's frame interval.
    long delayMicroseconds;
    bool fps = false;
    bool help = false;
    bool version = false;
    CommonOptions();
};

// Their rows, reading into `options`, for a host's table: -delay and -fps
// in `drawing` (the mode of a host's drawing options; null: every mode).
std::vector<Option> commonOptions(CommonOptions& options, const char* drawing = nullptr);

// What a host does with a command line it read: 2 with the error and the
// usage on standard error when `ok` is false; 0 after the usage and `help`
// (-help) or the version line (-version) on standard output, 1 when that
// was lost (host/standard_output.h); -1 to run.
int answerCommandLine(const char* program, bool ok, const std::string& error,
                      const CommonOptions& options, const char* usage, const char* help);

// The rules and messages of the hosts' command lines.
extern const OptionRules hostRules;
