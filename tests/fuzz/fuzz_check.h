#pragma once
// What the fuzz targets share: the verdict of an oracle and the splitting of
// an input into command-line arguments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A failed check is a finding: say what failed and abort, so that libFuzzer
// (or the corpus replay) stops at it with the input.
#define FUZZ_CHECK(condition, ...)                                       \
    do {                                                                 \
        if (!(condition)) {                                              \
            std::fprintf(stderr, "fuzz check failed: %s: ", #condition); \
            std::fprintf(stderr, __VA_ARGS__);                           \
            std::fputc('\n', stderr);                                    \
            std::abort();                                                \
        }                                                                \
    } while (0)

// The input as arguments separated by NUL bytes, at most `limit` of them.
inline std::vector<std::string> splitArguments(const std::uint8_t* data, std::size_t size,
                                               std::size_t limit) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            arguments.back() += static_cast<char>(data[i]);
        } else if (arguments.size() < limit) {
            arguments.emplace_back();
        } else {
            break;
        }
    }
    return arguments;
}

// argv for a tool called `tool` with these arguments; valid while both live.
inline std::vector<const char*> argvOf(const char* tool, const std::vector<std::string>& args) {
    std::vector<const char*> argv{tool};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return argv;
}
