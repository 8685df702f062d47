/*
 * Checks addOrbivane, which takes the text of a ~/.xscreensaver and of the system's list, either
 * of which may be null, and returns a ListEdit with an outcome and, when it added the line, the
 * new text. The tests feed it fixture files and lists written inline, then compare outcome, text
 * and flags. Several pass the result back in and expect alreadyListed, so an edit must be one the
 * same code can read again. The last test also reads the result through listedSavers, to show that
 * the other savers survive the edit.
 */
#include "x11/xscreensaver_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a whole file in binary, so that its line endings arrive as stored. A file that cannot be
// opened fails the expectation with its name, but the test goes on with an empty string.
std::string fixture(const char* name) {
    std::ifstream in(std::string(ORBIVANE_LIST_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return text.str();
}

// Grows the text by one byte for each newline, which is how the first test tells the two variants
// apart.
std::string withCrlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

const std::string line = std::string(orbivaneListLine) + "\n";
const auto added = ListEdit::Outcome::added;
const auto already = ListEdit::Outcome::alreadyListed;
const auto unreadable = ListEdit::Outcome::unreadable;
const auto noList = ListEdit::Outcome::noList;

// The file xscreensaver-settings 6.06 wrote after Blank After was changed:
// the line goes last on the list, before the blank line that ends it, and
// nothing else changes. With CR LF endings, which hide the daemon's
// continuing backslashes, the same comes out, in LF.
TEST(XscreensaverList, DaemonsOwnFileGetsTheLineLastOnTheList) {
    const std::string written = fixture("written-by-settings.xscreensaver");
    // In the file this ends in four characters: a backslash and an n, which close the entry, then
    // a backslash and a real newline, which continue the setting on the next line.
    const std::string last = "  GL: \t\t\t\tsquirtorus --root\t\t\t    \\n\\\n";
    // Has to stop the test: with no match, find gives npos, and npos plus last.size() wraps to a
    // small offset, so the insert below would put the line near the start of the text.
    ASSERT_NE(written.find(last + "\n\n"), std::string::npos);
    std::string expected = written;
    // The offset is just past the entry's own newline, so the new line lands between the last
    // saver and the blank line.
    expected.insert(expected.find(last) + last.size(), line);

    for (const std::string& text : {written, withCrlf(written)}) {
        const bool crlf = text.size() != written.size();
        const ListEdit edit = addOrbivane(&text, nullptr);
        ASSERT_EQ(edit.outcome, added) << crlf;
        EXPECT_EQ(edit.text, expected) << crlf;
        // The flag must be set for the CR LF text and clear for the LF one, although both give the
        // same result.
        EXPECT_EQ(edit.mendedEndings, crlf);
        EXPECT_FALSE(edit.fromSystemList);
        // Run again, it finds the line and changes nothing.
        EXPECT_EQ(addOrbivane(&edit.text, nullptr).outcome, already) << crlf;
    }
}

TEST(XscreensaverList, HandMadeFiles) {
    const std::string system = fixture("app-defaults.XScreenSaver");
    // The system's list as a ~/.xscreensaver has it, orbivane's line after it.
    const std::string copied =
        "programs:\t\t\t\t\t\t\t\t      \\\n"
        "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
        "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
        "-\t\t\t\tnoseguy --root\t\t\t\t    \\n\\\n"
        "- GL: \t\t\t\tdnalogo --root\t\t\t\t    \\n\\\n"
        "  GL: \t\t\t\tsquirtorus --root\t\t\t    \\n\\\n" +
        line + "\n";
    // One row of input and expectation. For alreadyListed and noList rows the result stays empty
    // and is not compared.
    struct Case {
        const char* what;
        const char* user;  // null: no ~/.xscreensaver
        bool withSystem;
        ListEdit::Outcome outcome;
        std::string result;  // the new text, or what `why` holds
    };
    // The expected texts show how the old last entry is closed before the new line follows.
    // "programs: maze -root" gains a backslash, an n and a continuing backslash; an entry that
    // already ends in \n gains just the backslash; an empty "programs:" gains a tab and a
    // backslash. A blank line then ends the list, even where the input had none.
    const Case cases[] = {
        {"continued lines, the last without a backslash",
         "mode: one\nprograms: \\\n  maze -root \\n\\\n  qix -root\nlock: False\n", false, added,
         "mode: one\nprograms: \\\n  maze -root \\n\\\n  qix -root\\n\\\n" + line +
             "\nlock: False\n"},
        {"the last entry ending in \\n", "programs: \\\n  maze -root \\n\n", false, added,
         "programs: \\\n  maze -root \\n\\\n" + line + "\n"},
        {"one line, one entry", "programs: maze -root\n", false, added,
         "programs: maze -root\\n\\\n" + line + "\n"},
        {"an empty list", "programs:\n", false, added, "programs:\t\\\n" + line + "\n"},
        {"continued to the end of the file", "programs: \\\n  maze -root \\n\\", false, added,
         "programs: \\\n  maze -root \\n\\\n" + line + "\n"},
        {"comments around and inside",
         "# mine\n! also\nprograms: \\\n# maze -root \\n\\\n\n  # after\nmode: one\n", false, added,
         "# mine\n! also\nprograms: \\\n# maze -root \\n\\\n" + line + "\n  # after\nmode: one\n"},
        {"no programs setting: the system's list", "mode: one\nselected: 2", true, added,
         "mode: one\nselected: 2\n\n" + copied},
        {"no file: the system's list", nullptr, true, added,
         "# XScreenSaver Preferences File\n# Written by orbivane -add-to-xscreensaver from the "
         "system's list.\n\n" +
             copied},
        {"no programs setting, no system list", "mode: one\n", false, noList, ""},
        {"no file, no system list", nullptr, false, noList, ""},
        {"there, ticked", "programs: \\\n  GL:  orbivane --root  \\n\\\n\n", false, already, ""},
        {"there by its path and a name",
         "programs: \\\n \"Orbivane\" /usr/libexec/xscreensaver/orbivane -root\n", false, already,
         ""},
        {"orbivane-wayland is another program", "programs: \\\n  orbivane-wayland --root \\n\\\n\n",
         false, added, "programs: \\\n  orbivane-wayland --root \\n\\\n" + line + "\n"},
        {"a line that is no setting", "mode: one\nhello there\n", false, unreadable,
         "~/.xscreensaver, line 2: neither a comment nor a \"name: value\" setting"},
        {"a setting without a name", "  : one\n", false, unreadable, "~/.xscreensaver, line 1:"},
        {"two lists", "programs: maze -root\nmode: one\nprograms: qix -root\n", false, unreadable,
         "~/.xscreensaver has two programs settings, on lines 1 and 3"},
    };
    for (const Case& c : cases) {
        // Built for a null user as well, but then the pointer passed below is null, which keeps a
        // missing file distinct from an empty one.
        const std::string user = c.user ? c.user : "";
        const ListEdit edit =
            addOrbivane(c.user ? &user : nullptr, c.withSystem ? &system : nullptr);
        ASSERT_EQ(edit.outcome, c.outcome) << c.what << ": " << edit.why;
        if (c.outcome == added) {
            EXPECT_EQ(edit.text, c.result) << c.what;
            // Holds because the rows here that supply a system list have no programs setting of
            // their own. A row with both would need a separate expected flag.
            EXPECT_EQ(edit.fromSystemList, c.withSystem) << c.what;
            // Whatever the start, the result reads as a list with orbivane on it.
            EXPECT_EQ(addOrbivane(&edit.text, nullptr).outcome, already) << c.what;
        } else if (c.outcome == unreadable) {
            EXPECT_NE(edit.why.find(c.result), std::string::npos) << c.what << ": " << edit.why;
        }
    }
}

TEST(XscreensaverList, ListedBehindCrLfEndingsTheEndingsAreMended) {
    // The carriage return stands between the backslash and the newline, so the backslash no longer
    // continues the line for the daemon.
    const std::string user = "mode: one\r\nprograms: \\\r\n  GL: orbivane --root \\n\\\r\n\r\n";
    const ListEdit edit = addOrbivane(&user, nullptr);
    // The outcome is added although orbivane is in the text already, since there is a new text to
    // write. The expected text has no second entry; it differs from the input in its endings
    // alone.
    EXPECT_EQ(edit.outcome, added);
    EXPECT_TRUE(edit.mendedEndings);
    EXPECT_EQ(edit.text, "mode: one\nprograms: \\\n  GL: orbivane --root \\n\\\n\n");
}

TEST(XscreensaverList, UntickedLineIsFoundNotDoubled) {
    // The leading dash marks the entry as unticked. It still counts as listed, and the unticked
    // flag lets a caller tell this from a ticked entry.
    const std::string user =
        "programs: \\\n  maze -root \\n\\\n- GL: \t\torbivane --root \\n\\\n\n";
    const ListEdit edit = addOrbivane(&user, nullptr);
    EXPECT_EQ(edit.outcome, already);
    EXPECT_TRUE(edit.unticked);
}

TEST(XscreensaverList, SystemListIsReadOnlyWhenNeededAndItsFaultsNamed) {
    const std::string user = "programs: \\\n  maze -root \\n\\\n\n";
    const std::string broken = "*programs: maze -root\ngarbage\n";
    // A list of the user's own: the system's is never read.
    EXPECT_EQ(addOrbivane(&user, &broken).outcome, added);
    // With no programs setting here, the system's list has to be consulted, and the message must
    // carry the system file's name and not "home".
    const std::string none = "mode: one\n";
    const ListEdit edit = addOrbivane(&none, &broken, "home", "/etc/X11/app-defaults/XScreenSaver");
    EXPECT_EQ(edit.outcome, unreadable);
    EXPECT_EQ(edit.why,
              "/etc/X11/app-defaults/XScreenSaver, line 2: neither a comment nor a "
              "\"name: value\" setting");
    // The length is given because a plain literal would end at the NUL: ten characters of "mode:
    // one" and its newline, plus the NUL, make 11.
    const std::string nul = std::string("mode: one\n\0", 11);
    EXPECT_EQ(addOrbivane(&nul, nullptr, "home").why,
              "home holds a NUL byte: it is not a text file");
}

// The table of hand-made lists (lists/shapes.table): each one's outcome,
// and the savers the editor then reads, as the daemon does (the X11 test
// list-shapes.sh holds the daemon itself to the same table).
TEST(XscreensaverList, EveryHandMadeListKeepsItsSaversWhole) {
    const std::string system = fixture("app-defaults.XScreenSaver");
    std::istringstream table(fixture("shapes.table"));
    int rows = 0;
    for (std::string row; std::getline(table, row);) {
        if (row.empty() || row[0] == '#') continue;
        ++rows;
        // A row is a name, a tab and an outcome, then optionally a second tab and the expected
        // commands. Without the second tab, the outcome's substr length is large enough to take
        // the rest of the row.
        const std::size_t tab = row.find('\t');
        const std::size_t tab2 = row.find('\t', tab + 1);
        const std::string name = row.substr(0, tab);
        const std::string outcome = row.substr(tab + 1, tab2 - tab - 1);
        std::vector<std::string> want;
        if (tab2 != std::string::npos) {
            const std::string commands = row.substr(tab2 + 1);
            // Splits on " | ". For "maze --root | qix --root" the first end is 11 and the next
            // start 14; the second end is the size, 24, and start becomes 27, which ends the loop.
            // The <= lets an empty field after the second tab yield one empty command, where a row
            // without that tab yields none.
            for (std::size_t start = 0; start <= commands.size();) {
                std::size_t end = commands.find(" | ", start);
                if (end == std::string::npos) end = commands.size();
                want.push_back(commands.substr(start, end - start));
                start = end + 3;
            }
        }
        const std::string before = fixture(("shapes/" + name).c_str());
        const ListEdit edit = addOrbivane(&before, &system);
        // An outcome other than "refused" or "already" counts as added, "system" included; the
        // fromSystemList check below tells that one apart.
        const auto expected = outcome == "refused"   ? unreadable
                              : outcome == "already" ? already
                                                     : added;
        ASSERT_EQ(edit.outcome, expected) << name << ": " << edit.why;
        EXPECT_EQ(edit.fromSystemList, outcome == "system") << name;
        if (outcome == "refused") continue;
        // With nothing to change, the list to read back is the input itself.
        const std::string& after = outcome == "already" ? before : edit.text;
        bool listed = false;
        std::vector<std::string> got;
        for (const ListedSaver& saver : listedSavers(after, listed)) got.push_back(saver.command);
        EXPECT_TRUE(listed) << name;
        // Compares order as well as content, so a saver that was split, joined, lost or moved
        // fails here.
        EXPECT_EQ(got, want) << name;
        EXPECT_EQ(addOrbivane(&after, &system).outcome, already) << name;
    }
    // Keeps an emptied or cut-off table from passing with few rows or none checked.
    EXPECT_GE(rows, 20);
}

}  // namespace
