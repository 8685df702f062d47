#pragma once

// Flushes standard output; if anything written to it was lost (a full disk,
// a closed pipe), says so on standard error as "PROGRAM: cannot write to
// standard output: REASON" and returns false. What a Linux program prints as
// its answer (help, its version, the tools' output) is only given when it
// arrived.
bool finishStandardOutput(const char* program);
