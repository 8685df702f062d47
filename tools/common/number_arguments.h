#pragma once
// Strict reading of numbers given on a tool's command line: the whole text
// must be the number, with nothing around it.
#include <string>

// Decimal digits only (leading zeros allowed, any number of them), a value of
// at most `limit`.
bool parseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value);

// A decimal number: an optional sign, digits with an optional point, an
// optional exponent (1e5, -0.25, .5, 5., 2E-3). Its nearest float must be
// finite; one too small for a float or a double reads as the nearest value
// (0 at the end). No hexadecimal, infinity, NaN or surrounding blanks.
bool parseNumber(const std::string& text, double& value);
