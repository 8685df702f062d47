/*
 * Answers the Win32 calls of a program natively, from a single in-memory State, so a test can
 * script the platform and read back what was asked of it. A typical platform function first logs
 * itself with record, then asks faulted whether this call has to fail, and only then reads or
 * changes the state. Messages pass from the posted queue, the quit flag or an invalid window
 * through nextMessage to the message functions, and deliver hands them straight to the window's
 * procedure. The win32script functions script and inspect the same State, and reset replaces it as
 * a whole. There is no locking, and no thread is started: thread routines run on the caller's
 * thread when a test or a wait asks for them.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "mmsystem.h"
#include "win32_script.h"
#include "windows.h"

namespace {

using namespace win32script;

// The program's resources hold one icon group, number 101.
constexpr unsigned programIconGroup = 101;

// Handles are plain numbers that nothing here dereferences. The n + 1 keeps them off the base
// itself, so index 0 on base 0x40000 gives 0x40010 and index 1 gives 0x40020. The bases used are
// at least 0x10000 apart, which leaves room for 4096 handles of a kind before one equals a handle
// of the next base.
template <class H>
H fakeHandle(std::uintptr_t base, std::size_t n) {
    return reinterpret_cast<H>(base + 0x10 * (n + 1));
}

// user32 is always loaded; GetModuleHandleA finds it.
HMODULE user32Handle() {
    return fakeHandle<HMODULE>(0x70000, 0);
}

// A destroyed window keeps its entry with info.alive false, so windowInfo still answers for it. A
// null proc marks a foreign window, which deliver answers with 0.
struct Window {
    WindowInfo info;
    WNDPROC proc;
    HDC dc;
    bool visible;
};

// A module's handle is derived from its index in State::modules. Entries must therefore keep their
// place: a DLL taken away has its name cleared and is not erased.
struct Module {
    // A system DLL's is its name in the system folder.
    std::string fileName;
    std::map<std::string, FARPROC> routines;
    // Loads minus frees. At 0 the entry stays and can be loaded again, but GetProcAddress and
    // FreeLibrary refuse its handle.
    int loads = 0;
    bool systemDll = false;
    // Has every routine asked for, but those in `routines`, which are missing.
    bool anyRoutine = false;
};

// What the system's opengl32.dll answers for an entry point: natively the
// host's GL calls are linked, so nothing calls one looked up.
void lookedUpOnly() {
    // Ends the process loudly if a test reaches a looked-up GL routine after all. Returning would
    // hide the mistake, as the caller would have called it through a different signature.
    std::abort();
}

// Builds the list afresh for each new State, so removals made by one test are gone after reset.
std::vector<Module> systemDlls() {
    return {Module{"opengl32.dll", {}, 0, true, true},
            Module{"winmm.dll",
                   {{"timeGetTime", routine(&timeGetTime)},
                    {"timeBeginPeriod", routine(&timeBeginPeriod)},
                    {"timeEndPeriod", routine(&timeEndPeriod)}},
                   0,
                   true,
                   false}};
}

// Every member needs an initial value that is the start state of the platform, because reset only
// assigns a default-constructed State. A member added here is then reset without further code.
struct State {
    bool scriptedClock = false;
    std::uint32_t clockMs = 0;
    bool refuseAll = false;
    std::set<unsigned> refusedPeriods;
    std::vector<std::string> calls;

    // A failure scripted here just gives the failure value. It leaves lastError as it was, unlike
    // the fault switch, which sets ERROR_NOT_ENOUGH_MEMORY.
    Failures failures;
    DWORD platformId = VER_PLATFORM_WIN32_WINDOWS;
    DWORD versionSizeSeen = 0;
    std::vector<RECT> monitors{RECT{0, 0, 1024, 768}};
    bool user32HasMonitors = true;
    bool user32HasPowerSettings = false;
    // 0: the platform's usual version.
    DWORD majorVersion = 0;
    // Used only while majorVersion is not 0.
    DWORD minorVersion = 0;
    std::set<HANDLE> powerSettings;
    std::size_t powerSettingCount = 0;

    // The WNDCLASSA holds the caller's pointer to the class name, which may not outlive the call,
    // so the text is kept beside it.
    struct Class {
        WNDCLASSA windowClass;
        std::string name;
    };
    std::map<std::string, Class> classes;
    std::map<HWND, Window> windows;
    // Windows made by CreateWindowExA, in creation order, including those since destroyed. The
    // order also decides which window nextMessage offers a paint first.
    std::vector<HWND> created;
    // Only goes up until reset, so the handle of a dead window is not handed out again and a stale
    // handle stays recognisable.
    std::size_t handleCount = 0;
    HWND foreground = nullptr;
    HWND focus = nullptr;

    std::deque<MSG> posted;
    bool user32HasWaitEx = true;
    bool quit = false;
    int quitCode = 0;
    std::function<void(DWORD)> waitHook;
    std::function<void(DWORD)> sleepHook;
    std::function<void()> messageBoxHook;
    LRESULT defWindowProcResult = 0;
    // Polls and waits are totals since the last reset, not since the last message, so the limits
    // apply to a whole test.
    std::size_t peeks = 0;
    std::size_t waits = 0;

    std::vector<MessageBoxRecord> messageBoxes;
    int cursorCount = 0;
    BOOL screenSaverRunning = FALSE;
    DWORD priorityClass = NORMAL_PRIORITY_CLASS;

    Registry registry;
    int openKeys = 0;
    std::string systemDirectory = "C:\\WINDOWS\\SYSTEM";
    std::vector<Module> modules = systemDlls();

    std::optional<PIXELFORMATDESCRIPTOR> chooseRequest;
    std::optional<PIXELFORMATDESCRIPTOR> setRequest;
    HGLRC current = nullptr;
    std::set<HGLRC> contexts;
    std::size_t contextCount = 0;

    std::vector<DisplayMode> displayModes;
    std::deque<LONG> changeResults;
    std::vector<DEVMODEA> changeRequests;

    // The fault switch, armed from ORBIVANE_FAULT when a process starts.
    FaultCounter faults{"win32"};
    DWORD lastError = 0;
    int timerPeriods = 0;
    int dcs = 0;
    std::function<void(bool)> swapHook;
    struct Thread {
        LPTHREAD_START_ROUTINE start;
        LPVOID parameter;
        bool ran;
    };
    std::vector<Thread> threads;
    std::optional<UINT> terminated;
    std::string stallFunction;
    std::function<void()> stallHook;
};

// Built on first use, so code that runs during static initialisation of another source file can
// already call the platform functions.
State& state() {
    static State s;
    return s;
}

// Logs before the hook runs, so a hook sees the stalled call in calls(), and a hook that throws
// leaves it logged but without effect. Callers also record before they ask faulted, which keeps
// calls failed by the switch in the log.
void record(const char* name, std::initializer_list<Arg> args = {}) {
    state().calls.push_back(callText(name, args));
    if (state().stallHook && state().stallFunction == name) state().stallHook();
}

// Counts a fallible call; true when the switch fails this one, which then
// returns its failure value at once and leaves the error state. Inlined, so
// the site it takes is the place that called the platform function.
__attribute__((always_inline)) inline bool faulted(const char* name) {
    if (!state().faults.fails(name, ORBIVANE_CALL_SITE)) return false;
    state().lastError = ERROR_NOT_ENOUGH_MEMORY;
    return true;
}

// A resource name as the log prints it: its number, or its text.
Arg resourceArg(LPCSTR name) {
    // Win32 passes a numeric resource as a pointer below 0x10000, so the value has to be tested
    // before it is read as text. Number 101 logs as 101 and a null name as 0.
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    if (value < 0x10000) return Arg(static_cast<unsigned>(value));
    return Arg(name);
}

// Declared ahead because test controls and window functions above its definition destroy windows
// too.
BOOL destroyWindow(HWND window);

// Null for an unknown handle as well as for a dead window, so callers need one test for both. The
// pointer goes into a std::map, so it stays valid while other windows are added, but not across
// reset.
Window* findWindow(HWND window) {
    auto it = state().windows.find(window);
    if (it == state().windows.end() || !it->second.info.alive) return nullptr;
    return &it->second;
}

// Calls the procedure directly and logs nothing. The procedure may destroy the window or create
// others before this returns, so callers should look a window up again rather than trust what they
// knew before.
LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(window);
    if (w == nullptr || w->proc == nullptr) return 0;
    return w->proc(window, message, wParam, lParam);
}

// Window and device context share one counter value, so they pair up by number: the first window
// is 0x10010 and its context 0x20010.
HWND newWindow(const WindowInfo& info, WNDPROC proc, bool visible) {
    State& s = state();
    HWND handle = fakeHandle<HWND>(0x10000, s.handleCount);
    HDC dc = fakeHandle<HDC>(0x20000, s.handleCount);
    ++s.handleCount;
    s.windows[handle] = Window{info, proc, dc, visible};
    return handle;
}

// What GetMessageA would take next: posted messages, then the quit message,
// then a paint for a window that needs one.
std::optional<MSG> nextMessage() {
    State& s = state();
    // Only looks, removing nothing. A caller that takes the message must test in the same order: a
    // non-empty posted queue means the front entry was the answer, otherwise it was the quit or a
    // paint.
    if (!s.posted.empty()) return s.posted.front();
    if (s.quit) return MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, 0, {0, 0}};
    // A paint has no queue entry. It is offered again on each call until BeginPaint, ValidateRect
    // or DefWindowProcA clears the invalid flag.
    for (HWND handle : s.created) {
        const Window* w = findWindow(handle);
        if (w != nullptr && w->visible && w->info.invalid) {
            return MSG{handle, WM_PAINT, 0, 0, 0, {0, 0}};
        }
    }
    return std::nullopt;
}

}  // namespace

namespace win32script {

// A null text prints as 0, the same as a null handle. Quotes inside a text are not escaped.
Arg::Arg(const char* value) : text(value == nullptr ? "0" : "\"" + std::string(value) + "\"") {}

// Without arguments the brackets stay, as in "GetVersion()". The argument 5 for Sleep gives
// "Sleep(5)".
std::string callText(const char* name, std::initializer_list<Arg> args) {
    std::string text = std::string(name) + "(";
    bool first = true;
    for (const Arg& a : args) {
        if (!first) text += ",";
        text += a.text;
        first = false;
    }
    return text + ")";
}

void setClock(std::uint32_t ms) {
    state().scriptedClock = true;
    state().clockMs = ms;
}
// Switches to the scripted clock if it was not in use, counting on from the last scripted value (0
// at start) and not from the real time. The unsigned sum wraps past 0xFFFFFFFF to 0, as the
// Windows counter does.
void advanceClock(std::uint32_t ms) {
    setClock(state().clockMs + ms);
}
void useRealClock() {
    state().scriptedClock = false;
}
void refuseTimerPeriods(const std::set<unsigned>& periods) {
    state().refusedPeriods = periods;
}
// Holds until reset and applies to timeEndPeriod as well.
void refuseAllTimerPeriods() {
    state().refuseAll = true;
}
const std::vector<std::string>& calls() {
    return state().calls;
}
void clearCalls() {
    state().calls.clear();
}
std::vector<std::string> callsTo(const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& c : state().calls) {
        // The opening bracket is part of the comparison, so "GetVersion" does not also find the
        // "GetVersionExA(...)" entries.
        if (c.compare(0, name.size() + 1, name + "(") == 0) found.push_back(c);
    }
    return found;
}
void reset() {
    // Assigns into the same object, so references from fail(), faults() and registry() stay good.
    // Pointers to windows and references to window records do not. The handle counters restart
    // too, so a handle kept from before can equal a new one.
    state() = State();
}

Failures& fail() {
    return state().failures;
}
FaultCounter& faults() {
    return state().faults;
}
int timerPeriodsHeld() {
    return state().timerPeriods;
}
int dcsHeld() {
    return state().dcs;
}
void onSwapBuffers(std::function<void(bool)> hook) {
    state().swapHook = std::move(hook);
}
int runThreads() {
    int ran = 0;
    // By index: a thread may start another.
    for (std::size_t i = 0; i < state().threads.size(); ++i) {
        if (state().threads[i].ran) continue;
        // Marked before the start, so a thread that itself waits for this handle or calls
        // runThreads is not run a second time.
        state().threads[i].ran = true;
        state().threads[i].start(state().threads[i].parameter);
        ++ran;
    }
    return ran;
}
// Holds one function at a time: a second call replaces the first, and an empty hook turns stalling
// off.
void stallIn(const std::string& function, std::function<void()> whileStalled) {
    state().stallFunction = function;
    state().stallHook = std::move(whileStalled);
}
std::optional<UINT> terminatedWith() {
    return state().terminated;
}
// The child must be a handle made since the last reset, since at() throws std::out_of_range for
// any other. The parent is not checked.
void setParent(HWND child, HWND parent) {
    state().windows.at(child).info.parent = parent;
}
// Goes past DestroyWindow, so the code's log does not show it and the fault switch does not count
// it.
void destroyForeignWindow(HWND window) {
    destroyWindow(window);
}
void setPlatform(DWORD platformId) {
    state().platformId = platformId;
}
void setScreenSize(int width, int height) {
    state().monitors = {RECT{0, 0, width, height}};
}
void setMonitors(const std::vector<RECT>& monitors) {
    state().monitors = monitors;
}
void user32WithoutMonitors() {
    state().user32HasMonitors = false;
}
DWORD versionInfoSizeSeen() {
    return state().versionSizeSeen;
}
// A major version of 0 would mean the platform's usual version, so pass a real one. GetProcAddress
// hands out the two routines only once this has been called.
void offerPowerSettings(DWORD major, DWORD minor) {
    state().platformId = VER_PLATFORM_WIN32_NT;
    state().majorVersion = major;
    state().minorVersion = minor;
    state().user32HasPowerSettings = true;
}
int powerSettingsHeld() {
    return static_cast<int>(state().powerSettings.size());
}

// Not entered in `created`, so createdWindows leaves it out and nextMessage offers no paint for
// it.
HWND makeForeignWindow(RECT rect) {
    return newWindow(WindowInfo{0, "", "", 0, rect, nullptr, nullptr, true, false}, nullptr, true);
}
void setForegroundWindow(HWND window) {
    state().foreground = window;
}
void setFocusWindow(HWND window) {
    state().focus = window;
}
// Touches this window alone: its children stay alive, whereas destroyWindow takes them along and
// sends WM_DESTROY.
void forgetWindow(HWND window) {
    if (Window* w = findWindow(window)) w->info.alive = false;
}

std::vector<HWND> createdWindows() {
    return state().created;
}
const WindowInfo& windowInfo(HWND window) {
    return state().windows.at(window).info;
}
std::optional<WNDCLASSA> registeredClass(const std::string& name) {
    auto it = state().classes.find(name);
    if (it == state().classes.end()) return std::nullopt;
    WNDCLASSA copy = it->second.windowClass;
    // Points the name at the stored text instead of the caller's. The pointer stays valid until
    // reset, as classes are not removed before that.
    copy.lpszClassName = it->second.name.c_str();
    return copy;
}
HICON iconFor(HINSTANCE instance, unsigned resource) {
    // Derived from both inputs, so a test can tell icons of different instances apart: instance
    // 0x400000 with resource 101 gives 0x500065.
    return reinterpret_cast<HICON>(reinterpret_cast<std::uintptr_t>(instance) + 0x100000 +
                                   resource);
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Neither logged nor checked: a message for a window that has died in the meantime is still
    // taken from the queue, and deliver then answers 0.
    state().posted.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
}
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return deliver(window, message, wParam, lParam);
}
bool quitPosted() {
    return state().quit;
}
void setDefWindowProcResult(LRESULT result) {
    state().defWindowProcResult = result;
}
std::size_t postedCount() {
    return state().posted.size();
}
void onSleep(std::function<void(DWORD)> hook) {
    state().sleepHook = std::move(hook);
}
void onWait(std::function<void(DWORD)> hook) {
    state().waitHook = std::move(hook);
}
void onMessageBox(std::function<void()> hook) {
    state().messageBoxHook = std::move(hook);
}
void user32WithoutMsgWaitEx() {
    state().user32HasWaitEx = false;
}

const std::vector<MessageBoxRecord>& messageBoxes() {
    return state().messageBoxes;
}
int cursorCount() {
    return state().cursorCount;
}
bool screenSaverRunning() {
    return state().screenSaverRunning != FALSE;
}
DWORD priorityClass() {
    return state().priorityClass;
}

Registry& registry() {
    return state().registry;
}
int openKeys() {
    return state().openKeys;
}

void provideModule(const std::string& fileName, const std::map<std::string, FARPROC>& routines) {
    for (Module& m : state().modules) {
        // System DLLs are passed over, so a test may provide a module of the same file name; the
        // system's own is found under its full path. An entry found here keeps its handle and load
        // count and has its whole routine table replaced.
        if (!m.systemDll && m.fileName == fileName) {
            m.routines = routines;
            return;
        }
    }
    state().modules.push_back(Module{fileName, routines, 0, false, false});
}
void setSystemDirectory(const std::string& directory) {
    state().systemDirectory = directory;
}
std::vector<std::string> loadedModules() {
    std::vector<std::string> names;
    for (const Module& m : state().modules) {
        if (m.loads > 0 && !m.systemDll) names.push_back(m.fileName);
    }
    return names;
}
namespace {
// Throws for a name that is not there, so a misspelt name, or a DLL removed before, fails the test
// instead of doing nothing.
Module& systemDll(const std::string& name) {
    for (Module& m : state().modules) {
        if (m.systemDll && m.fileName == name) return m;
    }
    throw std::invalid_argument("no system DLL " + name);
}
}  // namespace
void removeSystemDll(const std::string& name) {
    // An empty name is what LoadLibraryExA skips. Erasing the entry would shift the later ones and
    // change their handles. A handle loaded earlier keeps working.
    systemDll(name).fileName.clear();
}
void removeSystemRoutine(const std::string& dll, const std::string& routine) {
    Module& m = systemDll(dll);
    // The table means opposite things for the two kinds. With anyRoutine an entry marks a routine
    // as missing, so one is added; otherwise only listed routines exist, so the entry is erased.
    if (m.anyRoutine) {
        m.routines[routine] = nullptr;
    } else {
        m.routines.erase(routine);
    }
}
int systemDllLoads(const std::string& name) {
    for (const Module& m : state().modules) {
        if (m.systemDll && m.fileName == name) return m.loads;
    }
    return 0;
}

std::optional<PIXELFORMATDESCRIPTOR> choosePixelFormatRequest() {
    return state().chooseRequest;
}
std::optional<PIXELFORMATDESCRIPTOR> setPixelFormatRequest() {
    return state().setRequest;
}
PIXELFORMATDESCRIPTOR describedFormat() {
    // One fixed answer for any format number; the members not set here are zero.
    PIXELFORMATDESCRIPTOR d{};
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 32;
    d.cDepthBits = 24;
    return d;
}
HGLRC currentContext() {
    return state().current;
}
std::set<HGLRC> liveContexts() {
    return state().contexts;
}

void setDisplayModes(const std::vector<DisplayMode>& modes) {
    state().displayModes = modes;
}
void queueChangeDisplayResults(const std::vector<LONG>& results) {
    // Replaces results still waiting rather than adding to them.
    state().changeResults.assign(results.begin(), results.end());
}
const std::vector<DEVMODEA>& changeDisplayRequests() {
    return state().changeRequests;
}

}  // namespace win32script

// winmm

DWORD WINAPI timeGetTime() {
    // Neither logged nor open to the fault switch: time is read so often that it would drown the
    // log, and the call has no failure value.
    if (state().scriptedClock) return state().clockMs;
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the real clock wraps as well, about every 49.7 days.
    // Differences taken in unsigned arithmetic stay right across the wrap.
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The same clock: only its resolution differs on Windows.
DWORD WINAPI GetTickCount() {
    return timeGetTime();
}

MMRESULT WINAPI timeBeginPeriod(UINT period) {
    record("timeBeginPeriod", {period});
    if (faulted("timeBeginPeriod")) return TIMERR_NOCANDO;
    const bool refused = state().refuseAll || state().refusedPeriods.count(period) != 0;
    // Counts grants only, so a refused period must not be ended by the caller, and
    // timerPeriodsHeld shows any grant left over.
    if (!refused) ++state().timerPeriods;
    return refused ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT period) {
    record("timeEndPeriod", {period});
    if (faulted("timeEndPeriod")) return TIMERR_NOCANDO;
    // Only a period begun before can be ended.
    const bool refused = state().refuseAll || state().refusedPeriods.count(period) != 0;
    if (refused || state().timerPeriods == 0) return TIMERR_NOCANDO;
    --state().timerPeriods;
    return TIMERR_NOERROR;
}

// user32

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
    State& s = state();
    record("RegisterClassA", {windowClass->lpszClassName});
    if (faulted("RegisterClassA")) return 0;
    // A name registered before is refused like a scripted failure. There is no unregistering here,
    // so a test that registers again needs reset first.
    if (s.failures.registerClass || s.classes.count(windowClass->lpszClassName) != 0) return 0;
    s.classes[windowClass->lpszClassName] = State::Class{*windowClass, windowClass->lpszClassName};
    // The class count serves as the atom, so the first class gets 1 and success is never 0.
    return static_cast<ATOM>(s.classes.size());
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    record("LoadIconA", {instance, resourceArg(name)});
    if (faulted("LoadIconA")) return nullptr;
    // Compares the pointer value, so a name given as text or any other number finds nothing.
    if (reinterpret_cast<std::uintptr_t>(name) != programIconGroup) return nullptr;
    return iconFor(instance, programIconGroup);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    record("LoadCursorA", {instance, resourceArg(name)});
    if (faulted("LoadCursorA")) return nullptr;
    return reinterpret_cast<HCURSOR>(0x7100);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    State& s = state();
    // Logged before the class is looked up, so a call that fails over an unknown class can still
    // be checked.
    record("CreateWindowExA", {exStyle, className, windowName, style, x, y, width, height, parent,
                               menu, instance, param});
    if (faulted("CreateWindowExA")) return nullptr;
    if (s.failures.createWindow) return nullptr;
    auto cls = s.classes.find(className);
    if (cls == s.classes.end()) return nullptr;
    // A child needs a live parent.
    if ((style & WS_CHILD) != 0 && findWindow(parent) == nullptr) return nullptr;
    // Width and height become right and bottom edges: x 10 with width 640 gives right 650. The
    // window starts out invalid, so a visible one is owed a paint at once.
    const WindowInfo info{exStyle, className, windowName, style, {x, y, x + width, y + height},
                          parent,  instance,  true,       true};
    HWND window = newWindow(info, cls->second.windowClass.lpfnWndProc, (style & WS_VISIBLE) != 0);
    // Entered before WM_CREATE, so a window whose procedure refuses creation is still listed, as a
    // dead one.
    s.created.push_back(window);
    // Like Windows, the creation messages reach the procedure before CreateWindowExA returns.
    if (deliver(window, WM_CREATE, 0, 0) == -1) {
        destroyWindow(window);
        return nullptr;
    }
    // WM_SIZE carries the width in the low word and the height in the high word: 800 by 600 is
    // 0x02580320. The mask keeps a width beyond 16 bits out of the height.
    deliver(window, WM_SIZE, 0,
            static_cast<LPARAM>((static_cast<unsigned>(height) << 16) |
                                (static_cast<unsigned>(width) & 0xffff)));
    return window;
}

BOOL WINAPI DestroyWindow(HWND window) {
    record("DestroyWindow", {window});
    if (faulted("DestroyWindow")) return FALSE;
    return destroyWindow(window);
}

namespace {
BOOL destroyWindow(HWND window) {
    State& s = state();
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    // Sent while the window still counts as alive, so the procedure can use it, for instance to
    // release its device context. Afterwards findWindow no longer finds it.
    deliver(window, WM_DESTROY, 0, 0);
    s.windows.at(window).info.alive = false;
    // Children go with their parent.
    std::vector<HWND> all;
    // Handles are copied first because the children's procedures may add windows during the loop.
    // Each is looked up again at its turn, as an earlier step may have destroyed it. The recursion
    // takes grandchildren too.
    for (const auto& entry : s.windows) all.push_back(entry.first);
    for (HWND child : all) {
        const Window* c = findWindow(child);
        if (c != nullptr && c->info.parent == window) destroyWindow(child);
    }
    return TRUE;
}
}  // namespace

BOOL WINAPI ShowWindow(HWND window, int command) {
    record("ShowWindow", {window, command});
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    // The result tells whether the window was visible before, not whether the call worked, so
    // FALSE is no failure and the fault switch has no place here.
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    w->visible = true;
    // Maximised, a window covers the primary monitor, a child its parent's
    // client area.
    if (command == SW_SHOWMAXIMIZED) {
        // A window without a live parent gets the primary monitor. A child's rectangle starts at
        // 0, 0 in its parent: a parent from (100, 50) to (900, 650) gives (0, 0, 800, 600).
        const Window* parent = findWindow(w->info.parent);
        const RECT target = parent != nullptr
                                ? RECT{0, 0, parent->info.rect.right - parent->info.rect.left,
                                       parent->info.rect.bottom - parent->info.rect.top}
                                : state().monitors.front();
        const RECT old = w->info.rect;
        // Stored before WM_SIZE goes out, so a procedure that asks for its rectangle while
        // handling the message gets the new one.
        w->info.rect = target;
        const LONG width = target.right - target.left;
        const LONG height = target.bottom - target.top;
        if (old.right - old.left != width || old.bottom - old.top != height) {
            deliver(window, WM_SIZE, 0,
                    static_cast<LPARAM>((static_cast<unsigned>(height) << 16) |
                                        (static_cast<unsigned>(width) & 0xffff)));
        }
    }
    return wasVisible;
}

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags) {
    record("SetWindowPos", {window, insertAfter, x, y, width, height, flags});
    if (faulted("SetWindowPos")) return FALSE;
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    const RECT old = w->info.rect;
    // The flags and insertAfter reach only the log; position and size are taken as given whatever
    // the flags say.
    w->info.rect = RECT{x, y, x + width, y + height};
    // A mere move sends no WM_SIZE.
    if (old.right - old.left != width || old.bottom - old.top != height) {
        deliver(window, WM_SIZE, 0,
                static_cast<LPARAM>((static_cast<unsigned>(height) << 16) |
                                    (static_cast<unsigned>(width) & 0xffff)));
    }
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND window) {
    record("UpdateWindow", {window});
    if (faulted("UpdateWindow")) return FALSE;
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    // Goes straight to the procedure, ahead of messages still queued. The invalid flag is left to
    // the procedure to clear, through BeginPaint, ValidateRect or the default handling.
    if (w->visible && w->info.invalid) deliver(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window) {
    record("IsWindow", {window});
    if (faulted("IsWindow")) return FALSE;
    return findWindow(window) != nullptr ? TRUE : FALSE;
}

HWND WINAPI GetFocus() {
    return state().focus;
}
HWND WINAPI GetForegroundWindow() {
    record("GetForegroundWindow");
    if (faulted("GetForegroundWindow")) return nullptr;
    return state().foreground;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    record("GetWindowRect", {window});
    if (faulted("GetWindowRect")) return FALSE;
    const Window* w = findWindow(window);
    if (w == nullptr || state().failures.getWindowRect) return FALSE;
    *rect = w->info.rect;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    // Not logged, yet it counts for the fault switch, so calls() alone does not tell which call
    // the nth fallible one is.
    if (faulted("GetClientRect")) return FALSE;
    // The client area is the whole window, as no borders or caption are modelled.
    const Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    *rect =
        RECT{0, 0, w->info.rect.right - w->info.rect.left, w->info.rect.bottom - w->info.rect.top};
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    record("InvalidateRect", {window, rect, erase});
    if (faulted("InvalidateRect")) return FALSE;
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    // One flag stands for the whole window; the rectangle is only logged.
    w->info.invalid = true;
    return TRUE;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    record("BeginPaint", {window});
    if (faulted("BeginPaint")) return nullptr;
    Window* w = findWindow(window);
    if (w == nullptr) return nullptr;
    // Ends the repeated WM_PAINT. When the call fails before this line the window stays invalid,
    // so the next message is a paint again.
    w->info.invalid = false;
    *paint = PAINTSTRUCT{};
    paint->hdc = w->dc;
    return w->dc;
}

BOOL WINAPI ValidateRect(HWND window, const RECT*) {
    record("ValidateRect", {window});
    if (faulted("ValidateRect")) return FALSE;
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    w->info.invalid = false;
    return TRUE;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT*) {
    // There is nothing to give back, because BeginPaint does not count its context in dcs; only
    // GetDC does.
    record("EndPaint", {window});
    return TRUE;
}

HDC WINAPI GetDC(HWND window) {
    record("GetDC", {window});
    if (faulted("GetDC")) return nullptr;
    const Window* w = findWindow(window);
    if (w == nullptr) return nullptr;
    ++state().dcs;
    return w->dc;
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
    record("ReleaseDC", {window, dc});
    if (faulted("ReleaseDC")) return 0;
    // A release the switch failed does not get here, so dcsHeld still counts that context as held.
    --state().dcs;
    return 1;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    record("DefWindowProcA", {window, message, wParam});
    // Bit 29 of a key message's lParam is set while Alt is down. Alt+F4 is then followed in
    // stages: a posted WM_SYSCOMMAND, from that WM_CLOSE, and from that the destruction, with the
    // procedure seeing each stage and free to stop it.
    const bool altHeld = (static_cast<std::uintptr_t>(lParam) & (1u << 29)) != 0;
    if (message == WM_SYSKEYDOWN && wParam == VK_F4 && altHeld) {
        state().posted.push_back(MSG{window, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {0, 0}});
    } else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        deliver(window, WM_CLOSE, 0, 0);
    } else if (message == WM_CLOSE) {
        destroyWindow(window);
    } else if (message == WM_PAINT) {
        // Without this a procedure that leaves WM_PAINT to the default would be offered the same
        // paint for ever.
        if (Window* w = findWindow(window)) w->info.invalid = false;
    }
    return state().defWindowProcResult;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
    record("PeekMessageA", {window, first, last, remove});
    // A loop that never ends fails its test instead of hanging it.
    if (++state().peeks > 1000000) throw std::runtime_error("the message loop never ended");
    const std::optional<MSG> next = nextMessage();
    if (!next) return FALSE;
    *msg = *next;
    // Bit 0 is PM_REMOVE. A paint is not removed even then, as only validating the window ends it.
    if ((remove & 1u) != 0) {
        if (!state().posted.empty()) {
            state().posted.pop_front();
        } else if (next->message == WM_QUIT) {
            state().quit = false;
        }
    }
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT first, UINT last) {
    State& s = state();
    record("GetMessageA", {window, first, last});
    // The answer -1 is neither 0 nor a message, and a loop that tests only for non-zero would run
    // on with an unfilled MSG.
    if (faulted("GetMessageA") || s.failures.getMessage) return -1;
    const std::optional<MSG> next = nextMessage();
    // No other thread could post here, so waiting would hang the test. The exception shows where.
    if (!next) throw std::runtime_error("GetMessageA on an empty queue would block for ever");
    *msg = *next;
    if (!s.posted.empty()) {
        s.posted.pop_front();
    } else if (next->message == WM_QUIT) {
        s.quit = false;
    }
    // FALSE for WM_QUIT alone, which is what ends a usual message loop.
    return next->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    // No WM_CHAR is made from key messages; a test that needs one posts it itself.
    record("TranslateMessage", {msg->message});
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    record("DispatchMessageA", {msg->hwnd, msg->message, msg->wParam});
    return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    record("PostQuitMessage", {exitCode});
    // One pending quit, however often it is asked for.
    state().quit = true;
    state().quitCode = exitCode;
}

namespace {
// Both waits: a queued message ends them at once; otherwise the test's hook
// runs, and a finite wait lets the scripted clock run on by its timeout.
DWORD waitForInput(DWORD count, DWORD milliseconds) {
    State& s = state();
    if (++s.waits > 100000) throw std::runtime_error("the message loop never ended");
    // The first `count` results stand for the handles, so the value after them means input. With
    // no handles that is WAIT_OBJECT_0 itself. The handles are not looked at, so none of them ends
    // a wait.
    if (nextMessage()) return WAIT_OBJECT_0 + count;
    if (s.waitHook) s.waitHook(milliseconds);
    // Looked at again because the hook may have posted something, which then ends the wait before
    // the clock moves.
    if (nextMessage()) return WAIT_OBJECT_0 + count;
    if (milliseconds == INFINITE) {
        throw std::runtime_error("an endless wait on an empty queue would block for ever");
    }
    if (s.scriptedClock) s.clockMs += milliseconds;
    return WAIT_TIMEOUT;
}
}  // namespace

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE*, DWORD milliseconds,
                                         DWORD wakeMask, DWORD flags) {
    record("MsgWaitForMultipleObjectsEx", {count, milliseconds, wakeMask, flags});
    if (faulted("MsgWaitForMultipleObjectsEx")) return WAIT_FAILED;
    return waitForInput(count, milliseconds);
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL waitAll, DWORD milliseconds,
                                       DWORD wakeMask) {
    record("MsgWaitForMultipleObjects", {count, waitAll, milliseconds, wakeMask});
    if (faulted("MsgWaitForMultipleObjects")) return WAIT_FAILED;
    return waitForInput(count, milliseconds);
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    record("MessageBoxA", {owner, text, caption, type});
    if (faulted("MessageBoxA")) return 0;
    state().messageBoxes.push_back(MessageBoxRecord{owner, text, caption, type});
    // The box is already recorded, so the hook can find it in messageBoxes(). The answer is 1
    // (IDOK) whatever buttons the type asks for.
    if (state().messageBoxHook) state().messageBoxHook();
    return 1;
}

int WINAPI GetSystemMetrics(int index) {
    record("GetSystemMetrics", {index});
    if (faulted("GetSystemMetrics")) return 0;
    const std::vector<RECT>& monitors = state().monitors;
    const RECT primary = monitors.empty() ? RECT{0, 0, 0, 0} : monitors[0];
    if (index == SM_CXSCREEN) return primary.right - primary.left;
    if (index == SM_CYSCREEN) return primary.bottom - primary.top;
    // Unknown indexes give 0, as these do on Windows 95 and NT 4.0.
    if (!state().user32HasMonitors || monitors.empty()) return 0;
    // Grows to the smallest rectangle around all monitors. With (0, 0, 1024, 768) and (-800, 0, 0,
    // 600) the left edge is -800, the width 1824 and the height 768.
    RECT all = primary;
    for (const RECT& m : monitors) {
        all = RECT{std::min(all.left, m.left), std::min(all.top, m.top),
                   std::max(all.right, m.right), std::max(all.bottom, m.bottom)};
    }
    switch (index) {
        case SM_XVIRTUALSCREEN:
            return all.left;
        case SM_YVIRTUALSCREEN:
            return all.top;
        case SM_CXVIRTUALSCREEN:
            return all.right - all.left;
        case SM_CYVIRTUALSCREEN:
            return all.bottom - all.top;
        case SM_CMONITORS:
            return static_cast<int>(monitors.size());
        default:
            return 0;
    }
}

namespace {
// Names a place in the current list, not a lasting monitor: after setMonitors the same handle
// stands for whatever is now at that index.
HMONITOR monitorHandle(std::size_t index) {
    return fakeHandle<HMONITOR>(0x60000, index);
}
}  // namespace

BOOL WINAPI EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC visit, LPARAM data) {
    record("EnumDisplayMonitors", {dc, clip});
    if (faulted("EnumDisplayMonitors")) return FALSE;
    // A copy: the visit may script another layout.
    const std::vector<RECT> monitors = state().monitors;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // The visitor gets a pointer to this copy, so writing to it changes nothing here.
        // Returning FALSE ends the walk early.
        RECT rect = monitors[i];
        if (!visit(monitorHandle(i), dc, &rect, data)) break;
    }
    return TRUE;
}

BOOL WINAPI GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    record("GetMonitorInfoA", {monitor, info->cbSize});
    if (faulted("GetMonitorInfoA")) return FALSE;
    const std::vector<RECT>& monitors = state().monitors;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (monitorHandle(i) != monitor) continue;
        // The caller has to fill in cbSize before the call, as on Windows; a smaller size is
        // refused before anything is written.
        if (info->cbSize < sizeof(MONITORINFO)) return FALSE;
        info->rcMonitor = monitors[i];
        // Work area and monitor are the same, as there is no taskbar.
        info->rcWork = monitors[i];
        info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
        return TRUE;
    }
    return FALSE;
}

int WINAPI ShowCursor(BOOL show) {
    record("ShowCursor", {show});
    // A counter, not a switch: from 0 one hide gives -1, and two hides need two shows. Windows
    // shows the cursor while the count is 0 or more.
    state().cursorCount += show ? 1 : -1;
    return state().cursorCount;
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
    record("SystemParametersInfoA", {action, uiParam, winIni});
    if (faulted("SystemParametersInfoA")) return FALSE;
    if (action != SPI_SETSCREENSAVERRUNNING) return FALSE;
    // The old flag is written out before the new one replaces it, so the caller can restore it
    // later.
    if (pvParam != nullptr) *static_cast<BOOL*>(pvParam) = state().screenSaverRunning;
    state().screenSaverRunning = uiParam != 0 ? TRUE : FALSE;
    return TRUE;
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    State& s = state();
    record("ChangeDisplaySettingsA", {mode, flags});
    if (faulted("ChangeDisplaySettingsA")) return DISP_CHANGE_FAILED;
    // A null record means going back to the default mode. It succeeds without using up a queued
    // result, so a test queues results for real mode changes only.
    if (mode == nullptr) return DISP_CHANGE_SUCCESSFUL;
    s.changeRequests.push_back(*mode);
    if (s.changeResults.empty()) return DISP_CHANGE_SUCCESSFUL;
    const LONG result = s.changeResults.front();
    s.changeResults.pop_front();
    return result;
}

BOOL WINAPI EnumDisplaySettingsA(LPCSTR device, DWORD index, DEVMODEA* mode) {
    record("EnumDisplaySettingsA", {device, index});
    if (faulted("EnumDisplaySettingsA")) return FALSE;
    // FALSE ends the caller's enumeration. ENUM_CURRENT_SETTINGS, the largest index value, ends
    // here as well.
    if (index >= state().displayModes.size()) return FALSE;
    const DisplayMode& listed = state().displayModes[index];
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode->dmBitsPerPel = listed.bits;
    mode->dmPelsWidth = listed.width;
    mode->dmPelsHeight = listed.height;
    return TRUE;
}

// gdi32

HGDIOBJ WINAPI GetStockObject(int object) {
    record("GetStockObject", {object});
    if (faulted("GetStockObject")) return nullptr;
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x7000 + object));
}

int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    record("ChoosePixelFormat", {dc});
    if (faulted("ChoosePixelFormat")) return 0;
    // Kept before the scripted failure is answered, so a test can check what a failing attempt
    // asked for. A call failed by the switch keeps nothing.
    state().chooseRequest = *descriptor;
    return state().failures.choosePixelFormat ? 0 : 1;
}

int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
    record("DescribePixelFormat", {dc, format, size});
    if (faulted("DescribePixelFormat")) return 0;
    if (descriptor != nullptr && size >= sizeof(PIXELFORMATDESCRIPTOR)) {
        *descriptor = describedFormat();
    }
    // The result is the highest format number, which equals the one format ChoosePixelFormat
    // gives. A null descriptor is therefore a valid way to ask for the count.
    return 1;
}

BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    record("SetPixelFormat", {dc, format});
    if (faulted("SetPixelFormat")) return FALSE;
    state().setRequest = *descriptor;
    return state().failures.setPixelFormat ? FALSE : TRUE;
}

BOOL WINAPI SwapBuffers(HDC dc) {
    record("SwapBuffers", {dc});
    // Asked once and remembered, since each question counts as a call. The hook runs for a failed
    // swap too, so a test can use it to end a loop that never presents.
    const bool failed = faulted("SwapBuffers");
    if (state().swapHook) state().swapHook(!failed);
    return failed ? FALSE : TRUE;
}

// opengl32

HGLRC WINAPI wglCreateContext(HDC dc) {
    State& s = state();
    record("wglCreateContext", {dc});
    if (faulted("wglCreateContext")) return nullptr;
    if (s.failures.createContext) return nullptr;
    // The counter does not go back when a context is deleted, so a deleted handle stays unknown to
    // wglMakeCurrent.
    HGLRC context = fakeHandle<HGLRC>(0x30000, s.contextCount++);
    s.contexts.insert(context);
    return context;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
    State& s = state();
    record("wglMakeCurrent", {dc, context});
    if (faulted("wglMakeCurrent")) return FALSE;
    // A null context makes none current and succeeds even while makeCurrent is scripted to fail,
    // so clean-up can still be tested then.
    if (context != nullptr && (s.failures.makeCurrent || s.contexts.count(context) == 0)) {
        return FALSE;
    }
    s.current = context;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
    State& s = state();
    record("wglDeleteContext", {context});
    if (faulted("wglDeleteContext")) return FALSE;
    if (s.contexts.erase(context) == 0) return FALSE;
    // Deleting the current context leaves none current, so currentContext() does not report a dead
    // handle.
    if (s.current == context) s.current = nullptr;
    return TRUE;
}

// kernel32

DWORD WINAPI GetLastError() {
    return state().lastError;
}

void WINAPI SetLastError(DWORD error) {
    state().lastError = error;
}

HANDLE WINAPI GetCurrentProcess() {
    // The pseudo-handle of the current process.
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

BOOL WINAPI SetPriorityClass(HANDLE process, DWORD priorityClass) {
    record("SetPriorityClass", {process, priorityClass});
    if (faulted("SetPriorityClass")) return FALSE;
    state().priorityClass = priorityClass;
    return TRUE;
}

void WINAPI Sleep(DWORD milliseconds) {
    record("Sleep", {milliseconds});
    State& s = state();
    // No real time passes, even on the real clock. The scripted clock moves first, so the hook
    // already sees the later time.
    if (s.scriptedClock) s.clockMs += milliseconds;
    if (s.sleepHook) s.sleepHook(milliseconds);
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
    record("GetVersionExA", {info->dwOSVersionInfoSize});
    if (faulted("GetVersionExA")) return FALSE;
    state().versionSizeSeen = info->dwOSVersionInfoSize;
    // The size must match exactly, so the longer OSVERSIONINFOEXA is refused. The size seen was
    // stored before this, so a test can check a refused one as well.
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
    const bool nt = state().platformId == VER_PLATFORM_WIN32_NT;
    // Without a scripted version the platform decides: 5.1 for NT, 4.10 otherwise. The build
    // number follows the platform alone.
    info->dwMajorVersion = state().majorVersion != 0 ? state().majorVersion : nt ? 5 : 4;
    info->dwMinorVersion = state().majorVersion != 0 ? state().minorVersion : nt ? 1 : 10;
    info->dwBuildNumber = nt ? 2600 : 2222;
    info->dwPlatformId = state().platformId;
    info->szCSDVersion[0] = '\0';
    return TRUE;
}

namespace {
HANDLE threadHandle(std::size_t index) {
    return fakeHandle<HANDLE>(0x80000, index);
}
}  // namespace

HANDLE WINAPI CreateThread(LPVOID, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                           DWORD flags, LPDWORD threadId) {
    record("CreateThread", {stackSize, flags});
    if (faulted("CreateThread")) return nullptr;
    // Only put on the list. The id given out is its place counted from 1, while the handle is
    // built from the index counted from 0.
    state().threads.push_back(State::Thread{start, parameter, false});
    if (threadId != nullptr) *threadId = static_cast<DWORD>(state().threads.size());
    return threadHandle(state().threads.size() - 1);
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    record("WaitForSingleObject", {handle, milliseconds});
    if (faulted("WaitForSingleObject")) return WAIT_FAILED;
    for (std::size_t i = 0; i < state().threads.size(); ++i) {
        State::Thread& t = state().threads[i];
        if (threadHandle(i) != handle) continue;
        if (!t.ran) {
            // Set before the start for the same reason as in runThreads. The reference must not be
            // used after the start, because a thread that creates another can move the vector's
            // contents.
            t.ran = true;
            t.start(t.parameter);
        }
        // The thread has run to its end inside this call, so the timeout plays no part and
        // WAIT_TIMEOUT does not occur.
        return WAIT_OBJECT_0;
    }
    return WAIT_FAILED;
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    record("CloseHandle", {handle});
    // Closing a thread's handle does not drop the thread: it stays listed and runThreads still
    // runs it, as on Windows.
    if (faulted("CloseHandle")) return FALSE;
    return TRUE;
}

BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode) {
    record("TerminateProcess", {process, exitCode});
    if (faulted("TerminateProcess")) return FALSE;
    state().terminated = exitCode;
    return TRUE;
}

void WINAPI ExitProcess(UINT exitCode) {
    record("ExitProcess", {exitCode});
    // Returns to the caller, which ExitProcess on Windows does not do, so the code after it runs
    // on in a test unless a stallIn hook throws.
    state().terminated = exitCode;
}

// The old form: it cannot fail. The top bit is set on the Windows 95 line.
DWORD WINAPI GetVersion() {
    record("GetVersion");
    // The low byte is the major version and the next one the minor: 0x0105 is 5.1 and 0x0a04 is
    // 4.10.
    return state().platformId == VER_PLATFORM_WIN32_NT ? 0x0a280105u : 0xc0000a04u;
}

UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
    record("GetSystemDirectoryA", {size});
    if (faulted("GetSystemDirectoryA")) return 0;
    const std::string& directory = state().systemDirectory;
    if (state().failures.systemDirectory) return 0;
    // Too small a buffer gets the size needed with the terminating zero, success the length
    // without it. For the 17 characters of the start value a buffer of 17 gives 18 and stays
    // untouched; one of 18 is filled and gives 17.
    if (directory.size() + 1 > size) return static_cast<UINT>(directory.size() + 1);
    std::memcpy(buffer, directory.c_str(), directory.size() + 1);
    return static_cast<UINT>(directory.size());
}

HMODULE WINAPI LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
    record("LoadLibraryExA", {fileName, file, flags});
    if (faulted("LoadLibraryExA")) return nullptr;
    std::vector<Module>& modules = state().modules;
    const std::string inSystem = state().systemDirectory + "\\";
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const Module& m = modules[i];
        if (m.fileName.empty()) continue;
        // A system DLL answers only to its full path in the scripted system folder, and a provided
        // module only to the very name it was given. The comparison is exact, including upper and
        // lower case.
        if ((m.systemDll ? inSystem + m.fileName : m.fileName) == fileName) {
            ++modules[i].loads;
            return fakeHandle<HMODULE>(0x40000, i);
        }
    }
    return nullptr;
}

namespace {
// Finds the entry by making each index's handle again. The pointer is good only until
// provideModule adds a module.
Module* findModule(HMODULE module) {
    std::vector<Module>& modules = state().modules;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (fakeHandle<HMODULE>(0x40000, i) == module) return &modules[i];
    }
    return nullptr;
}
}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    record("GetModuleHandleA", {moduleName});
    if (faulted("GetModuleHandleA")) return nullptr;
    // Looks up without loading: no count goes up, and the handle is not one FreeLibrary accepts.
    return std::string(moduleName) == "user32.dll" ? user32Handle() : nullptr;
}

namespace {

// Vista's power-setting notifications, which only offerPowerSettings provides.
HANDLE WINAPI RegisterPowerSettingNotification(HANDLE recipient, const GUID* setting, DWORD flags) {
    // The text takes 38 characters and a terminating zero, so 40 is enough.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(setting->Data1), setting->Data2, setting->Data3,
                  setting->Data4[0], setting->Data4[1], setting->Data4[2], setting->Data4[3],
                  setting->Data4[4], setting->Data4[5], setting->Data4[6], setting->Data4[7]);
    // Wrapped in std::string on purpose: a plain char array would choose Arg's pointer template
    // and log its address instead of the text.
    record("RegisterPowerSettingNotification", {recipient, std::string(text), flags});
    if (faulted("RegisterPowerSettingNotification")) return nullptr;
    HANDLE made = fakeHandle<HANDLE>(0x90000, state().powerSettingCount++);
    state().powerSettings.insert(made);
    return made;
}

BOOL WINAPI UnregisterPowerSettingNotification(HANDLE registration) {
    record("UnregisterPowerSettingNotification", {registration});
    if (faulted("UnregisterPowerSettingNotification")) return FALSE;
    return state().powerSettings.erase(registration) != 0 ? TRUE : FALSE;
}

}  // namespace

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    record("GetProcAddress", {module, name});
    if (faulted("GetProcAddress")) return nullptr;
    // Handled first, as user32 has no entry among the modules. A routine the scripted system lacks
    // gives null, which is how the code finds out that it must do without.
    if (module == user32Handle()) {
        const std::string routine = name;
        if (routine == "MsgWaitForMultipleObjectsEx" && state().user32HasWaitEx) {
            // Qualified because the local string `routine` hides the function of that name.
            return win32script::routine(&MsgWaitForMultipleObjectsEx);
        }
        if (routine == "EnumDisplayMonitors" && state().user32HasMonitors) {
            return win32script::routine(&EnumDisplayMonitors);
        }
        if (routine == "GetMonitorInfoA" && state().user32HasMonitors) {
            return win32script::routine(&GetMonitorInfoA);
        }
        if (routine == "RegisterPowerSettingNotification" && state().user32HasPowerSettings) {
            return win32script::routine(&RegisterPowerSettingNotification);
        }
        if (routine == "UnregisterPowerSettingNotification" && state().user32HasPowerSettings) {
            return win32script::routine(&UnregisterPowerSettingNotification);
        }
        return nullptr;
    }
    Module* m = findModule(module);
    // A handle whose loads have all been freed finds nothing, which shows code that keeps using a
    // DLL after freeing it.
    if (m == nullptr || m->loads == 0) return nullptr;
    auto it = m->routines.find(name);
    if (m->anyRoutine) return it == m->routines.end() ? routine(&lookedUpOnly) : nullptr;
    return it == m->routines.end() ? nullptr : it->second;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    record("FreeLibrary", {module});
    if (faulted("FreeLibrary")) return FALSE;
    Module* m = findModule(module);
    if (m == nullptr || m->loads == 0) return FALSE;
    // The entry and its index stay, so a later load gives the same handle again.
    --m->loads;
    return TRUE;
}

// advapi32

namespace {
HKEY desktopKey() {
    // Each open gives this same handle; openKeys only counts opens against closes.
    return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x50010));
}
}  // namespace

LONG WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    record("RegOpenKeyA", {key, subKey});
    if (faulted("RegOpenKeyA")) return ERROR_ACCESS_DENIED;
    if (!state().registry.keyExists || key != HKEY_CURRENT_USER ||
        std::strcmp(subKey, "Control Panel\\Desktop") != 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    ++state().openKeys;
    *result = desktopKey();
    return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                             LPBYTE data, LPDWORD dataSize) {
    // The size is logged as the caller passed it, before it is overwritten below.
    record("RegQueryValueExA", {key, valueName, reserved, type, dataSize ? *dataSize : 0u});
    if (faulted("RegQueryValueExA")) return ERROR_ACCESS_DENIED;
    const std::optional<DWORD>& value = state().registry.usePassword;
    if (key != desktopKey()) return 6;  // ERROR_INVALID_HANDLE
    if (std::strcmp(valueName, "ScreenSaveUsePassword") != 0 || !value) {
        return ERROR_FILE_NOT_FOUND;
    }
    const Registry& r = state().registry;
    std::string bytes(sizeof(DWORD), '\0');
    if (r.type == REG_DWORD) {
        std::memcpy(&bytes[0], &*value, sizeof(DWORD));
    } else {
        bytes = r.stored;
    }
    if (type != nullptr) *type = r.type;
    // The size goes both ways: the room is read first, then replaced by the size needed. A
    // REG_DWORD asked for with room for 2 bytes gives ERROR_MORE_DATA and a size of 4, and the
    // data stays untouched.
    const DWORD room = dataSize != nullptr ? *dataSize : 0;
    if (dataSize != nullptr) *dataSize = static_cast<DWORD>(bytes.size());
    // Without a data buffer the call only asks for type and size, and succeeds.
    if (data != nullptr) {
        if (dataSize == nullptr || room < bytes.size()) return ERROR_MORE_DATA;
        std::memcpy(data, bytes.data(), bytes.size());
    }
    return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
    record("RegCloseKey", {key});
    if (faulted("RegCloseKey")) return ERROR_INVALID_HANDLE;
    if (key != desktopKey()) return 6;
    // A close that failed does not get here, so openKeys still reports the key as open.
    --state().openKeys;
    return ERROR_SUCCESS;
}
