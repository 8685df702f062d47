#pragma once

#include <windows.h>

// The display's power state, where the system tells it (Vista on; looked up
// at run time, so Windows 95 and NT 4.0 still load the program): while the
// display is off the saver draws nothing, gives the timer period back and
// waits for messages only; when it comes on again the animation goes on
// where it stopped. A dimmed display still shows the disc. Where the system
// cannot tell, the display counts as on throughout.

// The message the state comes in (WM_POWERBROADCAST).
constexpr UINT powerBroadcastMessage = 0x0218;

// Asks for the display's state at `window`: the console display's from
// Windows 8 on (GUID_CONSOLE_DISPLAY_STATE), the monitor's power before it
// (GUID_MONITOR_POWER_ON). Nothing where the routines are missing.
void watchDisplayPower(HWND window);
// Gives the registration back, at the window's destruction.
void stopWatchingDisplayPower();
// A power broadcast: true when it told the display's state, which is then
// followed (displayOff in the host state); the window procedure answers TRUE.
bool followDisplayPower(WPARAM wParam, LPARAM lParam);
