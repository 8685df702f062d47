#pragma once

// Flushes standard output; if anything written to it was lost (a full disk,
// a closed pipe), says so on standard error as "TOOL: cannot write to
// standard output: REASON" and returns false.
bool finishStandardOutput(const char* tool);
