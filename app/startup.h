#pragma once

#include <windows.h>

// WinMain's work: registers the window class, raises the priority, runs the
// mode the command line names and returns the process's exit code.
// `commandLine` is the text after the program's name, leading blanks removed.
int runOrbivane(HINSTANCE instance, const char* commandLine);

// The program's icon group in its resources.
constexpr unsigned programIcon = 101;
