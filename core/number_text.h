#pragma once
// The one strict reader of numbers given on a command line, for every host's
// and tool's options: the whole text must be the number, with nothing around it.
#include <string>

// Digits only in `base` (10, or 16 with a-f and A-F), leading zeros allowed,
// any number of them; no sign, prefix or blank; a value of at most `limit`.
bool parseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value,
                   int base = 10);

// A decimal number: an optional sign, digits with an optional point, an
// optional exponent (1e5, -0.25, .5, 5., 2E-3). Its nearest float must be
// finite; one too small for a float or a double reads as the nearest value
// (0 at the end). No hexadecimal, infinity, NaN or surrounding blanks.
bool parseNumber(const std::string& text, double& value);
