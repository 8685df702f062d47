#include "x11/xscreensaver_list.h"

#include <cstddef>
#include <string_view>
#include <vector>

const char* const orbivaneListLine = "  GL:  orbivane --root  \\n\\";

namespace {

struct Line {
    std::string body;  // without its ending
    std::string end;   // "\n", "\r\n", or "" for a last line without one
};

// One "name: value" setting: its name and the lines it spans.
struct Setting {
    std::string name;
    std::size_t first;
    std::size_t last;
};

struct Parsed {
    std::vector<Line> lines;
    std::vector<Setting> settings;
    std::string why;  // empty when the text parsed
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool continues(const std::string& body) {
    return !body.empty() && body.back() == '\\';
}

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        std::size_t bodyEnd = newline;
        if (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
        lines.push_back(
            {text.substr(start, bodyEnd - start), text.substr(bodyEnd, newline + 1 - bodyEnd)});
        start = newline + 1;
    }
    return lines;
}

Parsed parse(const std::string& text, const std::string& fileName) {
    Parsed out;
    const auto refuse = [&](std::size_t line, const char* what) {
        out.why = fileName + ", line " + std::to_string(line + 1) + ": " + what;
    };
    if (text.find('\0') != std::string::npos) {
        out.why = fileName + " holds a NUL byte: it is not a text file";
        return out;
    }
    out.lines = splitLines(text);
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const std::string_view line = trimmed(out.lines[i].body);
        if (line.empty() || line.front() == '#' || line.front() == '!') continue;
        const std::size_t colon = line.find(':');
        const std::string_view name =
            colon == std::string_view::npos ? line : trimmed(line.substr(0, colon));
        if (colon == std::string_view::npos || name.empty() ||
            name.find_first_of(" \t") != std::string_view::npos) {
            refuse(i, "neither a comment nor a \"name: value\" setting");
            return out;
        }
        Setting setting{std::string(name), i, i};
        while (continues(out.lines[setting.last].body) && setting.last + 1 < out.lines.size())
            ++setting.last;
        out.settings.push_back(setting);
        i = setting.last;
    }
    return out;
}

// The setting's name without the class or wildcard an app-defaults file puts
// before it ("*programs", "XScreenSaver.programs").
bool namesPrograms(std::string_view name) {
    constexpr std::string_view owner = "XScreenSaver";
    if (name.substr(0, owner.size()) == owner) name.remove_prefix(owner.size());
    while (!name.empty() && (name.front() == '*' || name.front() == '.')) name.remove_prefix(1);
    return name == "programs";
}

// The programs setting of `parsed`; `found` false when it has none. Two are
// refused: which one the daemon takes is not ours to guess.
bool findPrograms(Parsed& parsed, const std::string& fileName, Setting& found) {
    bool have = false;
    for (const Setting& s : parsed.settings) {
        if (!namesPrograms(s.name)) continue;
        if (have) {
            parsed.why = fileName + " has two programs settings, on lines " +
                         std::to_string(found.first + 1) + " and " + std::to_string(s.first + 1);
            return false;
        }
        found = s;
        have = true;
    }
    return have;
}

// The value as the daemon reads it: the lines joined where they continue.
std::string valueOf(const Parsed& parsed, const Setting& s) {
    std::string value;
    for (std::size_t i = s.first; i <= s.last; ++i) {
        std::string_view body = parsed.lines[i].body;
        if (i == s.first) body.remove_prefix(body.find(':') + 1);
        if (i < s.last || continues(parsed.lines[i].body)) body.remove_suffix(1);
        value += body;
    }
    return value;
}

// Whether one entry of the list runs orbivane, and whether it is unticked.
bool runsOrbivane(std::string_view entry, bool& unticked) {
    entry = trimmed(entry);
    unticked = !entry.empty() && entry.front() == '-';
    if (unticked) entry = trimmed(entry.substr(1));
    const std::string_view first = entry.substr(0, entry.find_first_of(" \t"));
    if (!first.empty() && first.back() == ':') entry = trimmed(entry.substr(first.size()));
    if (!entry.empty() && entry.front() == '"') {
        const std::size_t close = entry.find('"', 1);
        if (close == std::string_view::npos) return false;
        entry = trimmed(entry.substr(close + 1));
    }
    std::string_view command = entry.substr(0, entry.find_first_of(" \t"));
    const std::size_t slash = command.rfind('/');
    if (slash != std::string_view::npos) command.remove_prefix(slash + 1);
    return command == "orbivane";
}

bool listsOrbivane(const std::string& value, bool& unticked) {
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find("\\n", start);
        if (end == std::string::npos) end = value.size();
        if (runsOrbivane(std::string_view(value).substr(start, end - start), unticked)) return true;
        start = end + 2;
    }
    unticked = false;
    return false;
}

