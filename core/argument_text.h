#pragma once
#include <string>

// An argument as every command line's error message shows it (the hosts' and
// the tools'): control characters (a newline, an escape sequence) written as
// \n, \t or \xNN, so the message stays one line and the terminal shows what
// was given.
std::string shownArgument(const std::string& text);
