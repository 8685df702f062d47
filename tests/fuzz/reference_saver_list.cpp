#include "reference_saver_list.h"

#include <strings.h>

#include <cctype>
#include <cstring>

namespace {

// The ends of a line or value as the daemon strips them.
std::string strip(const std::string& s) {
    const char* blanks = " \t\r\n";
    const std::size_t from = s.find_first_not_of(blanks);
    if (from == std::string::npos) return "";
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

// One logical line from `pos`: the pieces a line-reading loop gets, joined
// while a piece ends in backslash-newline (and the buffer is more than two
// bytes), the two dropped; at the end of the file a piece without its
// newline loses its last two bytes when the first of them is a backslash.
bool nextLine(const std::string& file, std::size_t& pos, std::string& buf) {
    if (pos >= file.size()) return false;
    const auto piece = [&](std::string& into) {
        const std::size_t nl = file.find('\n', pos);
        const std::size_t end = nl == std::string::npos ? file.size() : nl + 1;
        into += file.substr(pos, end - pos);
        pos = end;
    };
    buf.clear();
    piece(buf);
    for (;;) {
        const std::size_t n = buf.size();
        if (!(n > 2 && (buf[n - 1] != '\n' || buf[n - 2] == '\\'))) break;
        if (buf[n - 2] == '\\') buf.resize(n - 2);
        if (pos >= file.size()) break;
        piece(buf);
    }
    return true;
}

// Every backslash takes the byte after it: n, r and t as controls, anything
// else as itself; the end of the text after one ends it.
std::string unescape(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out.push_back(in[i]);
        } else if (i + 1 < in.size()) {
            const char next = in[++i];
            out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next);
        } else {
            break;
        }
    }
    return out;
}

bool space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A command's blanks squeezed to one space until the first quote, backquote
// or backslash, the rest kept; trailing white space dropped.
std::string squeeze(const std::string& in) {
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (std::strchr("'\"`\\", c) != nullptr) {
            out += in.substr(i);
            break;
        }
        if (c == ' ' || c == '\t') {
            while (i < in.size() && (in[i] == ' ' || in[i] == '\t')) ++i;
            out.push_back(' ');
            continue;
        }
        out.push_back(c);
        ++i;
    }
    while (!out.empty() && space(out.back())) out.pop_back();
    return out;
}

ReferenceSaver saver(const std::string& entry) {
    ReferenceSaver s;
    std::size_t i = 0;
    while (i < entry.size() && space(entry[i])) ++i;
    if (i < entry.size() && entry[i] == '-') {
        s.ticked = false;
        ++i;
        while (i < entry.size() && space(entry[i])) ++i;
    }
    std::size_t j = i;
    while (j < entry.size() && entry[j] != ':' && entry[j] != '"' && !space(entry[j])) ++j;
    if (j < entry.size() && entry[j] == ':') {
        s.visual = entry.substr(i, j - i);
        i = j + 1;
        while (i < entry.size() && space(entry[i])) ++i;
    }
    if (i < entry.size() && entry[i] == '"') {
        std::size_t close = i + 1;
        while (close < entry.size() && entry[close] != '"') ++close;
        s.name = entry.substr(i + 1, close - i - 1);
        i = close < entry.size() ? close + 1 : close;
        while (i < entry.size() && space(entry[i])) ++i;
    }
    s.command = squeeze(entry.substr(i));
    return s;
}

}  // namespace

ReferenceReading referenceReading(const std::string& file) {
    ReferenceReading reading;
    std::string programs;
    std::size_t pos = 0;
    std::string buf;
    while (nextLine(file, pos, buf)) {
        const std::string line = strip(unescape(buf));
        if (line.empty() || std::strchr("#!;", line[0]) != nullptr) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;  // the daemon warns and goes on
        const std::string key = line.substr(0, colon);
        const std::string value = strip(line.substr(colon + 1));
        if (strcasecmp(key.c_str(), "programs") == 0) {
            reading.listed = true;
            programs = value;
        } else {
            reading.settings[key] = value;
        }
    }
    // One saver a line: blanks and newlines skipped before each.
    std::size_t start = 0;
    while (start < programs.size()) {
        while (start < programs.size() && std::strchr(" \t\n", programs[start]) != nullptr) ++start;
        std::size_t end = programs.find('\n', start);
        if (end == std::string::npos) end = programs.size();
        reading.savers.push_back(saver(programs.substr(start, end - start)));
        start = end + 1;
    }
    return reading;
}
