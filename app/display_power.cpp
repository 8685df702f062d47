#include "app/display_power.h"

#include <cstring>

#include "app/host_state.h"
#include "app/system_library.h"
#include "render/scene_time.h"

namespace {

// Vista's names, which the headers of the Windows 95 build leave out.
constexpr WPARAM powerSettingChange = 0x8013;  // PBT_POWERSETTINGCHANGE
constexpr DWORD notifyWindowHandle = 0;        // DEVICE_NOTIFY_WINDOW_HANDLE
const GUID monitorPowerOn = {
    0x02731015, 0x4510, 0x4526, {0x99, 0xE6, 0xE5, 0xA1, 0x7E, 0xBD, 0x1A, 0xEA}};
const GUID consoleDisplayState = {
    0x6FE69556, 0x704A, 0x47A0, {0x8F, 0x24, 0xC2, 0x8D, 0x93, 0x6F, 0xDA, 0x47}};
// Both settings' values: 0 off, 1 on; the console display's also 2, dimmed.
constexpr DWORD displayOffValue = 0;

// POWERBROADCAST_SETTING: the setting, then its value.
struct PowerSetting {
    GUID setting;
    DWORD dataLength;
    unsigned char data[1];
};

typedef HANDLE(WINAPI* RegisterRoutine)(HANDLE recipient, const GUID* setting, DWORD flags);
typedef BOOL(WINAPI* UnregisterRoutine)(HANDLE registration);

struct Watch {
    GUID setting;
    HANDLE registration;
    UnregisterRoutine unregister;
};
Watch watch = {};

// Windows 8 is 6.2; a version that cannot be read is taken as older.
bool fromWindows8() {
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return false;
    return version.dwMajorVersion > 6 ||
           (version.dwMajorVersion == 6 && version.dwMinorVersion >= 2);
}

bool sameSetting(const GUID& a, const GUID& b) {
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3;
}

void displayTurned(bool off) {
    if (off == displayOff) return;
    displayOff = off;
    theTimer.holdPeriod(!off);
    // Back on, the next frame counts from now. The password dialog's pause
    // is the ending path's to lift.
    if (!off && !frameTimerPaused) theTimer.setPaused(false);
}

}  // namespace

void watchDisplayPower(HWND window) {
    HMODULE user = userLibrary();
    const RegisterRoutine registerFor =
        routineIn<RegisterRoutine>(user, "RegisterPowerSettingNotification");
    const UnregisterRoutine unregister =
        routineIn<UnregisterRoutine>(user, "UnregisterPowerSettingNotification");
    if (registerFor == nullptr || unregister == nullptr) return;
    const GUID setting = fromWindows8() ? consoleDisplayState : monitorPowerOn;
    HANDLE registration = registerFor(window, &setting, notifyWindowHandle);
    if (registration != nullptr) watch = Watch{setting, registration, unregister};
}

void stopWatchingDisplayPower() {
    if (watch.registration != nullptr) watch.unregister(watch.registration);
    watch = Watch{};
}

bool followDisplayPower(WPARAM wParam, LPARAM lParam) {
    if (wParam != powerSettingChange || lParam == 0 || watch.registration == nullptr) return false;
    const PowerSetting& told = *reinterpret_cast<const PowerSetting*>(lParam);
    if (!sameSetting(told.setting, watch.setting)) return false;
    if (told.dataLength < sizeof(DWORD)) return false;
    DWORD value = 0;
    std::memcpy(&value, told.data, sizeof value);
    displayTurned(value == displayOffValue);
    return true;
}
