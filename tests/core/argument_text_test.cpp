// How every command line shows a bad argument in its message.
#include "core/argument_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ArgumentText, ControlCharactersAreShownEscapedTheRestAsGiven) {
    const struct {
        std::string given;
        const char* shown;
    } cases[] = {
        {"--seed", "--seed"},
        {"", ""},
        {"a b\\c", "a b\\c"},
        {"line\nbreak", "line\\nbreak"},
        {"tab\there", "tab\\there"},
        {"\x1b[2J", "\\x1b[2J"},
        {"\r", "\\x0d"},
        {"\x7f", "\\x7f"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        // Bytes of UTF-8 are text, kept.
        {"gr\xc3\xbc\xc3\x9f", "gr\xc3\xbc\xc3\x9f"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownArgument(c.given), c.shown) << c.shown;
}

}  // namespace
