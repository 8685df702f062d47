#pragma once
// The check both tools' argument fuzzers make first: the tool's reader and
// the usage's rules (the reference) read the same arguments alike.
#include <string>
#include <vector>

#include "fuzz_check.h"

// An option given with one dash as with two: every tool takes both.
inline std::string twoDashes(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-' && arg[1] != '-' ? "-" + arg : arg;
}

// `read(argc, argv, options, help, error)` is the tool's reader,
// `reference(args, options, help)` the usage's. Checks that both accept or
// both refuse, a refusal with a one-line message, and the same --help and
// --version. True when both read options (neither of those), left in `got`
// and `want` to compare.
template <class Options, class Read, class Reference>
bool readAlike(const char* tool, const std::vector<std::string>& args, Read read,
               Reference reference, Options& got, Options& want) {
    const std::vector<const char*> argv = argvOf(tool, args);
    bool help = false;
    std::string error;
    const bool ok = read(static_cast<int>(args.size()) + 1, argv.data(), got, help, error);
    bool wantHelp = false;
    const bool wantOk = reference(args, want, wantHelp);
    FUZZ_CHECK(ok == wantOk, "accepted %d, the usage says %d (%s)", ok, wantOk, error.c_str());
    if (!ok) {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos, "message '%s'",
                   error.c_str());
        return false;
    }
    FUZZ_CHECK(help == wantHelp, "help %d", help);
    FUZZ_CHECK(got.version == want.version, "version %d", got.version);
    return !help && !got.version;
}
