// orbivane -add-to-xscreensaver's edit of a ~/.xscreensaver, held to the
// daemon's reading (reference_saver_list): once added, the daemon reads the
// savers it read before, each whole, and orbivane after them, and every
// other setting as before; "already listed" only where it reads orbivane;
// the editor reads the list as the daemon does; and a second add changes
// nothing.
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "reference_saver_list.h"
#include "x11/xscreensaver_list.h"

namespace {

bool runsOrbivane(const ReferenceSaver& saver) {
    std::string command = saver.command.substr(0, saver.command.find_first_of(" \t"));
    command.erase(0, command.rfind('/') + 1);
    return command == "orbivane";
}

bool listsOrbivane(const ReferenceReading& reading) {
    for (const ReferenceSaver& saver : reading.savers)
        if (runsOrbivane(saver)) return true;
    return false;
}

// The file as the editor writes it whatever it adds: CRs before LF gone,
// the last line ended.
std::string normalised(std::string text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t next = text.find_first_not_of('\r', i);
        if (text[i] == '\r' && next < text.size() && text[next] == '\n') continue;
        out += text[i];
    }
    return out;
}

void checkEditorReads(const std::string& text, const ReferenceReading& daemon) {
    bool listed = false;
    const std::vector<ListedSaver> savers = listedSavers(text, listed);
    FUZZ_CHECK(listed == daemon.listed, "the editor finds a list: %d", listed);
    FUZZ_CHECK(savers.size() == daemon.savers.size(), "the editor reads %zu savers, the daemon %zu",
               savers.size(), daemon.savers.size());
    for (std::size_t i = 0; i < savers.size(); ++i) {
        const ReferenceSaver& want = daemon.savers[i];
        FUZZ_CHECK(savers[i].ticked == want.ticked && savers[i].visual == want.visual &&
                       savers[i].name == want.name && savers[i].command == want.command,
                   "saver %zu: the editor reads '%s', the daemon '%s'", i,
                   savers[i].command.c_str(), want.command.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t line = 0;
    for (char c : text) {
        line = c == '\n' ? 0 : line + 1;
        if (line > 1000) return 0;  // outside the model
    }
    const ListEdit edit = addOrbivane(&text, nullptr);
    const std::string before = normalised(text);
    const ReferenceReading was = referenceReading(before);
    switch (edit.outcome) {
        case ListEdit::Outcome::unreadable:
            return 0;
        case ListEdit::Outcome::noList:
            FUZZ_CHECK(!was.listed, "no list found where the daemon reads one");
            return 0;
        case ListEdit::Outcome::alreadyListed:
            FUZZ_CHECK(listsOrbivane(was), "\"already listed\" where the daemon reads no orbivane");
            checkEditorReads(before, was);
            return 0;
        case ListEdit::Outcome::added:
            break;
    }
    checkEditorReads(before, was);
    const ReferenceReading now = referenceReading(edit.text);
    FUZZ_CHECK(now.settings == was.settings, "another setting changed");
    FUZZ_CHECK(now.listed, "no list after adding");
    std::vector<ReferenceSaver> want = was.savers;
    if (!listsOrbivane(was)) {
        ReferenceSaver orbivane;
        orbivane.visual = "GL";
        orbivane.command = "orbivane --root";
        want.push_back(orbivane);
    } else {
        FUZZ_CHECK(edit.mendedEndings, "added again where the daemon reads orbivane");
    }
    FUZZ_CHECK(now.savers.size() == want.size(), "%zu savers after adding, %zu wanted",
               now.savers.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // A name without its closing quote runs to the newline now put
        // after it, with the blanks (and CRs) that the end of the value had
        // stripped: the same name.
        ReferenceSaver got = now.savers[i];
        if (i + 1 == was.savers.size()) {
            const auto trim = [](std::string& name) {
                while (!name.empty() && std::strchr(" \t\r", name.back()) != nullptr)
                    name.pop_back();
            };
            trim(got.name);
            trim(want[i].name);
        }
        FUZZ_CHECK(got == want[i], "saver %zu is '%s' '%s', was '%s' '%s'", i, got.name.c_str(),
                   got.command.c_str(), want[i].name.c_str(), want[i].command.c_str());
    }
    const ListEdit again = addOrbivane(&edit.text, nullptr);
    FUZZ_CHECK(again.outcome == ListEdit::Outcome::alreadyListed, "a second add: outcome %d",
               static_cast<int>(again.outcome));
    return 0;
}