std::string joined(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.body + line.end;
    return text;
}

// The daemon keeps a CR before LF in the line, where it hides a continuing
// backslash: every line ends in LF alone. True when one ended in CR LF.
bool mendEndings(std::vector<Line>& lines) {
    bool mended = false;
    for (Line& line : lines) {
        if (line.end == "\r\n") {
            line.end = "\n";
            mended = true;
        }
    }
    return mended;
}

// Appends orbivane's line to the list `s` spans.
void appendTo(std::vector<Line>& lines, const Setting& s) {
    Line& last = lines[s.last];
    const std::string end = "\n";
    if (s.last > s.first && trimmed(last.body).empty()) {
        // The daemon's own files: the list ends with a blank line.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(s.last),
                     Line{orbivaneListLine, end});
        return;
    }
    if (!continues(last.body)) {
        // The last entry (or the setting's first line) goes on into ours.
        std::string_view tail = last.body;
        if (s.last == s.first) tail.remove_prefix(tail.find(':') + 1);
        tail = trimmed(tail);
        if (tail.empty()) {
            last.body += "\t\\";
        } else if (tail.size() >= 2 && tail.substr(tail.size() - 2) == "\\n") {
            last.body += "\\";
        } else {
            last.body += "  \\n\\";
        }
    }
    last.end = end;
    const auto after = lines.begin() + static_cast<std::ptrdiff_t>(s.last) + 1;
    lines.insert(after, {Line{orbivaneListLine, end}, Line{"", end}});
}

// A programs setting for a ~/.xscreensaver, copied from the system's list.
std::vector<Line> copiedList(const Parsed& system, const Setting& s, const std::string& end) {
    std::vector<Line> lines;
    for (std::size_t i = s.first; i <= s.last; ++i) {
        std::string body = system.lines[i].body;
        if (i == s.first) body = "programs:" + body.substr(body.find(':') + 1);
        lines.push_back({body, end});
    }
    return lines;
}

ListEdit failed(ListEdit::Outcome outcome, std::string why) {
    ListEdit edit;
    edit.outcome = outcome;
    edit.why = std::move(why);
    return edit;
}

}  // namespace

ListEdit addOrbivane(const std::string* userFile, const std::string* systemFile,
                     const std::string& userName, const std::string& systemName) {
    Parsed user;
    Setting programs{};
    bool haveList = false;
    if (userFile != nullptr) {
        user = parse(*userFile, userName);
        if (user.why.empty()) haveList = findPrograms(user, userName, programs);
        if (!user.why.empty()) return failed(ListEdit::Outcome::unreadable, user.why);
    }
    ListEdit edit;
    edit.mendedEndings = mendEndings(user.lines);
    if (haveList) {
        if (listsOrbivane(valueOf(user, programs), edit.unticked)) {
            // Listed, but where the daemon could not read it: the endings are all to mend.
            edit.outcome =
                edit.mendedEndings ? ListEdit::Outcome::added : ListEdit::Outcome::alreadyListed;
            if (edit.mendedEndings) edit.text = joined(user.lines);
            return edit;
        }
    } else {
        if (systemFile == nullptr) return failed(ListEdit::Outcome::noList, "");
        Parsed system = parse(*systemFile, systemName);
        Setting systemPrograms{};
        const bool systemHas =
            system.why.empty() && findPrograms(system, systemName, systemPrograms);
        if (!system.why.empty()) return failed(ListEdit::Outcome::unreadable, system.why);
        if (!systemHas) return failed(ListEdit::Outcome::noList, "");
        bool unticked = false;
        std::vector<Line>& lines = user.lines;
        const std::string end = "\n";
        if (lines.empty()) {
            lines = {{"# XScreenSaver Preferences File", end},
                     {"# Written by orbivane -add-to-xscreensaver from the system's list.", end}};
        }
        if (!lines.back().end.empty() || !lines.back().body.empty()) {
            if (lines.back().end.empty()) lines.back().end = end;
            lines.push_back({"", end});
        }
        const std::vector<Line> copied = copiedList(system, systemPrograms, end);
        programs = {"programs", lines.size(), lines.size() + copied.size() - 1};
        lines.insert(lines.end(), copied.begin(), copied.end());
        edit.fromSystemList = true;
        if (listsOrbivane(valueOf(user, programs), unticked)) {
            // Already on the system's list: copying it is all it takes.
            edit.outcome = ListEdit::Outcome::added;
            edit.text = joined(lines);
            return edit;
        }
    }
    appendTo(user.lines, programs);
    edit.outcome = ListEdit::Outcome::added;
    edit.text = joined(user.lines);
    return edit;
}
