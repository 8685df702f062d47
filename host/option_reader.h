#pragma once
// The one reader of the Linux command lines, the hosts' and the tools': a
// table of options, each spelt with one dash or two ("-fps", "--fps"), and
// each refusal a one-line message with the bad argument shown escaped
// (core/argument_text.h). What the options mean stays with each program.
#include <functional>
#include <string>
#include <vector>

#include "core/number_text.h"

// Reads an option's value into its target: false when the option takes no
// such value.
using OptionValue = std::function<bool(const std::string& value)>;

struct Option {
    enum class Kind {
        flag,   // no value
        value,  // the next argument (or =VALUE where the rules allow it)
        stop,   // no value, and nothing after it is read (--help)
    };
    const char* name;  // without its dashes
    Kind kind;
    OptionValue read;  // a flag's and a stop's with ""
    // The messages, where {option} is the option as given and {value} the
    // value: when the value is left out, and when `read` refuses it.
    const char* missing = "";
    const char* bad = "";
    // What the program is asked to do when this option is given: two options
    // of different modes (both not null) are refused together, whatever the
    // order. Null: fits every mode.
    const char* mode = nullptr;
};

Option flagOption(const char* name, std::function<void()> given);
Option flagOption(const char* name, bool& target);  // sets it
Option stopOption(const char* name, bool& target);  // sets it
Option valueOption(const char* name, OptionValue read, const char* missing, const char* bad);

// -help, -h and -version, which end the reading: a tool's first rows.
std::vector<Option> helpStops(bool& help, bool& version);

// What every program prints for -version: its name and the project's
// version (CMake's project version, the one source of it), one line.
std::string versionLine(const char* program);

// `options` with `mode` given to each (see Option::mode).
std::vector<Option> inMode(std::vector<Option> options, const char* mode);

// How a program's command line differs from the others' (it keeps what it
// accepted before the reader was shared), and its messages for an argument
// no option takes, where {value} is the argument.
struct OptionRules {
    const char* unknown;
    const char* notAnOption = nullptr;  // an argument with no dash; null: `unknown`
    const char* twice = nullptr;        // {option}; null: a repeat counts again
    bool joinedValue = false;           // -name=VALUE and --name=VALUE too
    bool dashedValueIsMissing = false;  // "--..." where a value stands: the value was left out
};

// Reads argv[1..argc-1] until its end or a stop: false, with `error` set,
// at the first bad argument, or at the second of two options of different
// modes ("-a and -b cannot be given together", as given).
bool readOptions(const std::vector<Option>& options, const OptionRules& rules, int argc,
                 const char* const* argv, std::string& error);

// Reads argv[i] alone: the arguments taken, 0 when it names no option (no
// error), -1 with `error` set when its value is missing or refused.
int readOption(const std::vector<Option>& options, const OptionRules& rules, int argc,
               const char* const* argv, int i, std::string& error);

// A value reader for a whole decimal number of at most `most` (core/number_text.h).
template <class T>
OptionValue wholeNumber(T& target, unsigned long long most) {
    return [&target, most](const std::string& value) {
        unsigned long long number = 0;
        if (!parseUnsigned(value, most, number)) return false;
        target = static_cast<T>(number);
        return true;
    };
}
