#include "host/common_options.h"

#include <cstring>

#include "core/number_text.h"
#include "render/scene.h"

namespace {
// The largest int microseconds: about 35 minutes between frames.
constexpr unsigned long long largestDelay = 0x7FFFFFFFull;
}  // namespace

CommonOptions::CommonOptions() : delayMicroseconds(frameIntervalMicroseconds) {}

int readCommonOption(int argc, const char* const* argv, int i, CommonOptions& options,
                     std::string& error) {
    const char* arg = argv[i];
    if (arg[0] != '-') return 0;
    // One dash or two.
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    const auto is = [name](const char* option) { return std::strcmp(name, option) == 0; };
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
        error = std::string(arg) + " needs microseconds";
        return -1;
    }
    const char* given = argv[i + 1];
    unsigned long long delay = 0;
    if (!parseUnsigned(given, largestDelay, delay)) {
        error = std::string("bad delay ") + given;
        return -1;
    }
    options.delayMicroseconds = static_cast<long>(delay);
    return 2;
}
