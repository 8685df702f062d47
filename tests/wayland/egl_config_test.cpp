/*
 * Checks chooseConfig against a table of config lists, each with the index it must return: the
 * first 8-8-8 config with alpha, else the first 8-8-8 without it, else -1 when no config fits.
 */
#include "wayland/egl_config.h"

#include <gtest/gtest.h>

namespace {

TEST(EglConfig, ExactlyEightBitsAColourWithAlphaFirst) {
    struct Case {
        const char* what;
        std::vector<ConfigBits> configs;
        int expected;
    };
    const Case cases[] = {
        {"Mesa's order: 10-10-10 first",
         {{10, 10, 10, 2}, {10, 10, 10, 0}, {8, 8, 8, 0}, {8, 8, 8, 8}},
         3},
        {"only without alpha", {{10, 10, 10, 2}, {8, 8, 8, 0}, {5, 6, 5, 0}}, 1},
        {"the first of equals", {{8, 8, 8, 8}, {8, 8, 8, 8}}, 0},
        {"none of 8-8-8", {{10, 10, 10, 2}, {5, 6, 5, 0}, {8, 8, 10, 0}}, -1},
        {"no configs at all", {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseConfig(c.configs), c.expected) << c.what;
}

}  // namespace
