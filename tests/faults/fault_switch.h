#pragma once
// The fault switch of the stand-ins (tests/win32, tests/gl): fails chosen
// calls with their documented failure value. Off unless a test arms it, or
// the process is started with ORBIVANE_FAULT set, which arms it before static
// construction makes its first call. How each call fails on a real system
// (once, or for good from some call on) is in fault_modes.h.
#include <cstddef>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fault_modes.h"

// The stand-ins' fallible calls take their call site with this: inlined into
// each platform function, the return address it reads is the caller's place.
#define ORBIVANE_CALL_SITE __builtin_return_address(0)

struct FaultSwitch {
    struct Point {
        // The call to fail, counting from 1.
        std::size_t nth;
        // Empty: the nth fallible call of the stand-in; else the nth call of this function.
        std::string function;
        // The nth call of the function and every one after it.
        bool lasting = false;
    };
    std::vector<Point> points;

    bool matches(const char* name, std::size_t overall, std::size_t ofName) const {
        for (const Point& p : points) {
            if (p.function.empty()) {
                if (overall == p.nth) return true;
            } else if (p.function == name && (p.lasting ? ofName >= p.nth : ofName == p.nth)) {
                return true;
            }
        }
        return false;
    }
};

// ORBIVANE_FAULT is a comma-separated list of "<stand-in>:N",
// "<stand-in>:Function:N" or "<stand-in>:Function:N+" (that call and every
// later one), the stand-in being win32 or gl; the points of the other
// stand-in leave this one alone.
inline FaultSwitch faultSwitchFromEnvironment(const std::string& standIn) {
    FaultSwitch armed;
    const char* value = std::getenv("ORBIVANE_FAULT");
    if (value == nullptr) return armed;
    const std::string text = value;
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t to = text.find(',', from);
        if (to == std::string::npos) to = text.size();
        const std::string one = text.substr(from, to - from);
        from = to + 1;
        if (one.compare(0, standIn.size() + 1, standIn + ":") != 0) continue;
        const std::string rest = one.substr(standIn.size() + 1);
        const std::size_t colon = rest.rfind(':');
        const std::string number = colon == std::string::npos ? rest : rest.substr(colon + 1);
        FaultSwitch::Point point{
            static_cast<std::size_t>(std::strtoull(number.c_str(), nullptr, 10)),
            colon == std::string::npos ? "" : rest.substr(0, colon), false};
        point.lasting = !point.function.empty() && !number.empty() && number.back() == '+';
        if (point.nth != 0) armed.points.push_back(point);
    }
    return armed;
}

// A stand-in's fallible calls counted, and the ones its switch fails.
class FaultCounter {
  public:
    struct Failure {
        std::string function;
        // The return address in the caller: where the failed call was made.
        const void* site;
    };

    explicit FaultCounter(const std::string& name)
        : standIn(name), armed(faultSwitchFromEnvironment(name)) {}

    void arm(std::size_t nth, const std::string& function) {
        armed = FaultSwitch{{FaultSwitch::Point{nth, function, false}}};
    }
    // Fails the next call of `function` alone.
    void armNext(const std::string& function) {
        const auto made = byName.find(function);
        arm((made != byName.end() ? made->second : 0) + 1, function);
    }
    // Fails the nth call of `function` and every later one.
    void armLasting(std::size_t nth, const std::string& function) {
        armed.points.push_back(FaultSwitch::Point{nth, function, true});
    }
    // Counts a call of `name` made from `site`; true when it is one to fail.
    // Calls no implementation fails (fault_modes.h) are not counted.
    bool fails(const char* name, const void* site = nullptr) {
        if (faultModeOf(standIn.c_str(), name) == FaultMode::never) return false;
        ++count;
        log.push_back(Failure{name, site});
        if (!armed.matches(name, count, ++byName[name])) return false;
        if (failures.empty()) byNameAtFirstFailure = byName;
        failures.push_back(Failure{name, site});
        return true;
    }
    // Calls of each function, in all and up to the first failed one (with it).
    const std::map<std::string, std::size_t>& callsByName() const { return byName; }
    const std::map<std::string, std::size_t>& callsByNameAtFirstFailure() const {
        return byNameAtFirstFailure;
    }
    std::size_t calls() const { return count; }
    // The function of the first call failed, "" while none was.
    const std::string& failed() const {
        static const std::string none;
        return failures.empty() ? none : failures.front().function;
    }
    const std::vector<Failure>& failedCalls() const { return failures; }
    // Every fallible call, in order, with its site.
    const std::vector<Failure>& fallibleCalls() const { return log; }

  private:
    std::string standIn;
    FaultSwitch armed;
    std::size_t count = 0;
    std::map<std::string, std::size_t> byName;
    std::map<std::string, std::size_t> byNameAtFirstFailure;
    std::vector<Failure> failures;
    std::vector<Failure> log;
};
