/*
 * Parses a fault description into a CallFault and counts calls against it. The count lives in that
 * object, so the same one must be passed at each call.
 */
#include "tests/host/call_fault.h"

#include <unistd.h>

#include <cstdlib>

CallFault parseCallFault(const char* text) {
    CallFault fault;
    if (text == nullptr) return fault;
    const std::string given = text;
    const std::size_t colon = given.find(':');
    if (colon == std::string::npos) return fault;
    fault.name = given.substr(0, colon);
    std::string rest = given.substr(colon + 1);
    // Suffixes come off from the right: "3+:hang" becomes "3+", then "3" with onwards set.
    const std::size_t hang = rest.find(":hang");
    if (hang != std::string::npos) {
        fault.hang = true;
        rest = rest.substr(0, hang);
    }
    const std::size_t lost = rest.find(":lost");
    if (lost != std::string::npos) {
        fault.lost = true;
        rest = rest.substr(0, lost);
    }
    if (!rest.empty() && rest.back() == '+') {
        fault.onwards = true;
        rest.pop_back();
    }
    fault.nth = std::atoi(rest.c_str());
    return fault;
}

bool failing(CallFault& fault, const char* name) {
    if (fault.name != name) return false;
    ++fault.count;
    const bool hit = fault.onwards ? fault.count >= fault.nth : fault.count == fault.nth;
    if (hit && fault.hang) {
        // pause() returns after a handled signal, so the loop keeps the call from returning.
        for (;;) pause();
    }
    return hit;
}
