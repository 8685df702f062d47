// orbivane-cloud's defaults: the saver's first disc, as the scene holds it.
#include "tools/orbivane-cloud/cloud_arguments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "render/scene.h"

namespace {

// "%g" keeps six significant digits and drops trailing zeros, so 2.50 becomes "2.5"; the usage
// text has to spell its defaults the same way.
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

TEST(CloudArguments, NoArgumentsGiveTheSaversFirstDiscAndTheUsageSaysSo) {
    const char* argv[] = {"orbivane-cloud"};
    CloudOptions options;
    // Starts as true so that the check below shows the parser clears it.
    bool help = true;
    std::string error;
    ASSERT_TRUE(parseCloudArguments(1, argv, options, help, error));
    EXPECT_FALSE(help);
    EXPECT_EQ(options.radius, firstDiscRadius);
    EXPECT_EQ(options.capacity, discCapacity);
    EXPECT_EQ(options.spinRate, discSpinRate);
    EXPECT_EQ(options.driftRate, discDriftRate);
    EXPECT_FALSE(options.seeded);

    const std::string usage = cloudUsage;
    for (const auto& [option, value] : {std::make_pair("--radius", shown(firstDiscRadius)),
                                        std::make_pair("--capacity", std::to_string(discCapacity)),
                                        std::make_pair("--spin", shown(discSpinRate)),
                                        std::make_pair("--drift", shown(discDriftRate))}) {
        // The two spaces tie the search to an indented entry, passing over a mention after a
        // single space.
        const std::size_t line = usage.find(std::string("  ") + option);
        ASSERT_NE(line, std::string::npos) << option;
        const std::string text = usage.substr(line, usage.find('\n', line) - line);
        // The closing parenthesis makes the match exact: without it a default of 1 would also be
        // found in "(default 15)".
        EXPECT_NE(text.find("(default " + value + ")"), std::string::npos) << text;
    }
}

}  // namespace
