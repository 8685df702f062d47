/*
 * Checks the command-line parsing with tables of text and expected result. parseRunMode looks at
 * the first two characters only, while readNumber reads a signed decimal, octal or hexadecimal
 * number and limits it to a width in bits. readHandleNumber is the same reading at the width of a
 * pointer. No host is involved, so the rows need no setup.
 */
#include "app/run_mode.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// An empty line starts the saver, but a lone "/" or "-" does not. The switch must stand at the
// very start: " /s" has a blank as its first character and so becomes the configuration request,
// while "/saver" passes on its "/s".
TEST(ParseRunMode, SwitchesByTheirFirstTwoCharacters) {
    const struct {
        const char* commandLine;
        RunMode mode;
    } cases[] = {
        {"", saver},
        {"/s", saver},
        {"/S", saver},
        {"-s", saver},
        {"-S", saver},
        {"/saver", saver},
        {"/p", preview},
        {"/P 123", preview},
        {"-p 0x1f", preview},
        {"-P", preview},
        {"/a", changePassword},
        {"/A 77", changePassword},
        {"-a", changePassword},
        {"/c", configure},
        {"-C", configure},
        {"/c:77", configure},
        // Nothing known: the configuration request.
        {"/x", configure},
        {"foo", configure},
        {"/", configure},
        {"-", configure},
        {"s", configure},
        {"p", configure},
        {"\\s", configure},
        {" /s", configure},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseRunMode(c.commandLine), c.mode) << '"' << c.commandLine << '"';
    }
}

// Leading white space is skipped and reading stops at the first character that does not fit. The
// prefix picks the base: 0x1F is 16 + 15 = 31, and 017 is 8 + 7 = 15.
TEST(ReadNumber, AcceptsTheFormsOfPercentI) {
    const struct {
        const char* text;
        std::uint64_t value;
    } cases[] = {
        {"123", 123}, {"  123", 123}, {"\t 42 and more", 42}, {"123abc", 123},
        {"+7", 7},    {"0x1F", 31},   {"0X1f", 31},           {"017", 15},
        {"0", 0},     {"08", 0},  // octal ends at the 8
        {"0x", 0},                // no hex digit: the 0 alone
        {"0xg", 0},   {"-0", 0},
    };
    for (const auto& c : cases) {
        // At 64 bits no row comes near the limit, so only the syntax is tested.
        const NumberRead n = readNumber(c.text, 64);
        EXPECT_EQ(n.outcome, NumberRead::read) << c.text;
        EXPECT_EQ(n.value, c.value) << c.text;
    }
}

// Having no digits is an outcome apart from reading 0. A sign needs its digit right behind it, so
// "- 5" fails, and "x12" lacks the 0 that would make it hexadecimal.
TEST(ReadNumber, NoDigitsReadNothing) {
    for (const char* text : {"", "   ", "abc", "zz", "-", "+", "- 5", "x12"}) {
        EXPECT_EQ(readNumber(text, 64).outcome, NumberRead::none) << '"' << text << '"';
    }
}

// The limits differ by sign: up to 2^bits - 1 without a minus, down to -2^(bits-1) with one. In 2
// bits, 3 fits and 7 does not; -2 becomes 4 - 2 = 2, and -3 is out of range. The octal row
// 040000000000 is 4 * 8^10 = 2^32, one too many for 32 bits.
TEST(ReadNumber, RangeDependsOnTheWidth) {
    const struct {
        const char* text;
        unsigned bits;
        NumberRead::Outcome outcome;
        // Expected to be 0 when out of range, so no cut-off or partly read number gets through.
        std::uint64_t value;
    } cases[] = {
        {"4294967295", 32, NumberRead::read, 0xFFFFFFFFu},
        {"0xFFFFFFFF", 32, NumberRead::read, 0xFFFFFFFFu},
        {"4294967296", 32, NumberRead::outOfRange, 0},
        {"0x100000000", 32, NumberRead::outOfRange, 0},
        {"040000000000", 32, NumberRead::outOfRange, 0},
        // A negative number is its two's complement, sign-extended handles included.
        {"-1", 32, NumberRead::read, 0xFFFFFFFFu},
        {"-2147483648", 32, NumberRead::read, 0x80000000u},
        {"-2147483649", 32, NumberRead::outOfRange, 0},
        {"4294967296", 64, NumberRead::read, 0x100000000u},
        {"18446744073709551615", 64, NumberRead::read, ~std::uint64_t(0)},
        {"0xFFFFFFFFFFFFFFFF", 64, NumberRead::read, ~std::uint64_t(0)},
        {"18446744073709551616", 64, NumberRead::outOfRange, 0},
        {"0x10000000000000000", 64, NumberRead::outOfRange, 0},
        {"99999999999999999999999999", 64, NumberRead::outOfRange, 0},
        {"-1", 64, NumberRead::read, ~std::uint64_t(0)},
        {"-9223372036854775808", 64, NumberRead::read, std::uint64_t(1) << 63},
        {"-9223372036854775809", 64, NumberRead::outOfRange, 0},
        // Widths of 4 bits or fewer, where a single digit can exceed the limit.
        {"3", 2, NumberRead::read, 3},
        {"7", 2, NumberRead::outOfRange, 0},
        {"-2", 2, NumberRead::read, 2},
        {"-3", 2, NumberRead::outOfRange, 0},
        {"1", 1, NumberRead::read, 1},
        {"2", 1, NumberRead::outOfRange, 0},
        {"0xF", 4, NumberRead::read, 15},
        {"0x10", 4, NumberRead::outOfRange, 0},
        {"9", 3, NumberRead::outOfRange, 0},
    };
    for (const auto& c : cases) {
        const NumberRead n = readNumber(c.text, c.bits);
        EXPECT_EQ(n.outcome, c.outcome) << c.text << " in " << c.bits << " bits";
        EXPECT_EQ(n.value, c.value) << c.text << " in " << c.bits << " bits";
    }
}

// 0xFFFFFFFF fits a pointer of 32 or 64 bits, while one more needs 64, so the second expectation
// follows the build.
TEST(ReadNumber, HandlesUseThePointerWidth) {
    const NumberRead n = readHandleNumber("0xFFFFFFFF");
    ASSERT_EQ(n.outcome, NumberRead::read);
    EXPECT_EQ(n.value, 0xFFFFFFFFu);
    EXPECT_EQ(readHandleNumber("0x100000000").outcome,
              sizeof(void*) == 8 ? NumberRead::read : NumberRead::outOfRange);
}

}  // namespace
