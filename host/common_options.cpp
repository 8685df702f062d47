/*
 * Builds the option rows the hosts share and turns the outcome of reading a command line into an
 * exit code or a go-ahead. The rows write into the caller's CommonOptions, which answerCommandLine
 * then consults.
 */
#include "host/common_options.h"

#include <cstdio>

#include "host/standard_output.h"
#include "render/scene.h"

namespace {
// The largest int microseconds: about 35 minutes between frames.
constexpr unsigned long long largestDelay = 0x7FFFFFFFull;
}  // namespace

CommonOptions::CommonOptions() : delayMicroseconds(frameIntervalMicroseconds) {}

const OptionRules hostRules = {"unknown option {value}"};

std::vector<Option> commonOptions(CommonOptions& options, const char* drawing) {
    std::vector<Option> rows = inMode(
        {
            flagOption("fps", options.fps),
            valueOption("delay", wholeNumber(options.delayMicroseconds, largestDelay),
                        "{option} needs microseconds", "bad delay {value}"),
        },
        drawing);
    // Added outside inMode, so these rows are not tied to the drawing mode. Both spellings of help
    // set the same flag.
    rows.push_back(flagOption("help", options.help));
    rows.push_back(flagOption("h", options.help));
    rows.push_back(flagOption("version", options.version));
    return rows;
}

int answerCommandLine(const char* program, bool ok, const std::string& error,
                      const CommonOptions& options, const char* usage, const char* help) {
    // Checked before the flags, so a bad command line gives 2 even when -help was also given.
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n%s\n", program, error.c_str(), usage);
        return 2;  // a bad command line, as for every program here
    }
    if (!options.help && !options.version) return -1;
    // Help wins when both flags are set; the version line is then not printed.
    if (options.help)
        std::printf("%s\n%s", usage, help);
    else
        std::fputs(versionLine(program).c_str(), stdout);
    return finishStandardOutput(program) ? 0 : 1;
}
