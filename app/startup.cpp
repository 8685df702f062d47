#include "app/startup.h"

#include <cstdint>
#include <cstring>

#include "app/desk_layout.h"
#include "app/host_state.h"
#include "app/main_loop.h"
#include "app/password.h"
#include "app/run_mode.h"
#include "app/saver_running.h"
#include "app/startup_watch.h"
#include "app/window_proc.h"

namespace {

const char className[] = "Orbivane";

// Start-up failures are owned by whichever window has the focus.
void showStartupError(const char* text, const char* caption = "Error") {
    MessageBoxA(GetFocus(), text, caption, MB_OK | MB_ICONERROR);
}

// Closing our message box hands the activation to a window of another thread,
// which takes it up only when that thread runs: until then there is no
// foreground window. Give it up to 2 s.
HWND foregroundWindow() {
    HWND window = GetForegroundWindow();
    for (int i = 0; window == nullptr && i < 100; ++i) {
        Sleep(20);
        window = GetForegroundWindow();
    }
    return window;
}

// A run mode's switch is its first two characters ("/p", "/a"); a parent
// window's handle may follow from the third on.
constexpr std::size_t switchLength = 2;

bool handleMayFollow(const char* commandLine) {
    return std::strlen(commandLine) > switchLength;
}

// The parent window named after the switch, or the foreground window when
// none is named or it is no window. Out-of-range numbers name no window.
HWND parentFromCommandLine(const char* commandLine) {
    HWND parent = nullptr;
    bool parentValid = false;
    if (handleMayFollow(commandLine)) {
        const NumberRead number = readHandleNumber(commandLine + switchLength);
        if (number.outcome == NumberRead::read) {
            parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number.value));
            parentValid = IsWindow(parent) != FALSE;
        } else if (number.outcome == NumberRead::none) {
            showStartupError("no window handle passed to app");
        }
    }
    if (!parentValid) parent = foregroundWindow();
    return parent;
}

// Whether the system is of the NT line. Should GetVersionExA fail, the old
// GetVersion (which cannot) still tells: its top bit is set on the 95 line.
// Guessing either way would be wrong: NT run as the 95 line ends on any key
// and asks for a password module NT has not got; the 95 line run as NT would
// close on Alt+F4 without asking for its password.
bool runsOnWindowsNT() {
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = 148;
    if (GetVersionExA(&version)) return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    return (GetVersion() & 0x80000000u) == 0;
}

struct DrawingWindow {
    HWND window;
    DWORD updatePriority;
    DWORD waitPriority;
    int showCommand;
};

DrawingWindow startSaver(HINSTANCE instance) {
    if (runsOnWindowsNT()) {
        isWindowsNT = true;
        usePassword = false;
    }
    // Every monitor: the views are laid out before creation paints the first frame.
    const DeskLayout desk = startDeskLayout();
    screenWidth = desk.window.right - desk.window.left;
    screenHeight = desk.window.bottom - desk.window.top;
    HWND window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_TOPMOST, className, className,
                                  WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, desk.window.left,
                                  desk.window.top, screenWidth, screenHeight, nullptr, nullptr,
                                  instance, nullptr);
    // Hidden for good; only the password dialog shows it again.
    ShowCursor(FALSE);
    setSaverRunning();
    return DrawingWindow{window, NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS, desk.showCommand};
}

DrawingWindow startPreview(HINSTANCE instance, const char* commandLine) {
    if (!handleMayFollow(commandLine)) showStartupError("Parent Wnd could not be found");
    HWND parent = parentFromCommandLine(commandLine);

    RECT parentRect = {0, 0, 0, 0};
    if (!GetWindowRect(parent, &parentRect)) {
        showStartupError("Parent Rect could not be found");
        // The preview fills its parent's client area, which is the size
        // wanted. A parent with neither rectangle has nothing to be drawn in.
        if (!GetClientRect(parent, &parentRect)) {
            return DrawingWindow{nullptr, IDLE_PRIORITY_CLASS, IDLE_PRIORITY_CLASS,
                                 SW_SHOWMAXIMIZED};
        }
    }
    screenWidth = parentRect.right - parentRect.left;
    screenHeight = parentRect.bottom - parentRect.top;
    HWND window = CreateWindowExA(0, className, className,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                  screenWidth, screenHeight, parent, nullptr, instance, nullptr);
    // The preview takes no input; after creation, so the creation messages
    // still see the saver as interactive.
    interactive = false;
    return DrawingWindow{window, IDLE_PRIORITY_CLASS, IDLE_PRIORITY_CLASS, SW_SHOWMAXIMIZED};
}

// The class of the rendering window; false when it cannot be registered.
bool registerWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    // By number: the icon resource has no name.
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(programIcon));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass) != 0;
}

}  // namespace

int runOrbivane(HINSTANCE instance, const char* commandLine) {
    if (commandLine == nullptr) commandLine = "";
    runMode = parseRunMode(commandLine);
    // The one-shot modes make no window, so they do their work without the class.
    const bool makesWindow = runMode == saver || runMode == preview;
    if (makesWindow && !registerWindowClass(instance)) return 0;

    // High until the first frame is painted: creation generates the first cloud.
    processHandle = GetCurrentProcess();
    SetPriorityClass(processHandle, HIGH_PRIORITY_CLASS);

    DrawingWindow drawing{nullptr, 0, 0, SW_SHOWMAXIMIZED};
    switch (runMode) {
        case configure:
            showStartupError(
                "Sorry, This version of Orbivane does not yet have a Configuration Dialog",
                "Feture Needs Implamenting");
            return 1;
        case changePassword:
            changeSaverPassword(parentFromCommandLine(commandLine));
            return 1;
        case saver:
            startStartupWatch();
            drawing = startSaver(instance);
            break;
        case preview:
            startStartupWatch();
            drawing = startPreview(instance, commandLine);
            break;
    }

    if (drawing.window == nullptr) {
        showStartupError("No Window Available For Rendering");
        if (runMode == saver) clearSaverRunning();
        return 0;
    }
    mainWindow = drawing.window;
    ShowWindow(mainWindow, drawing.showCommand);
    UpdateWindow(mainWindow);
    return runMainLoop(drawing.updatePriority, drawing.waitPriority);
}
