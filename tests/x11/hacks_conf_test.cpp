#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "x11/xscreensaver_list.h"

namespace {

// The hacks.conf.d entry that distributions assembling the daemon's system
// list from such files (Fedora's update-xscreensaver-hacks) read: one entry,
// the very line -add-to-xscreensaver adds to a user's list, whose command the
// real daemon runs (tests/x11/xscreensaver-list.sh).
TEST(HacksConf, IsTheLineTheListEditorAdds) {
    std::ifstream in(ORBIVANE_HACKS_CONF, std::ios::binary);
    ASSERT_TRUE(in) << ORBIVANE_HACKS_CONF;
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string(orbivaneListLine) + "\n");
}

}  // namespace
