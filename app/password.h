#pragma once

#include <windows.h>

// Asks the system's password module (Windows 95 line) whether the saver may
// close; shows its dialog over `window`. True when it may close, which
// includes every failure to find the module.
bool verifySaverPassword(HWND window);

// Lets the system change the saver password, its dialog owned by `window`.
void changeSaverPassword(HWND window);
