#include "tools/orbivane-snapshot/snapshot_arguments.h"

#include "core/number_text.h"
#include "offscreen/context.h"
#include "core/argument_text.h"

const char snapshotUsage[] =
    "usage: orbivane-snapshot [--seed N] [--time MS] [--size WxH] [--angles X,Y,Z]\n"
    "                         [--distance D] [--output FILE]\n"
    "  --seed N        seed for the random source, 0..4294967295 (default: the clock, as the\n"
    "                  saver)\n"
    "  --time MS       milliseconds of animation before the picture, 0..86400000\n"
    "                  (default 10000)\n"
    "  --size WxH      image size in pixels, 1..8192 each (default 1280x720)\n"
    "  --angles X,Y,Z  view angles in degrees, any three numbers (default: the start view,\n"
    "                  50,0,0)\n"
    "  --distance D    viewing distance, at least 5 (default: the start view, 100)\n"
    "  --output FILE   PNG to write, replaced whole or left as it was (default orbivane.png)\n"
    "Numbers are decimal (1e-3 and .5 too); N, W and H are whole. --name=VALUE also works.\n";

namespace {

bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    unsigned long long w = 0;
    unsigned long long h = 0;
    if (!parseUnsigned(text.substr(0, cross), OffscreenContext::maxSide, w) ||
        !parseUnsigned(text.substr(cross + 1), OffscreenContext::maxSide, h) || w == 0 || h == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseAngles(const std::string& text, Vector3& angles) {
    double parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!parseNumber(text.substr(start, comma - start), parts[i])) return false;
        start = comma + 1;
    }
    angles.set(static_cast<float>(parts[0]), static_cast<float>(parts[1]),
               static_cast<float>(parts[2]));
    return true;
}

// Reads an option's value into `options`; false, with `error` set, when the
// value is not one the option takes.
using ValueReader = bool (*)(const std::string& value, SnapshotOptions& options,
                             std::string& error);

bool readSeed(const std::string& value, SnapshotOptions& options, std::string& error) {
    unsigned long long seed = 0;
    const bool ok = parseUnsigned(value, UINT32_MAX, seed);
    options.seeded = true;
    options.seed = static_cast<std::uint32_t>(seed);
    if (!ok)
        error = "--seed wants a whole number 0..4294967295, not '" + shownArgument(value) + "'";
    return ok;
}

bool readTime(const std::string& value, SnapshotOptions& options, std::string& error) {
    double number = 0.0;
    const bool ok =
        parseNumber(value, number) && number >= 0.0 && number <= snapshotLimits::maxTimeMs;
    options.timeMs = number;
    if (!ok) error = "--time wants milliseconds 0..86400000, not '" + shownArgument(value) + "'";
    return ok;
}

bool readSize(const std::string& value, SnapshotOptions& options, std::string& error) {
    const bool ok = parseSize(value, options.width, options.height);
    if (!ok) error = "--size wants WxH with each side 1..8192, not '" + shownArgument(value) + "'";
    return ok;
}

bool readAngles(const std::string& value, SnapshotOptions& options, std::string& error) {
    const bool ok = parseAngles(value, options.angles);
    options.anglesGiven = true;
    if (!ok)
        error = "--angles wants three numbers X,Y,Z in degrees, not '" + shownArgument(value) + "'";
    return ok;
}

bool readDistance(const std::string& value, SnapshotOptions& options, std::string& error) {
    double number = 0.0;
    const bool ok = parseNumber(value, number) && number >= snapshotLimits::minDistance;
    options.distanceGiven = true;
    options.distance = static_cast<float>(number);
    if (!ok) error = "--distance wants a number of at least 5, not '" + shownArgument(value) + "'";
    return ok;
}

bool readOutput(const std::string& value, SnapshotOptions& options, std::string& error) {
    options.output = value;
    if (value.empty()) error = "--output wants a file name";
    return !value.empty();
}

struct OptionReader {
    const char* name;
    ValueReader read;
};

constexpr OptionReader optionReaders[] = {
    {"--seed", readSeed},     {"--time", readTime},         {"--size", readSize},
    {"--angles", readAngles}, {"--distance", readDistance}, {"--output", readOutput},
};
constexpr std::size_t optionCount = sizeof optionReaders / sizeof optionReaders[0];

// The option `flag` names, or optionCount.
std::size_t optionNamed(const std::string& flag) {
    for (std::size_t n = 0; n < optionCount; ++n)
        if (flag == optionReaders[n].name) return n;
    return optionCount;
}

}  // namespace

bool parseSnapshotArguments(int argc, const char* const* argv, SnapshotOptions& options, bool& help,
                            std::string& error) {
    help = false;
    bool seen[optionCount] = {};
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            help = true;
            return true;
        }
        std::string value;
        bool inlineValue = false;
        const std::size_t equals = flag.find('=');
        if (flag.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
            inlineValue = true;
        }
        const std::size_t which = optionNamed(flag);
        if (which == optionCount) {
            error = "unknown argument '" + shownArgument(argv[i]) + "' (see --help)";
            return false;
        }
        if (seen[which]) {
            error = flag + " given twice";
            return false;
        }
        seen[which] = true;
        if (!inlineValue) {
            // A flag in the value's place means the value was left out.
            if (i + 1 >= argc || std::string(argv[i + 1]).compare(0, 2, "--") == 0) {
                error = "missing value for " + flag;
                return false;
            }
            value = argv[++i];
        }
        if (!optionReaders[which].read(value, options, error)) return false;
    }
    return true;
}
