#include "x11/xscreensaver_list.h"

#include <strings.h>

#include <cstddef>
#include <string_view>
#include <utility>

const char* const orbivaneListLine = "  GL:  orbivane --root  \\n\\";

namespace {

struct Line {
    std::string body;  // without its ending
    std::string end;   // "\n" after any CRs, or a last line's CRs or nothing
};

// One setting: its name as the daemon has it (what stands before the first
// colon) and the lines it spans.
struct Setting {
    std::string name;
    std::size_t first;
    std::size_t last;
    std::string value;  // as the daemon reads it: joined, unescaped, stripped
    bool holdsCr;       // a CR anywhere in it before stripping
};

struct Parsed {
    std::vector<Line> lines;
    std::vector<Setting> settings;
    std::string why;  // empty when the text parsed
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// What the daemon strips from both ends of a line and a value.
bool isStripped(char c) {
    return isBlank(c) || c == '\r' || c == '\n';
}

// The C library's isspace, which the daemon parts a saver's fields by.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view stripped(std::string_view text) {
    while (!text.empty() && isStripped(text.front())) text.remove_prefix(1);
    while (!text.empty() && isStripped(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            // CRs that end the file end its last line, as CR LF would.
            std::size_t bodyEnd = text.size();
            while (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
            lines.push_back({text.substr(start, bodyEnd - start), text.substr(bodyEnd)});
            break;
        }
        std::size_t bodyEnd = newline;
        while (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
        lines.push_back(
            {text.substr(start, bodyEnd - start), text.substr(bodyEnd, newline + 1 - bodyEnd)});
        start = newline + 1;
    }
    return lines;
}

// The daemon's escapes: \n, \r, \t, and a backslash before anything else is
// that thing; one at the very end stands for nothing.
std::string unescaped(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size()) break;
        const char c = raw[i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Joins lines first..last as the daemon does, reading each as ended in LF
// (CR LF is made LF before the file is written): while what it has joined
// ends in a backslash (and is more than that backslash alone), the backslash
// and the newline go and the next line is added. `continued`: the text so
// joined goes on past `last` (its backslash taken out).
std::string joinedRaw(const std::vector<Line>& lines, std::size_t first, std::size_t last,
                      bool& continued) {
    std::string raw = lines[first].body;
    for (std::size_t i = first + 1; i <= last; ++i) {
        raw.pop_back();
        raw += lines[i].body;
    }
    continued = raw.size() > 1 && raw.back() == '\\';
    if (continued) raw.pop_back();
    return raw;
}

// The last line the daemon joins to `first`, by the same rule.
std::size_t joinedEnd(const std::vector<Line>& lines, std::size_t first) {
    // What matters of the joined text: its length, and the backslashes it ends in.
    const auto trailing = [](const std::string& body) {
        const std::size_t other = body.find_last_not_of('\\');
        return other == std::string::npos ? body.size() : body.size() - 1 - other;
    };
    std::size_t last = first;
    std::size_t length = lines[first].body.size();
    std::size_t backslashes = trailing(lines[first].body);
    while (length > 1 && backslashes > 0 && last + 1 < lines.size()) {
        const std::string& next = lines[++last].body;
        length += next.size() - 1;
        const std::size_t more = trailing(next);
        backslashes = more == next.size() ? backslashes - 1 + more : more;
    }
    return last;
}

// The setting names the daemon takes for its list: "programs" in any case;
// in an app-defaults file (`resources`) also after the class or a wildcard
// ("*programs", "XScreenSaver.programs").
bool namesPrograms(std::string_view name, bool resources) {
    if (resources) {
        name = trimmed(name);
        constexpr std::string_view owner = "XScreenSaver";
        if (name.size() >= owner.size() &&
            strncasecmp(name.data(), owner.data(), owner.size()) == 0)
            name.remove_prefix(owner.size());
        while (!name.empty() && (name.front() == '*' || name.front() == '.')) name.remove_prefix(1);
    }
    return name.size() == 8 && strncasecmp(name.data(), "programs", 8) == 0;
}

// Whether `name` looks like the list's without being one the daemon reads.
bool almostPrograms(std::string_view name) {
    return !namesPrograms(name, false) && namesPrograms(name, true);
}

Parsed parse(const std::string& text, const std::string& fileName, bool resources) {
    Parsed out;
    const auto refuse = [&](std::size_t line, const std::string& what) {
        out.why = fileName + ", line " + std::to_string(line + 1) + ": " + what;
    };
    if (text.find('\0') != std::string::npos) {
        out.why = fileName + " holds a NUL byte: it is not a text file";
        return out;
    }
    out.lines = splitLines(text);
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const std::size_t last = joinedEnd(out.lines, i);
        bool continued = false;
        const std::string joined = unescaped(joinedRaw(out.lines, i, last, continued));
        const std::string_view line = stripped(joined);
        const std::size_t first = i;
        i = last;
        if (line.empty() || line.front() == '#' || line.front() == '!' || line.front() == ';')
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            refuse(first, "neither a comment nor a \"name: value\" setting");
            return out;
        }
        const std::string_view name = line.substr(0, colon);
        if (trimmed(name).empty() || trimmed(name).find_first_of(" \t") != std::string_view::npos) {
            refuse(first, "neither a comment nor a \"name: value\" setting");
            return out;
        }
        if (!resources && almostPrograms(name)) {
            refuse(first, "the daemon does not read \"" + std::string(name) +
                              ":\" as its list of savers; name it \"programs:\"");
            return out;
        }
        out.settings.push_back({std::string(name), first, last,
                                std::string(stripped(line.substr(colon + 1))),
                                joined.find('\r') != std::string::npos});
    }
    return out;
}

// The programs setting of `parsed`; `found` false when it has none. Two are
// refused: the daemon takes the last, which is seldom what was meant.
bool findPrograms(Parsed& parsed, const std::string& fileName, bool resources, Setting& found) {
    bool have = false;
    for (const Setting& s : parsed.settings) {
        if (!namesPrograms(s.name, resources)) continue;
        if (have) {
            parsed.why = fileName + " has two programs settings, on lines " +
                         std::to_string(found.first + 1) + " and " + std::to_string(s.first + 1);
            return false;
        }
        found = s;
        have = true;
    }
    // The daemon makes a saver of what a CR starts, empty or not, unless it
    // ends the list: with orbivane's line after it, it would be one more.
    if (have && found.holdsCr) {
        parsed.why = fileName + ", line " + std::to_string(found.first + 1) +
                     ": the list holds a carriage return (CR) inside a line";
        return false;
    }
    return have;
}

// The daemon's shape of a command: runs of blanks one space, up to a quote
// or backslash, after which it is kept as it is; no blanks at the end.
std::string commandOf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"' || c == '`' || c == '\\') {
            out.append(text.substr(i));
            break;
        }
        if (isBlank(c)) {
            while (i + 1 < text.size() && isBlank(text[i + 1])) ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && isSpace(out.back())) out.pop_back();
    return out;
}

