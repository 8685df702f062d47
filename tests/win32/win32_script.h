#pragma once
// Test control of the native Win32 stand-in: what the platform answers and a
// log of what the code asked of it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "fault_switch.h"
#include "windows.h"

namespace win32script {

// The millisecond counter. Real (monotonic) until a test scripts it.
void setClock(std::uint32_t ms);
void advanceClock(std::uint32_t ms);
void useRealClock();

// Timer periods timeBeginPeriod refuses (all others are granted).
void refuseTimerPeriods(const std::set<unsigned>& periods);
void refuseAllTimerPeriods();

// Every call made to the stand-in, in order, as "name(arg,arg)": numbers in
// decimal (handles as unsigned numbers), texts in double quotes.
const std::vector<std::string>& calls();
void clearCalls();
// The logged calls of one function only.
std::vector<std::string> callsTo(const std::string& name);

// One argument as the log prints it.
struct Arg {
    std::string text;
    Arg(const char* value);
    Arg(const std::string& value) : Arg(value.c_str()) {}
    Arg(std::nullptr_t) : text("0") {}
    template <class T, class = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T> ||
                                                std::is_pointer_v<T>>>
    Arg(T value) {
        if constexpr (std::is_pointer_v<T>) {
            text = std::to_string(reinterpret_cast<std::uintptr_t>(value));
        } else if constexpr (std::is_signed_v<T>) {
            text = std::to_string(static_cast<long long>(value));
        } else {
            text = std::to_string(static_cast<unsigned long long>(value));
        }
    }
};
// A call as calls() logs it: callText("SetPriorityClass", process, 0x80u).
std::string callText(const char* name, std::initializer_list<Arg> args = {});
template <class... A>
std::string call(const char* name, A... args) {
    return callText(name, {Arg(args)...});
}

// A message loop that runs on for a million polls or 100,000 waits makes the
// stand-in throw, so a loop that never ends fails its test instead of hanging.

// Puts the whole stand-in back to its start state.
void reset();

// Calls scripted to fail. All succeed after reset().
struct Failures {
    bool registerClass = false;
    bool createWindow = false;
    bool choosePixelFormat = false;
    bool setPixelFormat = false;
    bool createContext = false;
    bool makeCurrent = false;
    bool getWindowRect = false;
    bool systemDirectory = false;
    // GetMessageA answers -1 every time.
    bool getMessage = false;
};
Failures& fail();

// The fault switch: arm(nth, function) fails the nth fallible call (one with
// a documented failure value), or the nth call of `function`, with that value
// and GetLastError's ERROR_NOT_ENOUGH_MEMORY; the failed call has no effect.
// Off after reset() (unless ORBIVANE_FAULT armed it for the process).
FaultCounter& faults();
// Timer periods granted and not yet ended; device contexts got and not released.
int timerPeriodsHeld();
int dcsHeld();
// Runs after every SwapBuffers with whether it presented.
void onSwapBuffers(std::function<void(bool presented)> hook);
// Threads CreateThread was asked for are not started: this runs those not
// yet run, in order, on the caller's thread (and WaitForSingleObject runs
// the one it waits for). Returns how many ran.
int runThreads();
// Runs at each call of `function`, before it answers: what the other threads
// do while that call does not return (a hook that throws ends it there).
void stallIn(const std::string& function, std::function<void()> whileStalled);
// The exit code TerminateProcess or ExitProcess was asked for, if either was.
std::optional<UINT> terminatedWith();

// Makes a foreign window the child of another (a dialog's control).
void setParent(HWND child, HWND parent);
// Destroys a foreign window and its children, as its own program would.
void destroyForeignWindow(HWND window);

// The system: GetVersionExA's platform id and the screen size.
void setPlatform(DWORD platformId);
// One monitor of this size (1024x768 at start).
void setScreenSize(int width, int height);
// The monitors in screen coordinates, in the order EnumDisplayMonitors visits
// them; the first is the primary, at (0, 0). GetSystemMetrics answers from them.
void setMonitors(const std::vector<RECT>& monitors);
// user32 as Windows 95 and NT 4.0 have it: no EnumDisplayMonitors or
// GetMonitorInfoA, and no answer (0) for the virtual-screen and monitor-count metrics.
void user32WithoutMonitors();
// GetVersionExA's dwOSVersionInfoSize as the caller passed it (0 before any call).
DWORD versionInfoSizeSeen();
// An NT system of this version (Vista is 6.0, Windows 8 is 6.2) whose user32
// has RegisterPowerSettingNotification and UnregisterPowerSettingNotification,
// which it logs with the setting as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
// Before it is called the system has neither (Windows 98 or XP).
void offerPowerSettings(DWORD major, DWORD minor);
// Power-setting registrations made and not yet unregistered.
int powerSettingsHeld();

// Windows. A foreign window (a parent, the foreground window) has no
// procedure; IsWindow holds for it and GetWindowRect gives its rectangle.
HWND makeForeignWindow(RECT rect);
void setForegroundWindow(HWND window);
void setFocusWindow(HWND window);
// Makes IsWindow false, as if the window had gone, without sending messages.
void forgetWindow(HWND window);

struct WindowInfo {
    DWORD exStyle;
    std::string className;
    std::string caption;
    DWORD style;
    RECT rect;
    HWND parent;
    HINSTANCE instance;
    bool alive;
    bool invalid;  // needs painting
};
// The windows CreateWindowExA made, oldest first.
std::vector<HWND> createdWindows();
const WindowInfo& windowInfo(HWND window);
// The class registered under that name, if any.
std::optional<WNDCLASSA> registeredClass(const std::string& name);
// Handles LoadIconA answers for an instance and resource number.
HICON iconFor(HINSTANCE instance, unsigned resource);

// The message queue of the one thread.
void post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Delivers a message straight to a window's procedure, as SendMessage does.
LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool quitPosted();
// What DefWindowProcA returns (0 unless scripted).
void setDefWindowProcResult(LRESULT result);
std::size_t postedCount();
// Runs whenever MsgWaitForMultipleObjectsEx finds the queue empty, with the
// timeout asked for. Without it a finite wait advances the scripted clock by
// the timeout and an endless wait on an empty queue throws (the code would
// hang).
void onWait(std::function<void(DWORD timeout)> hook);
// Runs after each Sleep, with its milliseconds (the scripted clock has run on
// by them).
void onSleep(std::function<void(DWORD milliseconds)> hook);
// user32 as the first Windows 95 has it: without MsgWaitForMultipleObjectsEx.
void user32WithoutMsgWaitEx();

// Message boxes shown, in order.
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
const std::vector<MessageBoxRecord>& messageBoxes();
// Runs while each message box is up, before it is answered (what other
// threads do meanwhile).
void onMessageBox(std::function<void()> hook);

// The cursor's display count (0 at start) and the screen-saver-running flag.
int cursorCount();
bool screenSaverRunning();
// The process priority class last set (NORMAL_PRIORITY_CLASS at start).
DWORD priorityClass();

// The registry value "ScreenSaveUsePassword" under "Control Panel\Desktop".
// Stored as REG_DWORD, unless `type` names another: the value is then the
// bytes of `stored` (a REG_SZ's with its terminating zero, as Windows keeps it).
struct Registry {
    bool keyExists = true;
    std::optional<DWORD> usePassword = 1u;
    DWORD type = REG_DWORD;
    std::string stored;
};
Registry& registry();
// Open registry keys not yet closed.
int openKeys();

// Modules LoadLibraryExA finds, by the exact name it is given, with their
// routines; a name given again takes the new routines.
void provideModule(const std::string& fileName, const std::map<std::string, FARPROC>& routines);
void setSystemDirectory(const std::string& directory);
// Modules provided and loaded, not yet freed, by file name.
std::vector<std::string> loadedModules();
// The system folder's own DLLs that a program loads at run time, there from
// the start: "opengl32.dll", which has every routine asked for (none of them
// to be called: natively GL is linked), and "winmm.dll" with its timer
// routines. A test may take a DLL away, or one routine of it.
void removeSystemDll(const std::string& name);
void removeSystemRoutine(const std::string& dll, const std::string& routine);
// How often a system DLL was loaded and not yet freed.
int systemDllLoads(const std::string& name);
template <class F>
FARPROC routine(F* function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Pixel formats: the descriptors handed to ChoosePixelFormat and SetPixelFormat.
std::optional<PIXELFORMATDESCRIPTOR> choosePixelFormatRequest();
std::optional<PIXELFORMATDESCRIPTOR> setPixelFormatRequest();
// What DescribePixelFormat writes for the chosen format.
PIXELFORMATDESCRIPTOR describedFormat();
// The current GL context of the thread (null when none).
HGLRC currentContext();
std::set<HGLRC> liveContexts();

// Display modes EnumDisplaySettingsA lists, and the results the following
// ChangeDisplaySettingsA calls with a record give, in order (then 0).
struct DisplayMode {
    DWORD width;
    DWORD height;
    DWORD bits;
};
void setDisplayModes(const std::vector<DisplayMode>& modes);
void queueChangeDisplayResults(const std::vector<LONG>& results);
// The records ChangeDisplaySettingsA was given (a null record is not kept).
const std::vector<DEVMODEA>& changeDisplayRequests();

}  // namespace win32script
