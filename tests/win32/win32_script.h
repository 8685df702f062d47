#pragma once
// Test control of the native Win32 stand-in: what the platform answers and a
// log of what the code asked of it.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace win32script {

// The millisecond counter. Real (monotonic) until a test scripts it.
void setClock(std::uint32_t ms);
void advanceClock(std::uint32_t ms);
void useRealClock();

// Timer periods timeBeginPeriod refuses (all others are granted).
void refuseTimerPeriods(const std::set<unsigned>& periods);
void refuseAllTimerPeriods();

// Every call made to the stand-in, in order, as "name(arg,arg)".
const std::vector<std::string>& calls();
void clearCalls();

// Puts the whole stand-in back to its start state.
void reset();

}  // namespace win32script
