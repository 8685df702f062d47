// The saver's own command line: the run-mode switch and the number readers
// behind the preview's window handle, against the rules they follow.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/run_mode.h"
#include "fuzz_check.h"

namespace {

// The switch is the first two characters, '/' or '-' and a letter.
RunMode referenceMode(const char* line) {
    if (line[0] == '\0') return saver;
    if (line[0] != '/' && line[0] != '-') return configure;
    switch (line[1]) {
        case 'a':
        case 'A':
            return changePassword;
        case 's':
        case 'S':
            return saver;
        case 'p':
        case 'P':
            return preview;
        default:
            return configure;
    }
}

// As C's "%i" reads it (strtoull with base 0), range-checked for `bits`.
NumberRead referenceRead(const char* text, unsigned bits) {
    const std::uint64_t all = bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return NumberRead{NumberRead::none, 0};
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, nullptr, 0);
    const std::uint64_t limit = negative ? all / 2 + 1 : all;
    if (errno == ERANGE || magnitude > limit) return NumberRead{NumberRead::outOfRange, 0};
    const std::uint64_t value = negative ? (0 - std::uint64_t(magnitude)) & all : magnitude;
    return NumberRead{NumberRead::read, value};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned bits = 1u + data[0] % 64u;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* line = text.c_str();  // up to the first NUL, as a command line ends

    FUZZ_CHECK(parseRunMode(line) == referenceMode(line), "\"%s\"", line);

    const NumberRead got = readNumber(line, bits);
    const NumberRead want = referenceRead(line, bits);
    FUZZ_CHECK(got.outcome == want.outcome && got.value == want.value,
               "\"%s\" in %u bits: outcome %d value %llu, want %d %llu", line, bits, got.outcome,
               static_cast<unsigned long long>(got.value), want.outcome,
               static_cast<unsigned long long>(want.value));

    const NumberRead handle = readHandleNumber(line);
    const NumberRead wide = readNumber(line, sizeof(void*) * 8);
    FUZZ_CHECK(handle.outcome == wide.outcome && handle.value == wide.value, "\"%s\"", line);
    return 0;
}
