// The strict number readers of every command line.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// A value equal to the limit passes and one above it fails. Overflow has to be caught before it
// wraps: 18446744073709551616 is 2^64 and would come out as 0, under any limit. Length cannot
// stand in for that test, since leading zeros may run past 20 digits.
TEST(ParseUnsigned, DecimalDigitsOfAnyPaddingUpToTheLimit) {
    const struct {
        const char* text;
        unsigned long long limit;
        bool ok;
        unsigned long long value;
    } cases[] = {
        {"0", 0, true, 0},
        {"4294967295", 0xFFFFFFFFull, true, 0xFFFFFFFFull},
        {"4294967296", 0xFFFFFFFFull, false, 0},
        {"000000000000000000007", 0xFFFFFFFFull, true, 7},
        {"0000000000000000000000000000018446744073709551615", ~0ull, true, ~0ull},
        {"18446744073709551616", ~0ull, false, 0},
        {"99999999999999999999999", ~0ull, false, 0},
        // A single digit above a small limit.
        {"7", 0, false, 0},
        {"9", 7, false, 0},
        {"15", 15, true, 15},
        {"16", 15, false, 0},
        // Only digits.
        {"", ~0ull, false, 0},
        {"+7", ~0ull, false, 0},
        {"-0", ~0ull, false, 0},
        {" 7", ~0ull, false, 0},
        {"7 ", ~0ull, false, 0},
        {"0x10", ~0ull, false, 0},
        {"1e3", ~0ull, false, 0},
    };
    for (const auto& c : cases) {
        // No case expects 12345, so a reader that reports success without storing a value fails.
        // After a refusal the value is left unchecked.
        unsigned long long value = 12345;
        EXPECT_EQ(parseUnsigned(c.text, c.limit, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ParseUnsigned, HexadecimalDigitsInEitherCaseWhenAskedFor) {
    const struct {
        const char* text;
        bool ok;
        unsigned long long value;
    } cases[] = {
        {"4a0001F", true, 0x4a0001f},
        {"FFFFFFFF", true, 0xFFFFFFFFull},
        {"100000000", false, 0},  // above the limit
        {"0000000000ffffffff", true, 0xFFFFFFFFull},
        {"g", false, 0},
        {"0x10", false, 0},  // the prefix is the caller's
        {"", false, 0},
    };
    for (const auto& c : cases) {
        unsigned long long value = 12345;
        // The base comes last, and the cap of 0xFFFFFFFF still holds: 100000000 in hexadecimal is
        // 2^32, one too many.
        EXPECT_EQ(parseUnsigned(c.text, 0xFFFFFFFFull, value, 16), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // Decimal takes no letters, nor the digits past its base.
    unsigned long long value = 0;
    // The limit is the largest there is, so it is the digit and not the size that is refused.
    EXPECT_FALSE(parseUnsigned("a", ~0ull, value));
}

// The result is a double, but its float decides whether it is accepted. The largest float is about
// 3.40282347e+38 and rounding turns to infinity at about 3.40282357e+38, so 3.4028236e+38 is
// refused though a double holds it easily. Underflow is no failure: 1e-400 gives 0.
TEST(ParseNumber, DecimalNumbersWhoseFloatIsFinite) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"50", true, 50.0},
        {"-0.25", true, -0.25},
        {"+2E-3", true, 2e-3},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"000000000000000000000000000001.5", true, 1.5},
        // Too small for a float or a double: the nearest value.
        {"1e-50", true, 1e-50},
        {"1e-315", true, 1e-315},
        {"1e-400", true, 0.0},
        // The largest float as printed with 9 digits rounds to it.
        {"3.40282347e+38", true, 3.40282347e+38},
        {"-3.40282347e+38", true, -3.40282347e+38},
        {"3.4028236e+38", false, 0},
        {"1e39", false, 0},
        {"1e99999", false, 0},
        // Decimal only: no hexadecimal, infinity or NaN.
        {"0x10", false, 0},
        {"0x381e30", false, 0},
        {"0x1p3", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"nan", false, 0},
        // The whole text is the number.
        {"", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"5ms", false, 0},
        {"1,5", false, 0},
        {"--5", false, 0},
    };
    for (const auto& c : cases) {
        double value = 12345.0;
        EXPECT_EQ(parseNumber(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            // Exact comparison: the text must yield the same double as the literal.
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double value = 0.0;
    ASSERT_TRUE(parseNumber("3.40282347e+38", value));
    // As a double the printed value lies slightly above FLT_MAX and comes back down in the cast.
    EXPECT_EQ(static_cast<float>(value), FLT_MAX);
    ASSERT_TRUE(parseNumber("-0", value));
    // -0.0 == 0.0 holds, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(value));
}

}  // namespace
