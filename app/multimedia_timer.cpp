#include "app/multimedia_timer.h"

#include "app/system_library.h"

namespace {

MMRESULT WINAPI noTimerPeriod(UINT) {
    return TIMERR_NOCANDO;
}

}  // namespace

MultimediaTimer loadMultimediaTimer() {
    FARPROC now = nullptr;
    FARPROC beginPeriod = nullptr;
    FARPROC endPeriod = nullptr;
    const SystemRoutine routines[] = {{"timeGetTime", &now, asRoutine(&GetTickCount)},
                                      {"timeBeginPeriod", &beginPeriod, asRoutine(&noTimerPeriod)},
                                      {"timeEndPeriod", &endPeriod, asRoutine(&noTimerPeriod)}};
    loadSystemRoutines("winmm.dll", routines);
    return MultimediaTimer{routineAs<DWORD(WINAPI*)()>(now),
                           routineAs<MMRESULT(WINAPI*)(UINT)>(beginPeriod),
                           routineAs<MMRESULT(WINAPI*)(UINT)>(endPeriod)};
}
