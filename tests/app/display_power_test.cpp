// The display's power state on the systems that tell it: the registration
// looked up at run time, no frame while the display is off, frames again
// when it comes on, and the systems without it as before.
#include "app/display_power.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/startup.h"
#include "app/window_proc.h"
#include "host_fixture.h"
#include "render/scene.h"
#include "render/scene_state.h"

namespace {

using win32script::call;
using win32script::callsTo;
using Texts = std::vector<std::string>;

constexpr WPARAM settingChange = 0x8013;  // PBT_POWERSETTINGCHANGE
const GUID monitorPower = {
    0x02731015, 0x4510, 0x4526, {0x99, 0xE6, 0xE5, 0xA1, 0x7E, 0xBD, 0x1A, 0xEA}};
const GUID consoleDisplay = {
    0x6FE69556, 0x704A, 0x47A0, {0x8F, 0x24, 0xC2, 0x8D, 0x93, 0x6F, 0xDA, 0x47}};
const char monitorPowerText[] = "{02731015-4510-4526-99E6-E5A17EBD1AEA}";
const char consoleDisplayText[] = "{6FE69556-704A-47A0-8F24-C28D936FDA47}";

// A POWERBROADCAST_SETTING with a DWORD value.
struct Setting {
    GUID guid;
    DWORD length;
    DWORD value;
};
constexpr DWORD off = 0;
constexpr DWORD on = 1;
constexpr DWORD dimmed = 2;

LPARAM told(const Setting& setting) {
    return reinterpret_cast<LPARAM>(&setting);
}

class DisplayPower : public HostTest {
  protected:
    // The saver, with these waits of its loop scripted (the last posts the quit message).
    int runSaver(std::vector<std::function<void(HWND)>> steps) {
        auto at = std::make_shared<std::size_t>(0);
        win32script::onWait([at, steps](DWORD) {
            HWND window = win32script::createdWindows().at(0);
            if (*at < steps.size()) steps[*at](window);
            if (++*at >= steps.size() && !win32script::quitPosted())
                win32script::post(nullptr, WM_QUIT);
        });
        return runOrbivane(testInstance(), "/s");
    }
};

// Vista and 7 tell the monitor's power, Windows 8 on the console display's
// state; each registration goes when the window does. 98 and XP have no
// routine: nothing is registered, nothing imported (the packaging checks
// hold the imports to those of Windows 95 and NT 4.0).
TEST_F(DisplayPower, TheRegistrationIsLookedUpAndFitsTheSystem) {
    const struct {
        const char* name;
        DWORD major;
        DWORD minor;
        const char* setting;
    } cases[] = {
        {"98", 0, 0, nullptr},
        {"XP", 5, 1, nullptr},
        {"Vista", 6, 0, monitorPowerText},
        {"7", 6, 1, monitorPowerText},
        {"8", 6, 2, consoleDisplayText},
        {"10", 10, 0, consoleDisplayText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        if (c.major == 5) win32script::setPlatform(VER_PLATFORM_WIN32_NT);
        if (c.setting != nullptr) win32script::offerPowerSettings(c.major, c.minor);
        EXPECT_EQ(runSaver({[](HWND) {}}), 1);
        HWND window = win32script::createdWindows().at(0);
        const Texts lookups = callsTo("GetProcAddress");
        EXPECT_NE(std::find(lookups.begin(), lookups.end(),
                            call("GetProcAddress", GetModuleHandleA("user32.dll"),
                                 "RegisterPowerSettingNotification")),
                  lookups.end());
        if (c.setting == nullptr) {
            EXPECT_TRUE(callsTo("RegisterPowerSettingNotification").empty());
        } else {
            EXPECT_EQ(callsTo("RegisterPowerSettingNotification"),
                      Texts{call("RegisterPowerSettingNotification", window, c.setting, 0)});
            EXPECT_EQ(callsTo("UnregisterPowerSettingNotification").size(), 1u);
        }
        EXPECT_EQ(win32script::powerSettingsHeld(), 0);
    }
}

// Off: no update, no frame (a paint only validates), the loop waits for
// messages only and the timer period is given back. On: the period asked for
// again, frames again, and the animation goes on where it stopped: a minute
// off adds nothing to the time the scene has run.
TEST_F(DisplayPower, DisplayOffStopsTheFramesAndDisplayOnStartsThem) {
    win32script::offerPowerSettings(6, 2);
    static const Setting offNow{consoleDisplay, 4, off};
    static const Setting onNow{consoleDisplay, 4, on};
    std::size_t swapsAtOff = 0;
    std::size_t swapsBeforeOn = 0;
    Texts periodsWhileOff;
    EXPECT_EQ(runSaver({
                  [](HWND window) {
                      win32script::post(window, powerBroadcastMessage, settingChange, told(offNow));
                  },
                  [&](HWND window) {
                      swapsAtOff = callsTo("SwapBuffers").size();
                      win32script::post(window, WM_PAINT);
                  },
                  [&](HWND window) {
                      swapsBeforeOn = callsTo("SwapBuffers").size();
                      periodsWhileOff = callsTo("timeEndPeriod");
                      win32script::advanceClock(60000);
                      win32script::post(window, powerBroadcastMessage, settingChange, told(onNow));
                  },
                  [](HWND) {},
                  [](HWND) {},
                  [](HWND) {},
              }),
              1);
    const std::vector<DWORD> waits = waitTimeouts();
    ASSERT_GE(waits.size(), 4u);
    EXPECT_EQ(waits[1], INFINITE);
    EXPECT_EQ(waits[2], INFINITE);
    EXPECT_NE(waits[3], INFINITE);
    EXPECT_EQ(swapsBeforeOn, swapsAtOff) << "a frame while the display was off";
    EXPECT_GT(callsTo("SwapBuffers").size(), swapsBeforeOn + 1) << "no frames after it came on";
    EXPECT_EQ(periodsWhileOff, Texts{call("timeEndPeriod", 1u)});
    EXPECT_EQ(callsTo("timeBeginPeriod").back(), call("timeBeginPeriod", 1u));
    EXPECT_LT(regenElapsed, 1000.0f);
}

// Only the registered setting's value counts: dimmed still shows the disc,
// anything else goes to the default handling and changes nothing.
TEST_F(DisplayPower, OnlyTheRegisteredSettingsValueIsFollowed) {
    const struct {
        const char* name;
        WPARAM event;
        Setting setting;
        bool handled;
        bool offAfter;
    } cases[] = {
        {"off again", settingChange, {consoleDisplay, 4, off}, true, true},
        {"on", settingChange, {consoleDisplay, 4, on}, true, false},
        {"dimmed", settingChange, {consoleDisplay, 4, dimmed}, true, false},
        {"another setting", settingChange, {monitorPower, 4, on}, false, true},
        {"no value", settingChange, {consoleDisplay, 0, on}, false, true},
        {"a suspend", 4 /* PBT_APMSUSPEND */, {consoleDisplay, 4, on}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        win32script::offerPowerSettings(6, 2);
        win32script::setDefWindowProcResult(77);
        HWND window = createRenderingWindow();
        const Setting offNow{consoleDisplay, 4, off};
        ASSERT_EQ(windowProc(window, powerBroadcastMessage, settingChange, told(offNow)), TRUE);
        ASSERT_TRUE(displayOff);
        EXPECT_EQ(windowProc(window, powerBroadcastMessage, c.event, told(c.setting)),
                  c.handled ? TRUE : 77);
        EXPECT_EQ(displayOff, c.offAfter);
    }
}

// Where the system cannot tell, power broadcasts go to the default handling
// as ever, and nothing stops the frames.
TEST_F(DisplayPower, WithoutTheRoutineTheBroadcastsAreLeftToTheSystem) {
    win32script::setDefWindowProcResult(77);
    HWND window = createRenderingWindow();
    const Setting offNow{consoleDisplay, 4, off};
    EXPECT_EQ(windowProc(window, powerBroadcastMessage, settingChange, told(offNow)), 77);
    EXPECT_FALSE(displayOff);
    win32script::clearCalls();
    windowProc(window, WM_PAINT, 0, 0);
    EXPECT_EQ(callsTo("SwapBuffers").size(), 1u);
}

// The ending rules hold while the display is off: the loop still wakes for
// each message, and a button or a close request ends the saver as ever.
TEST_F(DisplayPower, TheSaverStillEndsWhileTheDisplayIsOff) {
    static const Setting offNow{consoleDisplay, 4, off};
    for (const UINT ending : {UINT(WM_LBUTTONDOWN), UINT(WM_CLOSE)}) {
        SCOPED_TRACE(ending);
        resetHost();
        win32script::registry().usePassword = 0u;
        win32script::offerPowerSettings(6, 2);
        // The 95 line's button, and the NT line's close request.
        if (ending == WM_LBUTTONDOWN) win32script::setPlatform(VER_PLATFORM_WIN32_WINDOWS);
        auto waits = std::make_shared<int>(0);
        win32script::onWait([waits, ending](DWORD) {
            HWND window = win32script::createdWindows().at(0);
            if (++*waits == 1) {
                win32script::post(window, powerBroadcastMessage, settingChange, told(offNow));
            } else if (*waits == 2) {
                win32script::post(window, ending);
            } else {
                throw std::runtime_error("the saver did not end");
            }
        });
        EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);
        EXPECT_EQ(*waits, 2);
    }
}

}  // namespace
