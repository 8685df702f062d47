#pragma once
// The fault switch of the stand-ins (tests/win32, tests/gl): fails one call
// with its documented failure value. Off unless a test arms it, or the
// process is started with ORBIVANE_FAULT set, which arms it before static
// construction makes its first call.
#include <cstddef>
#include <cstdlib>
#include <map>
#include <string>

struct FaultSwitch {
    // The call to fail, counting from 1; 0 is off.
    std::size_t nth = 0;
    // Empty: the nth fallible call of the stand-in; else the nth call of this function.
    std::string function;

    bool matches(const char* name, std::size_t overall, std::size_t ofName) const {
        if (nth == 0) return false;
        if (function.empty()) return overall == nth;
        return function == name && ofName == nth;
    }
};

// ORBIVANE_FAULT is "<stand-in>:N" or "<stand-in>:Function:N", the stand-in
// being win32 or gl; a value for the other stand-in leaves this one off.
inline FaultSwitch faultSwitchFromEnvironment(const std::string& standIn) {
    const char* value = std::getenv("ORBIVANE_FAULT");
    if (value == nullptr) return FaultSwitch{};
    const std::string text = value;
    if (text.compare(0, standIn.size() + 1, standIn + ":") != 0) return FaultSwitch{};
    const std::string rest = text.substr(standIn.size() + 1);
    const std::size_t colon = rest.rfind(':');
    const std::string number = colon == std::string::npos ? rest : rest.substr(colon + 1);
    FaultSwitch armed;
    armed.nth = static_cast<std::size_t>(std::strtoull(number.c_str(), nullptr, 10));
    if (colon != std::string::npos) armed.function = rest.substr(0, colon);
    return armed;
}

// A stand-in's fallible calls counted, and the one its switch fails.
class FaultCounter {
  public:
    explicit FaultCounter(const std::string& standIn)
        : armed(faultSwitchFromEnvironment(standIn)) {}

    void arm(std::size_t nth, const std::string& function) { armed = FaultSwitch{nth, function}; }
    // Counts a call of `name`; true when it is the one to fail.
    bool fails(const char* name) {
        ++count;
        if (!armed.matches(name, count, ++byName[name])) return false;
        failedName = name;
        return true;
    }
    std::size_t calls() const { return count; }
    // The function of the call failed, "" while none was.
    const std::string& failed() const { return failedName; }

  private:
    FaultSwitch armed;
    std::size_t count = 0;
    std::map<std::string, std::size_t> byName;
    std::string failedName;
};