ListedSaver saverOf(std::string_view entry) {
    ListedSaver saver;
    const auto skipSpace = [&entry] {
        while (!entry.empty() && isSpace(entry.front())) entry.remove_prefix(1);
    };
    skipSpace();
    if (!entry.empty() && entry.front() == '-') {
        saver.ticked = false;
        entry.remove_prefix(1);
        skipSpace();
    }
    std::size_t end = 0;
    while (end < entry.size() && entry[end] != ':' && entry[end] != '"' && !isSpace(entry[end]))
        ++end;
    if (end < entry.size() && entry[end] == ':') {
        saver.visual = std::string(entry.substr(0, end));
        entry.remove_prefix(end + 1);
        skipSpace();
    }
    if (!entry.empty() && entry.front() == '"') {
        const std::size_t close = entry.find('"', 1);
        saver.name =
            std::string(entry.substr(1, close == std::string_view::npos ? entry.npos : close - 1));
        entry.remove_prefix(close == std::string_view::npos ? entry.size() : close + 1);
        skipSpace();
    }
    saver.command = commandOf(entry);
    return saver;
}

// The savers of a programs value: one a line, blanks and empty lines before
// each skipped.
std::vector<ListedSaver> saversOf(const std::string& value) {
    std::vector<ListedSaver> savers;
    std::size_t start = 0;
    while (start < value.size()) {
        while (start < value.size() && (isBlank(value[start]) || value[start] == '\n')) ++start;
        std::size_t end = value.find('\n', start);
        if (end == std::string::npos) end = value.size();
        savers.push_back(saverOf(std::string_view(value).substr(start, end - start)));
        start = end + 1;
    }
    return savers;
}

bool runsOrbivane(const ListedSaver& saver) {
    std::string_view command = saver.command;
    command = command.substr(0, command.find_first_of(" \t"));
    const std::size_t slash = command.rfind('/');
    if (slash != std::string_view::npos) command.remove_prefix(slash + 1);
    return command == "orbivane";
}

bool listsOrbivane(const std::string& value, bool& unticked) {
    for (const ListedSaver& saver : saversOf(value)) {
        if (runsOrbivane(saver)) {
            unticked = !saver.ticked;
            return true;
        }
    }
    unticked = false;
    return false;
}

// The text of the file as written: every line ended, the last one too (at
// the end of a file the daemon drops a backslash and the byte after it).
std::string joinedText(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.body + (line.end.empty() ? "\n" : line.end);
    return text;
}

// The daemon keeps a CR before LF in the line, where it hides a continuing
// backslash: every line ends in LF alone. True when one ended in CR LF (or
// more CRs before the LF).
bool mendEndings(std::vector<Line>& lines) {
    bool mended = false;
    for (Line& line : lines) {
        if (line.end.find('\r') != std::string::npos) {
            line.end = "\n";
            mended = true;
        }
    }
    return mended;
}

