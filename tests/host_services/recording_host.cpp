/*
 * Implements the host services on one shared record: the test scripts the clock and the refusals
 * through hostrec, the code under test calls the host functions, and the test reads back what was
 * asked. State lasts until reset, so tests call that first.
 */
#include "tests/host_services/recording_host.h"

#include "core/host_services.h"

namespace {

struct Host {
    std::uint32_t clock = 0;
    bool refuseAll = false;
    std::set<unsigned> refused;
    std::vector<std::string> calls;
};

Host& host() {
    static Host h;
    return h;
}

}  // namespace

namespace hostrec {

void reset() {
    host() = Host();
}

void setClock(std::uint32_t ms) {
    host().clock = ms;
}

void advanceClock(std::uint32_t ms) {
    host().clock += ms;
}

void refuseTimerPeriods(const std::set<unsigned>& periods) {
    // Adds to the periods refused earlier; reset is what empties the set.
    host().refused.insert(periods.begin(), periods.end());
}

void refuseAllTimerPeriods() {
    host().refuseAll = true;
}

const std::vector<std::string>& calls() {
    return host().calls;
}

void clearCalls() {
    host().calls.clear();
}

}  // namespace hostrec

std::uint32_t hostMilliseconds() {
    return host().clock;
}

bool hostRequestTimerPeriod(unsigned periodMs) {
    // Recorded before the answer is worked out, so refused requests are listed too.
    host().calls.push_back("hostRequestTimerPeriod(" + std::to_string(periodMs) + ")");
    return !host().refuseAll && host().refused.count(periodMs) == 0;
}

void hostReleaseTimerPeriod(unsigned periodMs) {
    host().calls.push_back("hostReleaseTimerPeriod(" + std::to_string(periodMs) + ")");
}

void hostPresentFrame() {
    host().calls.push_back("hostPresentFrame()");
}
