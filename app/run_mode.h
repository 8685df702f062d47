#pragma once

#include <cstdint>

#include "app/host_state.h"

// The run mode named by the command line's switch. No side effects.
RunMode parseRunMode(const char* commandLine);

// A number read from the command line, as C's "%i" accepts it: leading blanks,
// an optional sign, then decimal, hexadecimal after 0x or octal after a
// leading 0; whatever follows is ignored.
struct NumberRead {
    enum Outcome { none, outOfRange, read } outcome;
    std::uint64_t value;
};
// Range-checked for a value of `bits` bits (at most 64): a plain number must
// fit unsigned; a negative one stands for its two's complement and must fit
// signed, as Windows writes a sign-extended handle.
NumberRead readNumber(const char* text, unsigned bits);
// The same for a window handle, at the width of a pointer, so no bit of the
// handle is lost or made up.
NumberRead readHandleNumber(const char* text);
