#include "host/common_options.h"

#include <cstring>

#include "core/argument_text.h"
#include "core/number_text.h"
#include "render/scene.h"

namespace {
// The largest int microseconds: about 35 minutes between frames.
constexpr unsigned long long largestDelay = 0x7FFFFFFFull;
}  // namespace

CommonOptions::CommonOptions() : delayMicroseconds(frameIntervalMicroseconds) {}

bool namesOption(const char* arg, const char* name) {
    if (arg[0] != '-') return false;
    const char* given = arg[1] == '-' ? arg + 2 : arg + 1;
    return std::strcmp(given, name) == 0;
}

int readCommonOption(int argc, const char* const* argv, int i, CommonOptions& options,
                     std::string& error) {
    const char* arg = argv[i];
    const auto is = [arg](const char* option) { return namesOption(arg, option); };
    if (is("fps")) {
        options.fps = true;
        return 1;
    }
    if (is("help") || is("h")) {
        options.help = true;
        return 1;
    }
    if (!is("delay")) return 0;
    if (i + 1 >= argc) {
        error = shownArgument(arg) + " needs microseconds";
        return -1;
    }
    const char* given = argv[i + 1];
    unsigned long long delay = 0;
    if (!parseUnsigned(given, largestDelay, delay)) {
        error = "bad delay " + shownArgument(given);
        return -1;
    }
    options.delayMicroseconds = static_cast<long>(delay);
    return 2;
}
