/*
 * Two strict text-to-number readings: the characters are screened first, then strtoull or strtod
 * does the conversion. Both leave `value` untouched when they return false.
 */
#include "reference_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool referenceWhole(const std::string& text, unsigned long long limit, unsigned long long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::size_t first = text.find_first_not_of('0');
    // Zeros go first so that the length test counts significant digits: "0007" becomes "7" and
    // "000" becomes "0".
    const std::string digits = first == std::string::npos ? "0" : text.substr(first);
    if (digits.size() > 20) return false;  // above 2^64 - 1 whatever the limit
    errno = 0;
    const unsigned long long read = std::strtoull(digits.c_str(), nullptr, 10);
    if (errno != 0 || read > limit) return false;
    value = read;
    return true;
}

bool referenceDecimal(const std::string& text, double& value) {
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    // 1e39 is finite as a double but overflows a float, so it is refused here.
    if (std::isinf(std::strtof(text.c_str(), nullptr))) return false;
    value = read;
    return true;
}
