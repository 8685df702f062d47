#include <chrono>
#include <cstdio>

#include "mmsystem.h"
#include "win32_script.h"
#include "windows.h"

namespace {

struct State {
    bool scriptedClock = false;
    std::uint32_t clockMs = 0;
    bool refuseAll = false;
    std::set<unsigned> refusedPeriods;
    std::vector<std::string> calls;
};

State& state() {
    static State s;
    return s;
}

void record(const char* name, std::uintptr_t a) {
    char text[64];
    std::snprintf(text, sizeof text, "%s(%ju)", name, static_cast<std::uintmax_t>(a));
    state().calls.emplace_back(text);
}

}  // namespace

namespace win32script {

void setClock(std::uint32_t ms) {
    state().scriptedClock = true;
    state().clockMs = ms;
}
void advanceClock(std::uint32_t ms) { setClock(state().clockMs + ms); }
void useRealClock() { state().scriptedClock = false; }
void refuseTimerPeriods(const std::set<unsigned>& periods) { state().refusedPeriods = periods; }
void refuseAllTimerPeriods() { state().refuseAll = true; }
const std::vector<std::string>& calls() { return state().calls; }
void clearCalls() { state().calls.clear(); }
void reset() { state() = State(); }

}  // namespace win32script

DWORD WINAPI timeGetTime() {
    if (state().scriptedClock) return state().clockMs;
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MMRESULT WINAPI timeBeginPeriod(UINT period) {
    record("timeBeginPeriod", period);
    const bool refused = state().refuseAll || state().refusedPeriods.count(period) != 0;
    return refused ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT period) {
    record("timeEndPeriod", period);
    return TIMERR_NOERROR;
}

BOOL WINAPI SwapBuffers(HDC dc) {
    record("SwapBuffers", reinterpret_cast<std::uintptr_t>(dc));
    return TRUE;
}
