/*
 * Judges whether the output arrived from stdout's sticky error flag and one last flush together.
 */
#include "host/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool finishStandardOutput(const char* program) {
    // An earlier failed write may show only here, since a flush with nothing left pending still
    // succeeds.
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !failedBefore) return true;
    // The reason is known when the flush itself failed.
    const int reason = flushed ? 0 : errno;
    std::fprintf(stderr, "%s: cannot write to standard output%s%s\n", program, reason ? ": " : "",
                 reason ? std::strerror(reason) : "");
    return false;
}
