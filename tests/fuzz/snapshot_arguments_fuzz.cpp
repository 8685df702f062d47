// orbivane-snapshot's command line against its usage, and the time it then
// animates: the steps must end, add up to --time and number no more than
// the largest --time takes.
#include <cmath>
#include <string>

#include "argument_oracle.h"
#include "reference_numbers.h"
#include "tools/orbivane-snapshot/snapshot_arguments.h"

namespace {

constexpr float sceneFrameMs = 22.2f;  // the scene's frameInterval, as the reference has it

// The upper bound goes to the reader as its limit and the lower one is checked on what it read:
// for 1 to 8192, "0" reads well and is then refused.
bool wholeIn(const std::string& text, unsigned long long low, unsigned long long high,
             unsigned long long& value) {
    return referenceWhole(text, high, value) && value >= low;
}

// The usage's rules; false at the first bad argument.
bool referenceParse(const std::vector<std::string>& args, SnapshotOptions& o, bool& help) {
    help = false;
    const char* const names[] = {"--seed",   "--time",     "--size",
                                 "--angles", "--distance", "--output"};
    // Holds names with any "=value" already cut off, so "--seed=1 --seed 2" counts as a repeat.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = twoDashes(args[i]);
        // Help ends the reading at once: what follows it is not looked at, but a bad argument
        // before it has already returned false. "--help --bogus" passes, "--bogus --help" does
        // not.
        if (flag == "--help" || flag == "--h") {
            help = true;
            return true;
        }
        if (flag == "--version") {
            o.version = true;
            return true;
        }
        std::string value;
        // Split at the first '=', so "--output=a=b" has the value "a=b". The value is taken before
        // the flag is cut short, as the cut drops it.
        const bool joined = flag.rfind("--", 0) == 0 && flag.find('=') != std::string::npos;
        if (joined) {
            value = flag.substr(flag.find('=') + 1);
            flag.resize(flag.find('='));
        }
        bool known = false;
        for (const char* name : names) known = known || flag == name;
        // A bare word fails here too, since a value in its own argument is consumed together with
        // its flag.
        if (!known) return false;
        for (const std::string& s : seen) {
            if (s == flag) return false;
        }
        seen.push_back(flag);
        if (!joined) {
            // Only two dashes rule out a separate value, so "--angles -10,0,0" is read while
            // "--output --seed" lacks its value. A joined value may start with dashes.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            value = args[++i];
        }
        unsigned long long whole = 0;
        double number = 0.0;
        if (flag == "--seed") {
            if (!wholeIn(value, 0, 4294967295ull, whole)) return false;
            o.seeded = true;
            o.seed = static_cast<std::uint32_t>(whole);
        } else if (flag == "--time") {
            // Both ends are allowed, and "-0" passes because -0.0 is not below 0.0.
            if (!referenceDecimal(value, number) || number < 0.0 || number > 86400000.0) {
                return false;
            }
            o.timeMs = number;
        } else if (flag == "--size") {
            // Split at the first 'x': "640x480x2" leaves "480x2" as the height, which is not
            // digits only and is refused.
            const std::size_t x = value.find('x');
            unsigned long long w = 0;
            unsigned long long h = 0;
            if (x == std::string::npos || !wholeIn(value.substr(0, x), 1, 8192, w) ||
                !wholeIn(value.substr(x + 1), 1, 8192, h)) {
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (flag == "--angles") {
            double a[3];
            std::size_t start = 0;
            // The first two numbers end at a comma and the third takes the rest. "1,2" finds no
            // second comma, and "1,2,3,4" leaves "3,4", which is no decimal.
            for (int k = 0; k < 3; ++k) {
                const std::size_t end = k < 2 ? value.find(',', start) : value.size();
                if (end == std::string::npos ||
                    !referenceDecimal(value.substr(start, end - start), a[k])) {
                    return false;
                }
                start = end + 1;
            }
            o.anglesGiven = true;
            o.angles.set(static_cast<float>(a[0]), static_cast<float>(a[1]),
                         static_cast<float>(a[2]));
        } else if (flag == "--distance") {
            // There is no upper bound here; the cast below stays finite because referenceDecimal
            // takes only numbers whose nearest float is finite.
            if (!referenceDecimal(value, number) || number < 5.0) return false;
            o.distanceGiven = true;
            o.distance = static_cast<float>(number);
        } else {
            // Only --output is left, as unknown flags returned above; "--output=" is refused.
            if (value.empty()) return false;
            o.output = value;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = splitArguments(data, size, 32);
    SnapshotOptions got;
    SnapshotOptions want;
    if (!readAlike("orbivane-snapshot", args, parseSnapshotArguments, referenceParse, got, want)) {
        return 0;
    }
    FUZZ_CHECK(got.seeded == want.seeded && got.seed == want.seed && got.timeMs == want.timeMs &&
                   got.width == want.width && got.height == want.height &&
                   got.anglesGiven == want.anglesGiven && got.angles.x == want.angles.x &&
                   got.angles.y == want.angles.y && got.angles.z == want.angles.z &&
                   got.distanceGiven == want.distanceGiven && got.distance == want.distance &&
                   got.output == want.output,
               "options differ from the usage's reading");

    // The animation's steps: a day takes 3891892 full frames; allow a few
    // partial ones at the end.
    const long most = static_cast<long>(86400000.0 / sceneFrameMs) + 16;
    // Ties the step count to this input's own time as well: 100 ms holds 4 full frames, so more
    // than 20 steps is a finding.
    const long full = static_cast<long>(got.timeMs / sceneFrameMs);
    double remaining = got.timeMs;
    double total = 0.0;
    long steps = 0;
    for (float step; (step = nextTimeStep(remaining, sceneFrameMs)) != 0.0f;) {
        FUZZ_CHECK(step > 0.0f && step <= sceneFrameMs, "step %g", step);
        total += step;
        FUZZ_CHECK(++steps <= most && steps <= full + 16, "%ld steps for %.17g ms", steps,
                   got.timeMs);
    }
    // The relative part leaves room for rounding each step to float, 0.001 ms for a time of 1000;
    // the tiny constant keeps the bound above zero when the time is 0.
    FUZZ_CHECK(std::fabs(total - got.timeMs) <= 1e-6 * got.timeMs + 1e-30,
               "steps add up to %.17g ms of %.17g", total, got.timeMs);
    return 0;
}
