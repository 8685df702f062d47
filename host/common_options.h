#pragma once

#include <string>

// The options every Linux host takes, one dash or two: -delay MICROSECONDS
// (decimal digits, at most 2^31 - 1), -fps, -help (or -h). Each host reads
// its own beside them.
struct CommonOptions {
    // Microseconds from one frame to the next; the default is the scene's frame interval.
    long delayMicroseconds;
    bool fps = false;
    bool help = false;
    CommonOptions();
};

// Whether `arg` is the option `name` with one dash or two ("-fps", "--fps"):
// how every host's own options are spelt too.
bool namesOption(const char* arg, const char* name);

// Reads argv[i] when it is a common option, with its value: the number of
// arguments taken (0 when argv[i] is not one of them), or -1 with `error` set
// when its value is missing or not a number in range.
int readCommonOption(int argc, const char* const* argv, int i, CommonOptions& options,
                     std::string& error);
