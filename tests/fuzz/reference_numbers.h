#pragma once
// Reference readings of the tools' numbers, from the C library and the
// usage's words, to hold the readers under test against.
#include <string>

// "Decimal digits only, any number of leading zeros", read by strtoull.
bool referenceWhole(const std::string& text, unsigned long long limit, unsigned long long& value);

// A decimal number whose nearest float is finite, as strtod reads it: only
// the characters of a decimal may appear (so no hex, inf or nan), and strtod
// must take all of them.
bool referenceDecimal(const std::string& text, double& value);
