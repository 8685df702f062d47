/*
 * Turns a table of options into writes to the caller's variables. The builders wrap each target in
 * a reader function, and one shared routine matches a single argument to a row, finds its value
 * and calls that reader. One entry point runs it on one argument; the other walks the whole line,
 * adding the checks for repeats and clashing modes. Readers run as the walk goes, so options ahead
 * of a refused one have already changed their targets.
 */
#include "host/option_reader.h"

#include <cstring>
#include <utility>

#include "core/argument_text.h"

Option flagOption(const char* name, std::function<void()> given) {
    return {name, Option::Kind::flag, [given = std::move(given)](const std::string&) {
                given();
                return true;
            }};
}

// Holds a reference, so `target` must outlive the Option and its copies.
Option flagOption(const char* name, bool& target) {
    return flagOption(name, [&target] { target = true; });
}

Option stopOption(const char* name, bool& target) {
    Option option = flagOption(name, target);
    option.kind = Option::Kind::stop;
    return option;
}

Option valueOption(const char* name, OptionValue read, const char* missing, const char* bad) {
    return {name, Option::Kind::value, std::move(read), missing, bad};
}

std::vector<Option> helpStops(bool& help, bool& version) {
    return {stopOption("help", help), stopOption("h", help), stopOption("version", version)};
}

std::string versionLine(const char* program) {
    return std::string(program) + " " + ORBIVANE_VERSION + "\n";
}

// Keeps only the pointer: the text of `mode` must outlive the options.
std::vector<Option> inMode(std::vector<Option> options, const char* mode) {
    for (Option& option : options) option.mode = mode;
    return options;
}

namespace {

// `pattern` with {option} and {value} put in, both shown escaped.
std::string message(const char* pattern, const std::string& option, const std::string& value) {
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // One pass over the pattern: text put in is not scanned again, so an argument that itself
        // contains "{value}" stays as typed. The loop's ++p skips the last character of each
        // placeholder.
        if (std::strncmp(p, "{option}", 8) == 0) {
            out += shownArgument(option);
            p += 7;
        } else if (std::strncmp(p, "{value}", 7) == 0) {
            out += shownArgument(value);
            p += 6;
        } else {
            out += *p;
        }
    }
    return out;
}

constexpr std::size_t none = static_cast<std::size_t>(-1);

// With duplicate names the first row wins.
std::size_t named(const std::vector<Option>& options, const std::string& name) {
    for (std::size_t n = 0; n < options.size(); ++n)
        if (name == options[n].name) return n;
    return none;
}

struct Step {
    int taken = 0;  // 0: no option; -1: refused
    std::size_t row = none;
};

// `seen` (null: no record) holds the options read so far.
Step step(const std::vector<Option>& options, const OptionRules& rules, int argc,
          const char* const* argv, int i, std::vector<bool>* seen, std::string& error) {
    const std::string arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') return {};
    const std::size_t dashes = arg[1] == '-' ? 2 : 1;
    std::string option = arg;
    // The whole text is tried as a name before any split at '='.
    std::size_t row = named(options, arg.substr(dashes));
    std::string value;
    bool joined = false;
    const std::size_t equals = arg.find('=');
    if (row == none && rules.joinedValue && equals != std::string::npos) {
        row = named(options, arg.substr(dashes, equals - dashes));
        // "--fps=1" on a flag counts as no option, so it is not read as a plain "--fps".
        if (row == none || options[row].kind != Option::Kind::value) return {};
        option = arg.substr(0, equals);
        value = arg.substr(equals + 1);
        joined = true;
    }
    if (row == none) return {};
    // Marked by row before the value is read: "-x" and "--x" are the same option here, while two
    // names for one target, such as help and h, are not.
    if (seen != nullptr && rules.twice != nullptr) {
        if ((*seen)[row]) {
            error = message(rules.twice, option, "");
            return {-1, row};
        }
        (*seen)[row] = true;
    }
    const Option& chosen = options[row];
    Step out{1, row};
    if (chosen.kind == Option::Kind::value && !joined) {
        // Only two dashes mean a missing value, so "-5" can still be one.
        const bool left = i + 1 >= argc ||
                          (rules.dashedValueIsMissing && std::strncmp(argv[i + 1], "--", 2) == 0);
        if (left) {
            error = message(chosen.missing, option, "");
            return {-1, row};
        }
        value = argv[i + 1];
        out.taken = 2;
    }
    if (!chosen.read(value)) {
        error = message(chosen.bad, option, value);
        return {-1, row};
    }
    return out;
}

}  // namespace

int readOption(const std::vector<Option>& options, const OptionRules& rules, int argc,
               const char* const* argv, int i, std::string& error) {
    return step(options, rules, argc, argv, i, nullptr, error).taken;
}

bool readOptions(const std::vector<Option>& options, const OptionRules& rules, int argc,
                 const char* const* argv, std::string& error) {
    std::vector<bool> seen(options.size(), false);
    // The first option of a mode read, as given.
    const char* mode = nullptr;
    std::string modeOption;
    for (int i = 1; i < argc; ++i) {
        const Step read = step(options, rules, argc, argv, i, &seen, error);
        if (read.taken < 0) return false;
        if (read.taken == 0) {
            // A lone "-" is dashed and gets `unknown`; an empty argument is not.
            const bool dashed = argv[i][0] == '-';
            const char* pattern =
                !dashed && rules.notAnOption != nullptr ? rules.notAnOption : rules.unknown;
            error = message(pattern, "", argv[i]);
            return false;
        }
        const Option& chosen = options[read.row];
        // Bad arguments after a stop go unnoticed, but one before it has already failed the
        // reading.
        if (chosen.kind == Option::Kind::stop) return true;
        if (chosen.mode != nullptr) {
            // As given, without a joined value: "-a=1" shows as "-a".
            std::string given = argv[i];
            given = given.substr(0, given.find('='));
            if (mode == nullptr) {
                mode = chosen.mode;
                modeOption = given;
            } else if (std::strcmp(mode, chosen.mode) != 0) {
                error = message("{option} and {value} cannot be given together", modeOption, given);
                return false;
            }
        }
        // The loop's ++i takes the option itself: with "-delay 5", taken is 2 and this skips the
        // "5".
        i += read.taken - 1;
    }
    return true;
}
