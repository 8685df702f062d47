#include "app/run_mode.h"

#include <cctype>
#include <cstring>

namespace {

struct SwitchGroup {
    const char* switches[4];
    RunMode mode;
};

// Tried in this order; the first group with a match decides.
const SwitchGroup switchGroups[] = {
    {{"/c", "/C", "-c", "-C"}, configure},
    {{"/a", "/A", "-a", "-A"}, changePassword},
    {{"/s", "/S", "-s", "-S"}, saver},
    {{"/p", "/P", "-p", "-P"}, preview},
};

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

RunMode parseRunMode(const char* commandLine) {
    if (std::strlen(commandLine) == 0) return saver;
    for (const SwitchGroup& group : switchGroups) {
        for (const char* s : group.switches) {
            // Two characters at most, case-sensitive: one character matches nothing.
            if (std::strncmp(commandLine, s, 2) == 0) return group.mode;
        }
    }
    return configure;
}

NumberRead readNumber(const char* text, unsigned bits) {
    const std::uint64_t all = bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    if (digitValue(*p) >= static_cast<int>(base)) return NumberRead{NumberRead::none, 0};

    // Keep reading past an overflow so the whole number is consumed, as the
    // scan would, but remember that it did not fit.
    const std::uint64_t limit = negative ? (all >> 1) + 1 : all;
    std::uint64_t value = 0;
    bool fits = true;
    for (; digitValue(*p) < static_cast<int>(base); ++p) {
        const unsigned digit = static_cast<unsigned>(digitValue(*p));
        // A digit above the limit itself (widths of 4 bits or fewer) must not
        // wrap limit - digit.
        if (digit > limit || value > (limit - digit) / base) fits = false;
        if (fits) value = value * base + digit;
    }
    if (!fits) return NumberRead{NumberRead::outOfRange, 0};
    if (negative) value = (~value + 1) & all;
    return NumberRead{NumberRead::read, value};
}

NumberRead readHandleNumber(const char* text) {
    return readNumber(text, sizeof(void*) * 8);
}
