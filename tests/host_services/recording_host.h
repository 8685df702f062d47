#pragma once
// A recording host: core/host_services.h for the portable layers' tests, so
// they link no host of any platform. Its millisecond clock is scripted, it
// grants the timer periods it is not told to refuse, and it records what is
// asked of it as text, e.g. "hostRequestTimerPeriod(1)" or "hostPresentFrame()".
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace hostrec {

// The clock at 0, every period granted, nothing recorded.
void reset();
void setClock(std::uint32_t ms);
// Modulo 2^32, as the real counters wrap.
void advanceClock(std::uint32_t ms);
void refuseTimerPeriods(const std::set<unsigned>& periods);
void refuseAllTimerPeriods();

// Every request, release and present since the last reset or clearCalls.
const std::vector<std::string>& calls();
void clearCalls();

}  // namespace hostrec
