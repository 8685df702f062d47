#pragma once

#include <windows.h>

#include <atomic>

// Process-wide state shared by start-up, the main loop, the window procedure,
// the password code and the scene. Touched on the one thread only, but for
// what the start-up watch's thread reads: startupFinished, and runMode, which
// is set before that thread starts.

enum RunMode : int { configure = 0, saver = 1, preview = 2, changePassword = 3 };

typedef BOOL(WINAPI* VerifyPasswordRoutine)(HWND window);

extern RunMode runMode;
// Whether keys and buttons are acted on: false in the preview alone, which
// takes no input (the settings dialog's own controls have it).
extern bool interactive;
extern bool usePassword;
extern bool isWindowsNT;
extern bool passwordAccepted;
extern bool passwordRoutineLoaded;
extern HMODULE passwordModule;
extern VerifyPasswordRoutine verifyPassword;
extern HWND mainWindow;
extern HDC windowDC;
extern HGLRC glContext;
extern RECT clientRect;
extern int screenWidth;
extern int screenHeight;
extern HANDLE processHandle;
// Whether the ending path has paused theTimer (it alone pauses it); the main
// loop then waits for messages only.
extern bool frameTimerPaused;
// Set while the system says the display is off (app/display_power.h): the
// main loop then only waits for messages, and paints draw nothing.
extern bool displayOff;
// Set by the quit sequence before it destroys the window, so the window
// procedure can tell that destruction from one that orphans the saver.
extern bool quitSequenceRunning;
// Set when start-up is over: a frame has reached the screen or, in the
// preview, the context and scene are made. The start-up watch's thread reads it.
extern std::atomic<bool> startupFinished;
