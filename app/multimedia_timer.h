#pragma once

#include <windows.h>
// mmsystem.h needs the base types of windows.h first.
#include <mmsystem.h>

// winmm's timer routines, from the system folder's winmm.dll. Without the DLL
// or one of them, the system's tick count stands in (the same milliseconds,
// counted more coarsely) and no timer period is granted.
struct MultimediaTimer {
    DWORD(WINAPI* now)();
    MMRESULT(WINAPI* beginPeriod)(UINT periodMs);
    MMRESULT(WINAPI* endPeriod)(UINT periodMs);
};
MultimediaTimer loadMultimediaTimer();
