/*
 * Defines the state shared across the process, with the values it holds before start-up changes
 * them: configure mode, no window or contexts, and a display taken as on.
 */
#include "app/host_state.h"

RunMode runMode = configure;
bool interactive = true;
bool usePassword = true;
bool isWindowsNT = false;
bool passwordAccepted = false;
bool passwordRoutineLoaded = false;
HMODULE passwordModule = nullptr;
VerifyPasswordRoutine verifyPassword = nullptr;
HWND mainWindow = nullptr;
HDC windowDC = nullptr;
HGLRC glContext = nullptr;
RECT clientRect = {0, 0, 0, 0};
int screenWidth = 0;
int screenHeight = 0;
HANDLE processHandle = nullptr;
bool frameTimerPaused = false;
bool displayOff = false;
bool quitSequenceRunning = false;
std::atomic<bool> startupFinished{false};
