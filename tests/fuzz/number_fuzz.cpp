// The tools' number readers against the C library's readings of the same
// text (reference_numbers.h).
#include <cstring>
#include <string>

#include "core/number_text.h"
#include "fuzz_check.h"
#include "reference_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the limit; small ones reach the digit-above-limit case.
    static const unsigned long long limits[] = {
        0, 1, 7, 9, 10, 15, 255, 8192, 10000000, 0xFFFFFFFFull, ~0ull / 10, ~0ull};
    const unsigned long long limit = limits[data[0] % (sizeof limits / sizeof limits[0])];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    unsigned long long whole = 12345;
    unsigned long long wantWhole = 0;
    const bool wholeRead = parseUnsigned(text, limit, whole);
    FUZZ_CHECK(wholeRead == referenceWhole(text, limit, wantWhole), "whole \"%s\" limit %llu",
               text.c_str(), limit);
    FUZZ_CHECK(!wholeRead || whole == wantWhole, "whole \"%s\": %llu, want %llu", text.c_str(),
               whole, wantWhole);

    double number = 0.0;
    double wantNumber = 0.0;
    const bool numberRead = parseNumber(text, number);
    FUZZ_CHECK(numberRead == referenceDecimal(text, wantNumber), "decimal \"%s\" read %d",
               text.c_str(), numberRead);
    // Bit for bit, so -0 and 0 count as different.
    FUZZ_CHECK(!numberRead || std::memcmp(&number, &wantNumber, sizeof number) == 0,
               "decimal \"%s\": %.17g, want %.17g", text.c_str(), number, wantNumber);
    return 0;
}