// Whether the raw text of a setting ends a saver: a value empty or ended
// by a newline after its last saver. `empty`: no saver at all.
bool endsItsSaver(const std::string& raw, bool& empty) {
    std::string value = unescaped(raw);
    value.erase(0, value.find(':') + 1);
    // Blanks and CRs after a newline lead the next saver, where the daemon
    // skips them.
    while (!value.empty() && (isBlank(value.back()) || value.back() == '\r')) value.pop_back();
    empty = value.find_first_not_of(" \t\r\n") == std::string::npos;
    return empty || value.back() == '\n';
}

// Appends orbivane's line to the list `s` spans, after a newline that ends
// the saver before it. It goes before a blank line that ends the list (as
// in the daemon's own files), else after the list's last line.
void appendTo(std::vector<Line>& lines, const Setting& s) {
    const std::string end = "\n";
    bool toTheEnd = false;  // the list goes on to the end of the file
    joinedRaw(lines, s.first, s.last, toTheEnd);
    const bool blankEnd = s.last > s.first && !toTheEnd && trimmed(lines[s.last].body).empty();
    const std::size_t at = blankEnd ? s.last : s.last + 1;
    bool continued = false;
    const std::string raw = joinedRaw(lines, s.first, at - 1, continued);
    bool empty = false;
    const bool ended = endsItsSaver(raw, empty);
    // Nothing but the newline, which a name without its closing quote
    // would take in; after a backslash that escapes what follows, an n.
    std::size_t run = 0;
    while (run < raw.size() && raw[raw.size() - 1 - run] == '\\') ++run;
    const std::string separator = run % 2 == 1 ? "n" : "\\n";
    if (continued) {
        // The separator goes where the joined text ends: after the last byte
        // the joining keeps, before the backslashes it takes out (which may
        // lie on more than one line).
        if (!ended) {
            std::vector<std::pair<std::size_t, std::size_t>> kept;  // line, index
            for (std::size_t i = s.first; i < at; ++i) {
                if (i > s.first) kept.pop_back();
                for (std::size_t c = 0; c < lines[i].body.size(); ++c) kept.emplace_back(i, c);
            }
            kept.pop_back();
            lines[kept.back().first].body.insert(kept.back().second + 1, separator);
        }
    } else {
        lines[s.last].body += ended ? (empty ? "\t\\" : "\\") : separator + "\\";
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{orbivaneListLine, end});
    if (!blankEnd) {
        lines[s.last].end = end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, Line{"", end});
    }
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

std::vector<ListedSaver> listedSavers(const std::string& userFile, bool& listed) {
    Parsed parsed = parse(userFile, "", false);
    Setting programs{};
    listed = parsed.why.empty() && findPrograms(parsed, "", false, programs);
    return listed ? saversOf(programs.value) : std::vector<ListedSaver>{};
}

ListEdit addOrbivane(const std::string* userFile, const std::string* systemFile,
                     const std::string& userName, const std::string& systemName) {
    Parsed user;
    Setting programs{};
    bool haveList = false;
    if (userFile != nullptr) {
        user = parse(*userFile, userName, false);
        if (user.why.empty()) haveList = findPrograms(user, userName, false, programs);
        if (!user.why.empty()) return failed(ListEdit::Outcome::unreadable, user.why);
    }
    ListEdit edit;
    edit.mendedEndings = mendEndings(user.lines);
    if (haveList) {
        if (listsOrbivane(programs.value, edit.unticked)) {
            // Listed, but where the daemon could not read it: the endings are all to mend.
            edit.outcome =
                edit.mendedEndings ? ListEdit::Outcome::added : ListEdit::Outcome::alreadyListed;
            if (edit.mendedEndings) edit.text = joinedText(user.lines);
            return edit;
        }
    } else {
        if (systemFile == nullptr) return failed(ListEdit::Outcome::noList, "");
        Parsed system = parse(*systemFile, systemName, true);
        Setting systemPrograms{};
        const bool systemHas =
            system.why.empty() && findPrograms(system, systemName, true, systemPrograms);
        if (!system.why.empty()) return failed(ListEdit::Outcome::unreadable, system.why);
        if (!systemHas) return failed(ListEdit::Outcome::noList, "");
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
        programs = {"programs", lines.size(), lines.size() + copied.size() - 1, "", false};
        lines.insert(lines.end(), copied.begin(), copied.end());
        edit.fromSystemList = true;
        bool unticked = false;
        if (listsOrbivane(systemPrograms.value, unticked)) {
            // Already on the system's list: copying it is all it takes.
            edit.outcome = ListEdit::Outcome::added;
            edit.text = joinedText(lines);
            return edit;
        }
    }
    appendTo(user.lines, programs);
    edit.outcome = ListEdit::Outcome::added;
    edit.text = joinedText(user.lines);
    return edit;
}
