/*
 * Turns the command line into SnapshotOptions by way of a table of options, each with a reader
 * that checks its value and stores it. parseSnapshotArguments joins the help and version entries
 * to its own and lets readOptions work through argv; parseSize and parseAngles split the compound
 * values. Readers write straight into the caller's options, some before the check, so the options
 * are fit for use only after a true result.
 */
#include "tools/orbivane-snapshot/snapshot_arguments.h"

#include <vector>

#include "core/number_text.h"
#include "host/option_reader.h"
#include "offscreen/context.h"

// The limits and defaults are typed out here, and the limits again in the messages below; a change
// to snapshotLimits, OffscreenContext::maxSide or the initialisers of SnapshotOptions has to be
// repeated in them.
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
    "  --help, -h      this text\n"
    "  --version       the program's name and version\n"
    "Numbers are decimal (1e-3 and .5 too); N, W and H are whole. --name=VALUE also works,\n"
    "and one dash does as two. SIGHUP, SIGINT, SIGQUIT and SIGTERM end it; FILE then stays\n"
    "as it was.\n";

namespace {

// Splits at the first x, so 640x480 gives 640 and 480. maxSide is an upper bound, so zero needs
// its own test; width and height change only when both sides pass.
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

// For 50,0,0 the parts start at 0, 3 and 5. The third runs to the end of the text, so a further
// comma lands in it and is left to parseNumber. A text ending in its second comma gives an empty
// third part, not a read past the end.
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

}  // namespace

bool parseSnapshotArguments(int argc, const char* const* argv, SnapshotOptions& options, bool& help,
                            std::string& error) {
    help = false;
    std::vector<Option> table = helpStops(help, options.version);
    const std::vector<Option> own = {
        valueOption(
            "seed",
            [&options](const std::string& value) {
                options.seeded = true;
                // wholeNumber makes a reader for options.seed that is called at once; the wrapper
                // around it records that a seed was given, which tells a given 0 from the default
                // 0.
                return wholeNumber(options.seed, UINT32_MAX)(value);
            },
            "missing value for {option}",
            "--seed wants a whole number 0..4294967295, not '{value}'"),
        valueOption(
            "time",
            [&options](const std::string& value) {
                // A NaN would fail these comparisons too, so it could not pass as a time.
                return parseNumber(value, options.timeMs) && options.timeMs >= 0.0 &&
                       options.timeMs <= snapshotLimits::maxTimeMs;
            },
            "missing value for {option}", "--time wants milliseconds 0..86400000, not '{value}'"),
        valueOption(
            "size",
            [&options](const std::string& value) {
                return parseSize(value, options.width, options.height);
            },
            "missing value for {option}", "--size wants WxH with each side 1..8192, not '{value}'"),
        valueOption(
            "angles",
            [&options](const std::string& value) {
                options.anglesGiven = true;
                return parseAngles(value, options.angles);
            },
            "missing value for {option}",
            "--angles wants three numbers X,Y,Z in degrees, not '{value}'"),
        valueOption(
            "distance",
            [&options](const std::string& value) {
                double number = 0.0;
                options.distanceGiven = true;
                // The limit is tested on the double, before narrowing: 4.9999999999 is refused
                // although as a float it would be 5.
                const bool ok = parseNumber(value, number) && number >= snapshotLimits::minDistance;
                options.distance = static_cast<float>(number);
                return ok;
            },
            "missing value for {option}", "--distance wants a number of at least 5, not '{value}'"),
        valueOption(
            "output",
            [&options](const std::string& value) {
                options.output = value;
                return !value.empty();
            },
            "missing value for {option}", "--output wants a file name"),
    };
    OptionRules rules = {"unknown argument '{value}' (see --help)"};
    rules.twice = "{option} given twice";
    rules.joinedValue = true;
    rules.dashedValueIsMissing = true;
    // The copied readers still refer to the caller's options, so they fill the same struct as the
    // originals would.
    table.insert(table.end(), own.begin(), own.end());
    return readOptions(table, rules, argc, argv, error);
}
