#include "core/number_text.h"

#include <cmath>
#include <cstdlib>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit's value in `base`, or -1.
int digitValue(char c, int base) {
    if (isDigit(c)) return c - '0' < base ? c - '0' : -1;
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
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

bool parseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value,
                   int base) {
    if (text.empty()) return false;
    const auto radix = static_cast<unsigned long long>(base);
    unsigned long long total = 0;
    for (char c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0) return false;
        const auto d = static_cast<unsigned long long>(digit);
        // d > limit first: limit - d must not wrap.
        if (d > limit || total > (limit - d) / radix) return false;
        total = total * radix + d;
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
