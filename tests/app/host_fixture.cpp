/*
 * Gives host tests a known starting point and turns what the Win32 substitute recorded into values
 * that are easy to compare. resetHost rewinds the globals that the host's code shares, and
 * createRenderingWindow then brings up a window through the real windowProc. quitAtWait plants the
 * end of a main loop before it is run; waitTimeouts and boxTexts read the recordings afterwards.
 */
#include "host_fixture.h"

#include <cstdlib>
#include <memory>

#include "app/desk_layout.h"
#include "app/display_power.h"
#include "app/host_state.h"
#include "app/window_proc.h"
#include "recording_gl.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "render/scene_time.h"

HINSTANCE testInstance() {
    return reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000));
}

void resetHost(std::uint32_t clockMs) {
    // A registration of the test before, as its window's destruction would.
    stopWatchingDisplayPower();
    win32script::reset();
    glrec::reset();
    win32script::setClock(clockMs);
    // Resuming restarts the interval at the scripted clock.
    theTimer.setPaused(false);

    // Tests of the saver or the preview set their own mode after the reset.
    runMode = configure;
    interactive = true;
    usePassword = true;
    isWindowsNT = false;
    passwordAccepted = false;
    passwordRoutineLoaded = false;
    passwordModule = nullptr;
    verifyPassword = nullptr;
    mainWindow = nullptr;
    windowDC = nullptr;
    glContext = nullptr;
    clientRect = RECT{0, 0, 0, 0};
    screenWidth = 0;
    screenHeight = 0;
    processHandle = nullptr;
    frameTimerPaused = false;
    displayOff = false;
    theTimer.holdPeriod(true);
    quitSequenceRunning = false;
    stopDeskLayout();

    heldKeys = HeldKeys{};
    viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
    viewDistance = startDistance;
    regenElapsed = 0.0f;

    // Comes last, so that calls made by the steps above stay out of the log and a test can compare
    // the whole of it.
    win32script::clearCalls();
}

HWND createRenderingWindow(int width, int height) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = testInstance();
    windowClass.lpszClassName = "Orbivane";
    RegisterClassA(&windowClass);
    // windowProc already runs inside this call, for the creation messages, while mainWindow is
    // still unset.
    mainWindow = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_TOPMOST, "Orbivane", "Orbivane",
                                 WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, width, height,
                                 nullptr, nullptr, testInstance(), nullptr);
    processHandle = GetCurrentProcess();
    // Shown and painted once, as start-up leaves it for the loop.
    ShowWindow(mainWindow, SW_SHOWMAXIMIZED);
    // Sends the paint straight to windowProc, not through the queue, so the first frame does not
    // wait for a loop.
    UpdateWindow(mainWindow);
    return mainWindow;
}

void quitAtWait(int n) {
    // The callback runs after this function has returned, so the count is shared with it. With n =
    // 3, waits 1 and 2 pass and the third posts the quit, once.
    auto waits = std::make_shared<int>(0);
    win32script::onWait([waits, n](DWORD) {
        if (++*waits == n) win32script::post(nullptr, WM_QUIT);
    });
}

std::vector<DWORD> waitTimeouts() {
    std::vector<DWORD> timeouts;
    for (const std::string& c : win32script::callsTo("MsgWaitForMultipleObjectsEx")) {
        // "MsgWaitForMultipleObjectsEx(count,timeout,mask,flags)"
        const std::size_t start = c.find(',') + 1;
        // The number starts after the first comma and strtoul stops at the next: "(0,40,255,4)"
        // gives 40.
        timeouts.push_back(static_cast<DWORD>(std::strtoul(c.c_str() + start, nullptr, 10)));
    }
    return timeouts;
}

std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : win32script::messageBoxes())
        texts.push_back(box.text + "|" + box.caption);
    return texts;
}

std::string decimal(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}
