#include "tools/common/number_arguments.h"

#include <cmath>
#include <cstdlib>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when `text` is exactly the decimal form parseNumber accepts.
bool isDecimal(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < n && isDigit(text[i]); ++i) ++digits;
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < n && isDigit(text[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == n;
}

}  // namespace

bool parseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value) {
    if (text.empty()) return false;
    unsigned long long total = 0;
    for (char c : text) {
        if (!isDigit(c)) return false;
        const unsigned long long digit = static_cast<unsigned long long>(c - '0');
        // digit > limit first: limit - digit must not wrap.
        if (digit > limit || total > (limit - digit) / 10) return false;
        total = total * 10 + digit;
    }
    value = total;
    return true;
}

bool parseNumber(const std::string& text, double& value) {
    if (!isDecimal(text)) return false;
    // strtof rounds the decimal itself, so a number rounding to FLT_MAX (such
    // as 3.40282347e+38) passes; underflow (ERANGE with a tiny result) is a
    // value like any other.
    if (std::isinf(std::strtof(text.c_str(), nullptr))) return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}
