#pragma once

#include <windows.h>

// Start-up cannot hang the desk. A GL driver that cannot start may never
// return from ChoosePixelFormat or wglCreateContext, and leaves a black,
// topmost window no key closes. So from the start of a drawing mode to its
// first presented frame (in the preview: its context and scene made) the
// time is bounded: past it, a thread of its own shows why for a few
// seconds, clears the screen-saver-running flag and ends the process with
// exit code 0, as for any failure to start.
constexpr DWORD startupLimitMs = 8000;
// How long the message stays before the process ends without an answer.
constexpr DWORD startupMessageMs = 3000;

// Starts the watch (saver and preview modes, before the window is made); it
// ends when startupFinished (host state) is set.
void startStartupWatch();
// The watch thread's routine, for tests: returns at once when a frame came
// in time; otherwise does the ending described above.
DWORD WINAPI watchStartup(LPVOID);
