#include "tools/common/number_arguments.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

bool parseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= limit;
}

bool parseNumber(const std::string& text, double& value) {
    if (text.empty() || std::strchr(" \t\n\v\f\r", text[0]) != nullptr) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    return errno == 0 && end == begin + text.size() && std::isfinite(value) &&
           std::fabs(value) <= FLT_MAX;
}
