#pragma once
// Strict reading of numbers given on a tool's command line: the whole text
// must be the number, with nothing around it.
#include <string>

// Decimal digits only, at most `limit`.
bool parseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value);

// A finite decimal number that also fits a float; no surrounding blanks.
bool parseNumber(const std::string& text, double& value);
