/*
 * Supplies the shared option rows, which write into the caller's CommonOptions, so that object
 * must still exist when the rows are used.
 */
#include "host/common_options.h"

#include "render/scene.h"

namespace {
// The largest int microseconds: about 35 minutes between frames.
constexpr unsigned long long largestDelay = 0x7FFFFFFFull;
}  // namespace

CommonOptions::CommonOptions() : delayMicroseconds(frameIntervalMicroseconds) {}

const OptionRules hostRules = {"unknown option {value}"};

// Both help spellings set one flag, and the delay's cap also fits a 32-bit long.
std::vector<Option> commonOptions(CommonOptions& options) {
    return {
        flagOption("fps", options.fps),
        flagOption("help", options.help),
        flagOption("h", options.help),
        valueOption("delay", wholeNumber(options.delayMicroseconds, largestDelay),
                    "{option} needs microseconds", "bad delay {value}"),
    };
}
