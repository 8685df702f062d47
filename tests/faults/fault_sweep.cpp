// The fault sweep: the fallible calls the Windows host and the scene make in
// scripted runs from start to exit, failed as they fail on a real system
// (fault_modes.h), one process per fault point (the switch is armed from
// ORBIVANE_FAULT before static construction):
// - once: each call of a function whose failure passes, failed alone;
// - lasting: a function that answers the same when asked again, failed from
//   one of its calls on, for each place and step it is first called from;
// then a sample of pairs of faults in each mode. Each run is judged against
// the fault-free run of its scenario, frame by frame: after a lasting fault
// a fallback may draw a different picture, so long as it is a whole one.
//
//   fault_sweep            runs the sweep, prints the figures, fails on any
//                          unsound point or pair, or when fewer points are reached
//   fault_sweep --run NAME runs one scenario in this process and prints what
//                          it saw (the sweep's children)
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "app/display_power.h"
#include "app/host_state.h"
#include "app/startup.h"
#include "app/startup_watch.h"
#include "cloud/glow_plan.h"
#include "recording_gl.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "render/scene_time.h"
#include "render/screen_layout.h"
#include "win32_script.h"
// After windows.h, whose types it needs.
#include "mmsystem.h"

// The calendar time the random source is seeded from: fixed, so every run of
// a scenario draws the same discs and frames compare whole.
extern "C" time_t time(time_t* out) {
    const time_t fixed = 1700000000;
    if (out != nullptr) *out = fixed;
    return fixed;
}

namespace {

// Fewer points than this in a mode means a scenario no longer reaches what it
// did (2740 when the sweep was first written, the first sweep of the host
// having found 1547; 2458 once the sprites took their view as data, without
// the six reads of GL a frame that were fallible calls of their own; 3436
// with the scenarios of negative origins and of a stuck driver; then split
// by the way each call fails, with scenarios of the display's power, a paint
// under the password dialog and a portrait monitor; 4394 once points with the
// desk whose glows are drawn at the look's resolution).
constexpr std::size_t leastOncePoints = 4300;
constexpr std::size_t leastLastingPoints = 500;
// Pairs of faults tried in each mode, from a fixed seed.
constexpr std::size_t pairsToTry = 300;
constexpr std::uint32_t pairSeed = 22;
// A point's run takes a fraction of a second; past this it counts as hung.
constexpr int pointLimitSeconds = 5;

// ---------------------------------------------------------------------------
// The scenarios

enum EventKind {
    keyPress,
    click,
    altF4,
    reactivate,
    displayChange,
    closeSettings,
    displayOffEvent,
    displayOnEvent
};

struct Event {
    unsigned atMs;  // on the scripted clock, from the start
    EventKind kind;
    WPARAM key;
};

enum Password { noPassword, wrongThenRight };

struct Scenario {
    const char* name;
    // "%box%" stands for the settings' preview box, "%dialog%" for the dialog.
    const char* commandLine;
    DWORD platform;
    std::vector<RECT> monitors;
    // The monitors after the display change, if the scenario has one.
    std::vector<RECT> changedMonitors;
    Password password;
    std::vector<Event> events;
    // A call of the driver that never returns, or null.
    const char* stallsIn = nullptr;
    // The system tells of the display's power (Windows 8's setting).
    bool tellsPower = false;
    // The password dialog uncovers the saver, which gets a paint meanwhile.
    bool paintInDialog = false;
};

constexpr unsigned startMs = 100000;
constexpr unsigned slackMs = 2000;

const RECT primary{0, 0, 1024, 768};

const Scenario scenarios[] = {
    {"saver-95",
     "/s",
     VER_PLATFORM_WIN32_WINDOWS,
     {primary},
     {},
     noPassword,
     {{60, reactivate, 0}, {120, keyPress, VK_LEFT}, {180, keyPress, 'A'}}},
    // The setting stored as text, as the registry's reference gives it.
    {"saver-95-password",
     "/s",
     VER_PLATFORM_WIN32_WINDOWS,
     {primary},
     {},
     wrongThenRight,
     {{60, keyPress, 'A'}, {120, keyPress, 'B'}}},
    {"saver-nt-monitors",
     "/s",
     VER_PLATFORM_WIN32_NT,
     {primary, RECT{1024, 0, 1824, 600}},
     {primary, RECT{1024, 0, 2304, 1024}},
     noPassword,
     {{60, keyPress, 'A'},
      {100, click, 0},
      {140, reactivate, 0},
      {180, displayChange, 0},
      {240, altF4, 0}}},
    // Origins below 0, which a failed origin read (0) would pass for: a
    // monitor above and left of the primary at the start, one left of it
    // after the change.
    {"saver-nt-left",
     "/s",
     VER_PLATFORM_WIN32_NT,
     {primary, RECT{-800, -200, 0, 400}},
     {primary, RECT{-800, 0, 0, 768}},
     noPassword,
     {{60, displayChange, 0}, {120, altF4, 0}}},
    // Monitors wide enough to draw their glows at the look's resolution, one
    // larger than the other; then the smaller alone.
    {"saver-nt-wide",
     "/s",
     VER_PLATFORM_WIN32_NT,
     {RECT{0, 0, 1920, 1080}, RECT{1920, -360, 4480, 1080}},
     {RECT{0, 0, 1920, 1080}},
     noPassword,
     {{20, displayChange, 0}, {40, altF4, 0}}},
    {"preview",
     "/p %box%",
     VER_PLATFORM_WIN32_WINDOWS,
     {primary},
     {},
     noPassword,
     {{60, keyPress, 'A'}, {120, closeSettings, 0}}},
    {"configure", "/c", VER_PLATFORM_WIN32_WINDOWS, {primary}, {}, noPassword, {}},
    {"change-password", "/a %dialog%", VER_PLATFORM_WIN32_WINDOWS, {primary}, {}, noPassword, {}},
    // The display off, a monitor removed meanwhile, and on again.
    {"saver-nt-power",
     "/s",
     VER_PLATFORM_WIN32_NT,
     {primary, RECT{1024, 0, 1824, 600}},
     {primary},
     noPassword,
     {{60, displayOffEvent, 0}, {120, displayChange, 0}, {180, displayOnEvent, 0}, {240, altF4, 0}},
     nullptr,
     true},
    // A paint while the password dialog is up; the setting stored as a number.
    {"saver-95-dialog-paint",
     "/s",
     VER_PLATFORM_WIN32_WINDOWS,
     {primary},
     {},
     wrongThenRight,
     {{60, keyPress, 'A'}, {120, keyPress, 'B'}},
     nullptr,
     false,
     true},
    // A portrait monitor beside ones of negative origins; the left one goes.
    {"saver-nt-portrait",
     "/s",
     VER_PLATFORM_WIN32_NT,
     {primary, RECT{-800, -200, 0, 400}, RECT{1024, -300, 1624, 724}},
     {primary, RECT{1024, -300, 1624, 724}},
     noPassword,
     {{60, displayChange, 0}, {120, altF4, 0}}},
    // A driver that never gives a context: the start-up watch ends the saver.
    {"saver-95-stuck",
     "/s",
     VER_PLATFORM_WIN32_WINDOWS,
     {primary},
     {},
     noPassword,
     {},
     "wglCreateContext"},
};

const Scenario* findScenario(const std::string& name) {
    for (const Scenario& s : scenarios) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

// The exit code of a run a failure ended, by the function that failed (and
// the function that called it, where it matters), the first row that fits:
// 0 when the message queue cannot be read or no window could be had for
// drawing, 1 when the window's creation step failed (its quit message ends
// the loop as any end does). Any other run ends as the fault-free one does.
const struct {
    const char* function;
    const char* caller;
    int exitCode;
} endingExitCodes[] = {{"GetMessageA", nullptr, 0},
                       {"RegisterClassA", nullptr, 0},
                       {"CreateWindowExA", nullptr, 0},
                       // Neither of the preview parent's rectangles.
                       {"GetClientRect", "startPreview", 0},
                       {"GetDC", nullptr, 1},
                       {"ChoosePixelFormat", nullptr, 1},
                       {"SetPixelFormat", nullptr, 1},
                       {"wglCreateContext", nullptr, 1},
                       {"wglMakeCurrent", nullptr, 1}};

// A lasting fault that ends the run must say why, but for these, each with why.
const struct {
    const char* function;
    const char* reason;
} quietEnds[] = {
    {"RegisterClassA", "documented to end with 0 and no word"},
    {"GetMessageA", "a message box would need the queue that cannot be read"},
    {"IsWindow", "the window the password dialog would belong to is gone"},
    {"ValidateRect", "a window that can be neither painted nor validated is gone"},
};

// The points allowed to close the saver without the password, by function
// and the function that calls it, each with why.
const struct {
    const char* function;
    const char* caller;
    const char* reason;
} failOpenAllowed[] = {
    {"RegOpenKeyA", "loadVerifyRoutine",
     "no desktop settings to say a password is used: the 95 line's password is the saver's "
     "own, and a saver nobody can close would lock the user out of the desk"},
    {"RegQueryValueExA", "readUsePassword", "the setting cannot be read: as above"},
    {"GetSystemDirectoryA", "loadSystemLibrary",
     "PASSWORD.CPL cannot be named: nothing could check the password"},
    {"LoadLibraryExA", "loadSystemLibrary", "PASSWORD.CPL cannot be loaded: as above"},
    {"GetProcAddress", "routineIn", "VerifyScreenSavePwd is not in PASSWORD.CPL: as above"},
    {"IsWindow", "verifySaverPassword",
     "the window the dialog would belong to is gone: nobody is left to ask"},
    {"GetMessageA", "int runMainLoopWith<FrameTimer>",
     "the queue cannot be read: no key could reach the password dialog, and a saver nobody "
     "can close would lock the user out"},
    {"SystemParametersInfoA", "setSaverRunning",
     "the system will not hold its keys off the desk: the password is still asked for, but "
     "Ctrl+Alt+Del reaches the desk"},
    {"CreateThread", "startStartupWatch",
     "no thread to watch the start: a driver that never returns leaves nothing to end it"},
};

// Missing message boxes a failed call excuses: its own box, or the thread
// that would have shown it and the wait that gave it time.
const char* const excusesAMissingBox[] = {"MessageBoxA", "CreateThread", "WaitForSingleObject"};

// ---------------------------------------------------------------------------
// One run, in this process

const RECT dialogRect{200, 150, 600, 550};
const RECT boxRect{240, 180, 392, 292};

struct Frame {
    unsigned atMs;
    std::uint64_t content;
    std::string fault;  // "" for a frame whose picture is where it belongs
    // Not where the desk would have it, but a whole picture over the window
    // the host made: what a fallback may draw.
    bool whole = false;
};

struct StepSeen {
    std::vector<Frame> frames;
    int verifies = 0;
    int changes = 0;
    std::vector<std::string> boxes;
};

struct Run {
    const Scenario* scenario = nullptr;
    std::vector<RECT> monitors;
    HWND dialog = nullptr;
    HWND box = nullptr;
    std::size_t next = 0;  // the next event
    int faultStep = -1;
    // The step of the last fault, and how many calls have failed.
    int lastFaultStep = -1;
    std::size_t failuresSeen = 0;
    std::vector<StepSeen> steps;
    std::size_t boxesSeen = 0;
    int verifies = 0;
    // The screen-saver-running flag: seen set on a guarded frame, and
    // cleared again while the saver still ran.
    bool flagHeld = false;
    bool flagDropped = false;
    // The fallible calls of each stand-in made before each event fired.
    std::vector<std::pair<std::size_t, std::size_t>> callsAtEvents;
    // Views drawn with their glows reduced, in all.
    int reducedViews = 0;
};

Run run;

// TerminateProcess was called: the process ends here.
struct Terminated {};

int step() {
    return static_cast<int>(run.next);
}

unsigned nowMs() {
    return static_cast<unsigned>(timeGetTime() - startMs);
}

// Takes the boxes shown and the fault's step into the step that is ending.
void closeStep() {
    const auto& boxes = win32script::messageBoxes();
    for (; run.boxesSeen < boxes.size(); ++run.boxesSeen) {
        run.steps[step()].boxes.push_back(boxes[run.boxesSeen].text + "|" +
                                          boxes[run.boxesSeen].caption);
    }
    const std::size_t failures =
        win32script::faults().failedCalls().size() + glrec::faults().failedCalls().size();
    if (failures > run.failuresSeen) {
        run.failuresSeen = failures;
        if (run.faultStep < 0) run.faultStep = step();
        run.lastFaultStep = step();
    }
}

BOOL WINAPI verifyScreenSavePwd(HWND window) {
    ++run.steps[step()].verifies;
    // The system's dialog takes the activation while it is open.
    win32script::send(window, WM_ACTIVATEAPP, 0);
    if (run.scenario->paintInDialog) win32script::send(window, WM_PAINT);
    win32script::send(window, WM_ACTIVATEAPP, 1);
    return ++run.verifies >= 2 ? TRUE : FALSE;
}

DWORD WINAPI pwdChangePasswordA(LPCSTR, HWND, DWORD, DWORD) {
    ++run.steps[step()].changes;
    return 0;
}

// POWERBROADCAST_SETTING of the console display's state, off or on.
struct DisplayState {
    GUID setting;
    DWORD length;
    DWORD value;
};
const GUID consoleDisplay = {
    0x6FE69556, 0x704A, 0x47A0, {0x8F, 0x24, 0xC2, 0x8D, 0x93, 0x6F, 0xDA, 0x47}};
const DisplayState displayOffState{consoleDisplay, sizeof(DWORD), 0};
const DisplayState displayOnState{consoleDisplay, sizeof(DWORD), 1};
constexpr WPARAM powerSettingChange = 0x8013;

void fire(const Event& e) {
    switch (e.kind) {
        case displayOffEvent:
        case displayOnEvent:
            win32script::post(mainWindow, powerBroadcastMessage, powerSettingChange,
                              reinterpret_cast<LPARAM>(
                                  e.kind == displayOffEvent ? &displayOffState : &displayOnState));
            break;
        case keyPress:
            win32script::post(mainWindow, WM_KEYDOWN, e.key);
            win32script::post(mainWindow, WM_KEYUP, e.key);
            break;
        case click:
            win32script::post(mainWindow, WM_LBUTTONDOWN);
            break;
        case altF4:
            win32script::post(mainWindow, WM_SYSKEYDOWN, VK_MENU, LPARAM(1) << 29);
            win32script::post(mainWindow, WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29);
            break;
        case reactivate:
            win32script::post(mainWindow, WM_ACTIVATEAPP, 0);
            win32script::post(mainWindow, WM_ACTIVATEAPP, 1);
            break;
        case displayChange:
            run.monitors = run.scenario->changedMonitors;
            win32script::setMonitors(run.monitors);
            win32script::post(mainWindow, WM_DISPLAYCHANGE);
            break;
        case closeSettings:
            win32script::destroyForeignWindow(run.dialog);
            break;
    }
}

// Fires the events that are due; a run that outlives its script hangs.
void onTime() {
    const std::vector<Event>& events = run.scenario->events;
    while (run.next < events.size() && nowMs() >= events[run.next].atMs) {
        closeStep();
        run.callsAtEvents.push_back({win32script::faults().calls(), glrec::faults().calls()});
        fire(events[run.next]);
        ++run.next;
    }
    const unsigned last = events.empty() ? 0 : events.back().atMs;
    const unsigned watch = run.scenario->stallsIn != nullptr ? startupLimitMs : 0;
    if (nowMs() > last + slackMs + watch) throw std::runtime_error("never ended");
}

// The driver does not return: the start-up watch's thread runs meanwhile,
// and must end the process.
void stalled() {
    win32script::runThreads();
    if (win32script::terminatedWith()) throw Terminated{};
    throw std::runtime_error("stuck in the driver, and the watch did not end the process");
}

// ----- the frame check

bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-4 * (1.0 + std::fabs(b));
}

bool sameMatrix(const glrec::Matrix& a, const glrec::Matrix& b) {
    for (int i = 0; i < 16; ++i) {
        if (!near(a.m[i], b.m[i])) return false;
    }
    return true;
}

struct View {
    int x, y, width, height;
};

// Where the picture belongs: the window's rectangle and each view in GL's
// window coordinates, from the desk the scenario set up (never from what
// the host made of it).
RECT expectedWindow(std::vector<View>& views) {
    if (run.scenario->commandLine[1] == 'p') {
        const int w = boxRect.right - boxRect.left, h = boxRect.bottom - boxRect.top;
        views.assign(1, View{0, 0, w, h});
        return RECT{0, 0, w, h};
    }
    if (run.monitors.size() == 1) {
        const RECT& m = run.monitors[0];
        views.assign(1, View{0, 0, int(m.right - m.left), int(m.bottom - m.top)});
        return m;
    }
    RECT all = run.monitors[0];
    for (const RECT& m : run.monitors) {
        all = RECT{std::min(all.left, m.left), std::min(all.top, m.top),
                   std::max(all.right, m.right), std::max(all.bottom, m.bottom)};
    }
    views.clear();
    for (const RECT& m : run.monitors) {
        const int h = m.bottom - m.top;
        views.push_back(View{int(m.left - all.left),
                             int(all.bottom - all.top) - int(m.top - all.top) - h,
                             int(m.right - m.left), h});
    }
    return all;
}

bool rectIs(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool boxIs(const GLint box[4], const View& v, int width, int height) {
    return box[0] == v.x && box[1] == v.y && box[2] == width && box[3] == height;
}

// Whenever the saver runs with a password on the 95 line, the system must
// hold its keys off the desk (the screen-saver-running flag).
bool keysGuarded() {
    return runMode == saver && !isWindowsNT && usePassword;
}

// Why a draw of the sprites (or of the stretch, `device` aside) is not as the
// view wants it, or "": blended as the scene blends, from a texture with an
// image, GL's fog off, the modelview the identity and the projection the
// identity or `device`, the arrays on and every corner finite, and on a desk
// inside the view's scissor.
std::string spriteFault(const glrec::Draw& d, const View& v, bool desk, const glrec::Matrix* device,
                        bool blended = true) {
    const glrec::DrawState& st = d.state;
    if (blended && (!st.blend || st.blendSource != GL_SRC_ALPHA ||
                    st.blendDestination != GL_ONE_MINUS_SRC_ALPHA)) {
        return "blending";
    }
    if (!blended && st.blend) return "the stretch blended";
    if (!d.textured || !st.textureImage) return "texture";
    if (st.fog) return "fogged twice";
    if (!sameMatrix(st.modelview, glrec::identity()) ||
        !sameMatrix(st.projection, device != nullptr ? *device : glrec::identity())) {
        return "matrices while drawing";
    }
    if (!st.arrays || d.vertices.empty()) return "arrays";
    for (const glrec::DrawnVertex& vertex : d.vertices) {
        for (double x : vertex.position) {
            if (!std::isfinite(x)) return "vertex";
        }
    }
    if (st.scissor != desk || (desk && !boxIs(st.scissorBox, v, v.width, v.height))) {
        return "scissor";
    }
    return "";
}

// A view whose glows are reduced, from draw `at`: the glows into the region
// at the view's corner (the recording GL's textures are at most 1024
// across), the region copied into the texture the stretch then draws from
// and cleared, the stretch unblended over the view, the cores over it.
std::string reducedViewFault(const std::vector<glrec::Draw>& draws, std::size_t at, const View& v,
                             bool desk) {
    const GlowPlan plan = planGlows(v.width, v.height, 1024);
    const GLint* port = draws[at].state.viewport;
    if (plan.divisor == 0 || port[0] != v.x || port[1] != v.y || port[2] != plan.regionWidth ||
        port[3] != plan.regionHeight) {
        return "viewport";
    }
    if (at + 2 >= draws.size()) return "a reduced view drawn in part";
    const glrec::Draw& glows = draws[at];
    const glrec::Draw& stretch = draws[at + 1];
    const glrec::Draw& cores = draws[at + 2];
    glrec::Matrix device = glrec::identity();
    const double reducedWidth = double(v.width) / plan.divisor;
    const double reducedHeight = double(v.height) / plan.divisor;
    device.m[0] = reducedWidth / plan.regionWidth;
    device.m[5] = reducedHeight / plan.regionHeight;
    device.m[12] = (2.0 * glowMargin + reducedWidth) / plan.regionWidth - 1.0;
    device.m[13] = (2.0 * glowMargin + reducedHeight) / plan.regionHeight - 1.0;
    std::string fault = spriteFault(glows, v, desk, &device);
    if (!fault.empty()) return "the reduced glows: " + fault;
    const glrec::Copy* copy = nullptr;
    for (const glrec::Copy& c : glrec::copies()) {
        if (c.at < glows.at || c.at > stretch.at) continue;
        if (copy != nullptr) return "copied twice";
        copy = &c;
    }
    if (copy == nullptr) return "not copied";
    if (copy->level != 0 || copy->offset[0] != 0 || copy->offset[1] != 0 || copy->from[0] != v.x ||
        copy->from[1] != v.y || copy->size[0] != plan.regionWidth ||
        copy->size[1] != plan.regionHeight || copy->texture != stretch.texture) {
        return "copied wrong";
    }
    bool cleared = false;
    for (const glrec::Clear& c : glrec::clears()) {
        cleared = cleared ||
                  (c.at > copy->at && c.at < stretch.at && (c.mask & GL_COLOR_BUFFER_BIT) != 0 &&
                   c.scissor && boxIs(c.scissorBox, v, plan.regionWidth, plan.regionHeight));
    }
    if (!cleared) return "the region not cleared";
    for (const glrec::Draw* d : {&stretch, &cores}) {
        const GLint* p = d->state.viewport;
        if (p[0] != v.x || p[1] != v.y || p[2] != v.width || p[3] != v.height) return "viewport";
    }
    fault = spriteFault(stretch, v, desk, nullptr, false);
    if (!fault.empty()) return "the stretch: " + fault;
    fault = spriteFault(cores, v, desk, nullptr);
    if (!fault.empty()) return "the cores: " + fault;
    return "";
}

// Why the frame just presented is not the picture the desk should show, or
// "". With `anyPlace`, the window may lie anywhere and its views be any that
// lie inside it: whether the frame is a whole picture in the window the host has.
std::string frameFault(bool presented, bool anyPlace) {
    if (!presented) return "not presented";
    if (mainWindow == nullptr || !win32script::windowInfo(mainWindow).alive) return "no window";
    std::vector<View> views;
    const RECT want = expectedWindow(views);
    const RECT has = win32script::windowInfo(mainWindow).rect;
    if (!anyPlace && !rectIs(has, want)) return "window misplaced";
    if (glContext == nullptr || win32script::currentContext() != glContext ||
        win32script::liveContexts().count(glContext) == 0) {
        return "no current context";
    }
    if (keysGuarded() && !win32script::screenSaverRunning()) {
        return "screen-saver-running flag clear";
    }
    const auto& clears = glrec::clears();
    if (clears.empty()) return "not cleared";
    const glrec::Clear& c = clears.front();
    if ((c.mask & GL_COLOR_BUFFER_BIT) == 0 || c.scissor || c.colour[0] != 0 || c.colour[1] != 0 ||
        c.colour[2] != 0) {
        return "cleared wrong";
    }
    // The camera works the view out itself and hands it to the sprites: what a
    // failed call can spoil is GL's part, where the quads land, how they blend
    // and where they are clipped. A view is drawn directly (one draw) or with
    // its glows reduced (three); with `anyPlace` each view is the viewport of
    // its last draw, and the host's choice of scissor is held to in all.
    const auto& draws = glrec::draws();
    const bool desk = anyPlace ? !draws.empty() && draws[0].state.scissor : views.size() > 1;
    std::size_t at = 0;
    std::size_t drawn = 0;
    while (anyPlace ? at < draws.size() : drawn < views.size()) {
        if (at >= draws.size()) return "views drawn: " + std::to_string(drawn);
        View v{};
        if (anyPlace) {
            const bool reduced = at + 1 < draws.size() && !draws[at + 1].state.blend;
            const GLint* p = draws[reduced ? at + 1 : at].state.viewport;
            if (p[2] <= 0 || p[3] <= 0 || p[0] < 0 || p[1] < 0 ||
                p[0] + p[2] > has.right - has.left || p[1] + p[3] > has.bottom - has.top) {
                return "a view outside the window";
            }
            v = View{p[0], p[1], p[2], p[3]};
        } else {
            v = views[drawn];
        }
        ++drawn;
        const GLint* port = draws[at].state.viewport;
        if (port[0] == v.x && port[1] == v.y && port[2] == v.width && port[3] == v.height) {
            const std::string fault = spriteFault(draws[at], v, desk, nullptr);
            if (!fault.empty()) return fault;
            ++at;
            continue;
        }
        const std::string fault = reducedViewFault(draws, at, v, desk);
        if (!fault.empty()) return fault;
        at += 3;
        if (!anyPlace) ++run.reducedViews;
    }
    if (drawn == 0) return "views drawn: 0";
    if (at != draws.size()) return "views drawn: " + std::to_string(draws.size());
    return "";
}

// FNV-1a over 64-bit words.
struct Hash {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::uint64_t word) { value = (value ^ word) * 1099511628211ull; }
    void add(double x) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        add(bits);
    }
    void add(const std::vector<unsigned char>& bytes) {
        add(static_cast<std::uint64_t>(bytes.size()));
        for (unsigned char b : bytes) add(static_cast<std::uint64_t>(b));
    }
};

// What the frame shows: each draw's vertices (count, positions, colours,
// texture coordinates), the content of the texture bound to it, whether it
// blends and where it is clipped; each copy into a texture and each clear.
std::uint64_t frameContent() {
    Hash h;
    for (const glrec::Draw& d : glrec::draws()) {
        h.add(static_cast<std::uint64_t>(d.mode));
        h.add(static_cast<std::uint64_t>(d.vertices.size()));
        for (const glrec::DrawnVertex& v : d.vertices) {
            for (double x : v.position) h.add(x);
            for (double x : v.texCoord) h.add(x);
            for (double x : v.colour) h.add(x);
        }
        h.add(static_cast<std::uint64_t>(d.state.blend));
        h.add(static_cast<std::uint64_t>(d.state.scissor));
        for (GLint x : d.state.scissorBox)
            h.add(static_cast<std::uint64_t>(d.state.scissor ? x : 0));
        const glrec::Image* image = glrec::image(d.texture);
        if (image == nullptr) {
            h.add(std::uint64_t(0));
            continue;
        }
        h.add(static_cast<std::uint64_t>(image->width));
        h.add(static_cast<std::uint64_t>(image->height));
        h.add(static_cast<std::uint64_t>(image->internalFormat));
        h.add(static_cast<std::uint64_t>(image->format));
        h.add(image->bytes);
    }
    for (const glrec::Copy& c : glrec::copies()) {
        for (GLint x :
             {c.level, c.offset[0], c.offset[1], c.from[0], c.from[1], c.size[0], c.size[1]})
            h.add(static_cast<std::uint64_t>(x));
    }
    for (const glrec::Clear& c : glrec::clears()) {
        h.add(static_cast<std::uint64_t>(c.mask));
        h.add(static_cast<std::uint64_t>(c.scissor));
        for (GLint x : c.scissorBox) h.add(static_cast<std::uint64_t>(c.scissor ? x : 0));
    }
    return h.value;
}

void onSwap(bool presented) {
    const bool guarded = keysGuarded();
    const bool flag = win32script::screenSaverRunning();
    if (guarded && flag) run.flagHeld = true;
    if (guarded && !flag && run.flagHeld) run.flagDropped = true;
    Frame frame{nowMs(), frameContent(), frameFault(presented, false)};
    frame.whole = frame.fault.empty() || frameFault(presented, true).empty();
    run.steps[step()].frames.push_back(frame);
    glrec::clear();
}

std::string withHandles(std::string commandLine) {
    const struct {
        const char* name;
        HWND window;
    } marks[] = {{"%box%", run.box}, {"%dialog%", run.dialog}};
    for (const auto& mark : marks) {
        const std::size_t at = commandLine.find(mark.name);
        if (at != std::string::npos) {
            commandLine.replace(at, std::strlen(mark.name),
                                std::to_string(reinterpret_cast<std::uintptr_t>(mark.window)));
        }
    }
    return commandLine;
}

// This executable's load address: call sites are printed relative to it, so
// the sweep (the same executable) can name them.
std::uintptr_t imageBase() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&imageBase), &info) == 0) return 0;
    return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

void printSites(const FaultCounter& counter) {
    for (const FaultCounter::Failure& f : counter.failedCalls()) {
        std::printf(
            "site %s %zx\n", f.function.c_str(),
            static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(f.site) - imageBase()));
    }
}

// "log <stand-in> <function> <site> <step>" for each fallible call, in order.
void printCallLog() {
    const struct {
        const char* name;
        const FaultCounter& counter;
        bool win32;
    } standIns[] = {{"win32", win32script::faults(), true}, {"gl", glrec::faults(), false}};
    for (const auto& s : standIns) {
        const auto& calls = s.counter.fallibleCalls();
        std::size_t at = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            while (at < run.callsAtEvents.size() &&
                   (s.win32 ? run.callsAtEvents[at].first : run.callsAtEvents[at].second) <= i)
                ++at;
            std::printf("log %s %s %zx %zu\n", s.name, calls[i].function.c_str(),
                        static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(calls[i].site) -
                                                 imageBase()),
                        at);
        }
    }
}

const char systemFolder[] = "C:\\WINDOWS\\SYSTEM\\";

int runOne(const Scenario& scenario) {
    // The reference a run whose glows could not be reduced is held to.
    if (std::getenv("ORBIVANE_FAULT_DIRECT") != nullptr) sceneReduceGlows(false);
    run.scenario = &scenario;
    run.monitors = scenario.monitors;
    run.steps.resize(scenario.events.size() + 1);
    // No reset: the stand-ins hold what static construction asked of them.
    win32script::setClock(startMs);
    theTimer.setPaused(false);
    win32script::setPlatform(scenario.platform);
    win32script::setMonitors(scenario.monitors);
    if (scenario.tellsPower) win32script::offerPowerSettings(6, 2);
    if (scenario.password == wrongThenRight && scenario.paintInDialog) {
        win32script::registry().usePassword = 1u;
    } else if (scenario.password == wrongThenRight) {
        win32script::registry().type = REG_SZ;
        win32script::registry().stored = std::string("1\0", 2);
    } else {
        win32script::registry().usePassword = 0u;
    }
    win32script::provideModule(
        std::string(systemFolder) + "PASSWORD.CPL",
        {{"VerifyScreenSavePwd", win32script::routine(verifyScreenSavePwd)}});
    win32script::provideModule(std::string(systemFolder) + "MPR.DLL",
                               {{"PwdChangePasswordA", win32script::routine(pwdChangePasswordA)}});
    run.dialog = win32script::makeForeignWindow(dialogRect);
    run.box = win32script::makeForeignWindow(boxRect);
    win32script::setParent(run.box, run.dialog);
    win32script::setForegroundWindow(run.dialog);
    win32script::setFocusWindow(run.dialog);
    win32script::onWait([](DWORD timeout) {
        // Waiting for messages alone (the display off): the user's next
        // event is what comes.
        const std::vector<Event>& events = run.scenario->events;
        if (timeout == INFINITE && run.next < events.size() && nowMs() < events[run.next].atMs)
            win32script::advanceClock(events[run.next].atMs - nowMs());
        onTime();
    });
    win32script::onSleep([](DWORD) { onTime(); });
    win32script::onSwapBuffers(onSwap);
    if (scenario.stallsIn != nullptr) win32script::stallIn(scenario.stallsIn, stalled);
    // A real GL does nothing without a current context.
    glrec::useContextQuery([] { return win32script::currentContext() != nullptr; });
    glrec::clear();

    std::string ended;
    int exitCode = -1;
    bool terminated = false;
    try {
        exitCode = runOrbivane(reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000)),
                               withHandles(scenario.commandLine).c_str());
        ended = "end";
    } catch (const Terminated&) {
        ended = "end";
        terminated = true;
        exitCode = static_cast<int>(*win32script::terminatedWith());
    } catch (const std::exception& e) {
        ended = std::string("hang ") + e.what();
    }
    closeStep();

    // What the run left behind, but for what a failed release call itself
    // held. A process that was ended leaves the system only its flag and
    // its timer period.
    std::vector<std::string> left;
    const auto failed = [](const char* function) {
        for (const FaultCounter::Failure& f : win32script::faults().failedCalls()) {
            if (f.function == function) return true;
        }
        return false;
    };
    if (!terminated) {
        for (HWND w : win32script::createdWindows()) {
            // A window that could not be destroyed stays, holding nothing.
            if (win32script::windowInfo(w).alive && !failed("DestroyWindow"))
                left.push_back("window");
        }
        if (win32script::dcsHeld() != 0 && !failed("ReleaseDC")) left.push_back("device context");
        if (!win32script::liveContexts().empty() && !failed("wglDeleteContext"))
            left.push_back("GL context");
        if (win32script::currentContext() != nullptr) left.push_back("a current GL context");
        if (win32script::openKeys() != 0 && !failed("RegCloseKey")) left.push_back("registry key");
        if (!win32script::loadedModules().empty() && !failed("FreeLibrary"))
            left.push_back("module");
        if (win32script::powerSettingsHeld() != 0 && !failed("UnregisterPowerSettingNotification"))
            left.push_back("power-setting registration");
    }
    // The timer holds its period until the process ends, unless the watch gave it back.
    const int periods = terminated ? 0 : theTimer.holdsPeriod() ? 1 : 0;
    if (win32script::timerPeriodsHeld() != periods && !failed("timeEndPeriod"))
        left.push_back("timer period");
    // A flag the system would not clear stays as it is.
    if (win32script::screenSaverRunning() && !failed("SystemParametersInfoA"))
        left.push_back("screen-saver-running flag");
    if (run.flagDropped) left.push_back("the running flag cleared while the saver ran");

    std::printf("points %zu %zu\n", win32script::faults().calls(), glrec::faults().calls());
    std::printf("fault %d %d %s%s\n", run.faultStep, run.lastFaultStep,
                win32script::faults().failed().c_str(), glrec::faults().failed().c_str());
    printSites(win32script::faults());
    printSites(glrec::faults());
    // The fault-free run tells every fallible call, with its site and step:
    // the sweep's points are chosen from them.
    if (std::getenv("ORBIVANE_FAULT") == nullptr) printCallLog();
    // The Windows calls by function: the sweep finds the fallbacks a fault
    // leads to (calls the fault-free run never makes this often).
    const auto& upToFault = win32script::faults().callsByNameAtFirstFailure();
    for (const auto& [function, count] : win32script::faults().callsByName()) {
        const auto before = upToFault.find(function);
        std::printf("calls %s %zu %zu\n", function.c_str(), count,
                    before == upToFault.end() ? std::size_t(0) : before->second);
    }
    std::printf("%s\n", ended.c_str());
    std::printf("exit %d %d\n", step(), exitCode);
    std::printf("cursor %d\n", win32script::cursorCount());
    std::printf("reduced %d\n", run.reducedViews);
    for (std::size_t i = 0; i < run.steps.size(); ++i) {
        const StepSeen& s = run.steps[i];
        std::printf("step %zu %d %d\n", i, s.verifies, s.changes);
        for (const Frame& f : s.frames) {
            std::printf("frame %zu %u %llx %d %s\n", i, f.atMs,
                        static_cast<unsigned long long>(f.content), f.whole ? 1 : 0,
                        f.fault.empty() ? "-" : f.fault.c_str());
        }
        for (const std::string& b : s.boxes) std::printf("box %zu %s\n", i, b.c_str());
    }
    for (const std::string& l : left) std::printf("left %s\n", l.c_str());
    for (const std::string& d : glrec::driverFaults()) std::printf("driver %s\n", d.c_str());
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

// ---------------------------------------------------------------------------
// The sweep

struct Site {
    std::string function;
    std::size_t offset;
    bool operator<(const Site& o) const {
        return function != o.function ? function < o.function : offset < o.offset;
    }
};

struct Seen {
    bool complete = false;
    bool timedOut = false;
    std::size_t win32Points = 0;
    std::size_t glPoints = 0;
    int faultStep = -1;
    int lastFaultStep = -1;
    std::string failed;
    std::vector<Site> sites;
    // Windows calls by function: in all, and up to the first fault.
    std::map<std::string, std::pair<std::size_t, std::size_t>> calls;
    bool hung = false;
    std::string hang;
    int endStep = -1;
    int exitCode = -1;
    int cursor = 0;
    int reducedViews = 0;
    std::vector<StepSeen> steps;
    std::vector<std::string> left;
    std::vector<std::string> driver;
    // The fault-free run's fallible calls, in order, of each stand-in.
    struct Logged {
        std::string function;
        std::size_t site;
        int step;
    };
    std::vector<Logged> win32Log, glLog;
};

Seen parse(const std::string& out) {
    Seen seen;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        const auto rest = [&words] {
            std::string text;
            std::getline(words, text);
            return text.empty() ? text : text.substr(1);
        };
        if (what == "points") {
            words >> seen.win32Points >> seen.glPoints;
        } else if (what == "fault") {
            words >> seen.faultStep >> seen.lastFaultStep >> seen.failed;
        } else if (what == "site") {
            Site site;
            words >> site.function >> std::hex >> site.offset;
            seen.sites.push_back(site);
        } else if (what == "log") {
            std::string standIn;
            Seen::Logged logged;
            words >> standIn >> logged.function >> std::hex >> logged.site >> std::dec >>
                logged.step;
            (standIn == "gl" ? seen.glLog : seen.win32Log).push_back(logged);
        } else if (what == "calls") {
            std::string function;
            std::size_t all = 0, upToFault = 0;
            words >> function >> all >> upToFault;
            seen.calls[function] = {all, upToFault};
        } else if (what == "hang") {
            seen.hung = true;
            seen.hang = rest();
        } else if (what == "exit") {
            words >> seen.endStep >> seen.exitCode;
        } else if (what == "cursor") {
            words >> seen.cursor;
        } else if (what == "reduced") {
            words >> seen.reducedViews;
        } else if (what == "step") {
            std::size_t i = 0;
            StepSeen s;
            words >> i >> s.verifies >> s.changes;
            seen.steps.push_back(s);
        } else if (what == "frame") {
            std::size_t i = 0;
            Frame f;
            int whole = 0;
            words >> i >> f.atMs >> std::hex >> f.content >> std::dec >> whole;
            f.whole = whole != 0;
            f.fault = rest();
            if (f.fault == "-") f.fault.clear();
            if (i < seen.steps.size()) seen.steps[i].frames.push_back(f);
        } else if (what == "box") {
            std::size_t i = 0;
            words >> i;
            const std::string text = rest();
            if (i < seen.steps.size()) seen.steps[i].boxes.push_back(text);
        } else if (what == "left") {
            seen.left.push_back(rest());
        } else if (what == "driver") {
            seen.driver.push_back(rest());
        } else if (what == "timeout") {
            seen.timedOut = true;
        } else if (what == "done") {
            seen.complete = true;
        }
    }
    return seen;
}

// The function a call site lies in, as the symbolizer names it, without
// its namespace of this file or its parameters.
std::string siteCaller(std::size_t offset, bool withLine = false) {
#if defined(__SANITIZE_ADDRESS__)
    char text[512] = {0};
    // The return address is just past the call.
    void* pc = reinterpret_cast<void*>(imageBase() + offset - 1);
    __sanitizer_symbolize_pc(pc, withLine ? "%f %s:%l" : "%f", text, sizeof text);
    std::string name = text;
    const std::string anonymous = "(anonymous namespace)::";
    for (std::size_t at; (at = name.find(anonymous)) != std::string::npos;)
        name.erase(at, anonymous.size());
    if (!withLine) name = name.substr(0, name.find('('));
    return name;
#else
    (void)withLine;
    return "0x" + std::to_string(offset);
#endif
}

enum Verdict { sound, failOpen, unsound };

struct Judged {
    Verdict verdict;
    std::string why;
};

bool listedFailOpen(const Seen& f, const char* only = nullptr) {
    for (const Site& site : f.sites) {
        if (only != nullptr && site.function != only) continue;
        const std::string caller = siteCaller(site.offset);
        for (const auto& allowed : failOpenAllowed) {
            if (site.function == allowed.function && caller == allowed.caller) return true;
        }
    }
    return false;
}

// What a failed pixel format says; also when OpenGL cannot be loaded (its
// DLL, the system folder or an entry point), whose calls serve other DLLs too.
const char pixelFormatBox[] = "ChoosePixelFormat failed|Error";

int expectedEndingExitCode(const Seen& f, const Seen& ref) {
    for (const auto& e : endingExitCodes) {
        for (const Site& site : f.sites) {
            if (site.function == e.function &&
                (e.caller == nullptr || siteCaller(site.offset) == e.caller))
                return e.exitCode;
        }
    }
    for (const StepSeen& step : f.steps) {
        for (const std::string& box : step.boxes) {
            if (box == pixelFormatBox) return 1;
        }
    }
    return ref.exitCode;
}

// How a function of either stand-in fails (GL's are named gl...).
FaultMode modeOf(const std::string& function) {
    return faultModeOf(function.rfind("gl", 0) == 0 ? "gl" : "win32", function.c_str());
}

bool anyFailed(const Seen& f, FaultMode mode) {
    for (const Site& site : f.sites) {
        if (modeOf(site.function) == mode) return true;
    }
    return false;
}

// A failure that may end the run without a word: one that passes (the old
// rule of a single fault), or one listed.
bool mayEndQuietly(const Seen& f) {
    if (anyFailed(f, FaultMode::once)) return true;
    for (const Site& site : f.sites) {
        for (const auto& quiet : quietEnds) {
            if (site.function == quiet.function) return true;
        }
    }
    return false;
}

bool excusesMissingBox(const Seen& f) {
    for (const char* function : excusesAMissingBox) {
        for (const Site& site : f.sites) {
            if (site.function == function) return true;
        }
    }
    return false;
}

// Frames of step s that are wrong: shown wrong, or unlike the fault-free
// run's frame at the same moment (`r`, or `d`, the same run's with every
// view drawn directly, which a run whose glows cannot be reduced draws), or
// (unless the run ended in this step) missing where that run showed one.
// After a lasting fault, a whole picture in the window the host made is a
// fallback's, not wrong. Frames wrong only for the running flag are counted
// in `flagClear`.
int wrongFrames(const StepSeen& r, const StepSeen& d, const StepSeen& x, bool endsHere,
                bool lasting, std::string& first, int& flagClear) {
    int wrong = 0;
    for (const Frame& f : x.frames) {
        const Frame* same = nullptr;
        bool alike = false;
        for (const StepSeen* ref : {&r, &d}) {
            for (const Frame& g : ref->frames) {
                if (g.atMs != f.atMs) continue;
                same = &g;
                alike = alike || g.content == f.content;
            }
        }
        std::string fault = f.fault;
        if (fault == "screen-saver-running flag clear") {
            ++flagClear;
            continue;
        }
        if (lasting && !fault.empty() && f.whole) continue;
        // A fallback may draw where the full run drew nothing (without the
        // display's power notifications, say).
        if (fault.empty() && same == nullptr && lasting) continue;
        if (fault.empty() && same == nullptr) fault = "a frame the full run has not";
        if (fault.empty() && !alike) fault = "content";
        if (fault.empty()) continue;
        ++wrong;
        if (first.empty()) first = fault;
    }
    if (endsHere) return wrong;
    // After a lasting fault the frames may come at other moments (a fallback
    // that draws through the display's sleep): only a step that lost all of
    // them has stopped drawing.
    if (lasting) {
        if (x.frames.empty() && !r.frames.empty()) {
            ++wrong;
            if (first.empty()) first = "stopped drawing";
        }
        return wrong;
    }
    for (const Frame& g : r.frames) {
        bool shown = false;
        for (const Frame& f : x.frames) shown = shown || f.atMs == g.atMs;
        if (shown) continue;
        ++wrong;
        if (first.empty()) first = "missing";
    }
    return wrong;
}

// Judges a faulted run against the fault-free one, allowing this many wrong
// frames. A fault that passes may end the run quietly at its step; a lasting
// one must end it with a word (but for quietEnds), or be met by a fallback
// that goes on drawing whole pictures.
Judged judge(const Scenario& scenario, const Seen& ref, const Seen& direct, const Seen& f,
             int wrongAllowed) {
    if (f.timedOut) {
        return {unsound, "hung: no end within the " + std::to_string(pointLimitSeconds) +
                             " s limit per point"};
    }
    if (!f.complete) return {unsound, "crashed or a sanitizer stopped it"};
    if (f.hung) {
        // A stuck driver and no watch: nothing in the process can end it.
        if (scenario.stallsIn != nullptr && listedFailOpen(f, "CreateThread"))
            return {failOpen, "stuck in the driver without its watch"};
        return {unsound, "hung: " + f.hang};
    }
    if (!f.driver.empty()) return {unsound, "a driver would fail: " + f.driver.front()};
    if (!f.left.empty()) return {unsound, "left behind: " + f.left.front()};
    const int fs = f.faultStep;
    const bool lasting = anyFailed(f, FaultMode::lasting);
    // Ended by a fault: at the step that fault came in (or, failing for
    // good, any step it failed in since). Any other end must be the full run's.
    const bool atFault = f.endStep == fs || f.endStep == f.lastFaultStep ||
                         (lasting && fs <= f.endStep && f.endStep <= f.lastFaultStep);
    if (f.endStep > ref.endStep) return {unsound, "ran on past its end"};
    if (f.endStep < ref.endStep && !atFault) {
        return {unsound, "ended at a later step, not at the fault"};
    }
    // The cursor is as the full run left it, or the run ended with it hidden.
    if (f.cursor != ref.cursor && !(atFault && f.cursor <= 0)) return {unsound, "cursor"};
    const int exitWanted = atFault ? expectedEndingExitCode(f, ref) : ref.exitCode;
    if (f.exitCode != exitWanted) {
        return {unsound,
                "exit code " + std::to_string(f.exitCode) + ", not " + std::to_string(exitWanted)};
    }

    int glitches = 0;
    int flagClear = 0;
    std::string firstWrong;
    bool unasked = false;
    for (int s = fs; s <= f.endStep; ++s) {
        const StepSeen& r = ref.steps[s];
        const StepSeen& x = f.steps[s];
        const bool endsHere = atFault && s == f.endStep;
        glitches += wrongFrames(r, direct.steps[s], x, endsHere, lasting, firstWrong, flagClear);
        const bool faultHere = s == fs || s == f.lastFaultStep || (lasting && s > fs);
        if (endsHere) {
            // Never asked more often than the user pressed.
            if (x.verifies > r.verifies || x.changes > r.changes) {
                return {unsound, "password asked more often"};
            }
            unasked = x.verifies < r.verifies || f.endStep < ref.endStep;
            // Less done than asked for, for good: said, unless it may end quietly.
            const bool cutShort = f.endStep < ref.endStep || x.changes < r.changes ||
                                  f.exitCode != ref.exitCode ||
                                  (x.frames.empty() && !r.frames.empty());
            bool said = false;
            for (const std::string& b : x.boxes) {
                said = said || std::find(r.boxes.begin(), r.boxes.end(), b) == r.boxes.end();
            }
            if (lasting && cutShort && !said && !mayEndQuietly(f)) {
                return {unsound, "ended without a word"};
            }
        } else {
            if (x.verifies != r.verifies) return {unsound, "password asked differently"};
            if (x.changes != r.changes) return {unsound, "password change"};
        }
        if (!faultHere && x.boxes != r.boxes) return {unsound, "message boxes after the fault"};
        if (faultHere && !endsHere) {
            // A message about the failure may come; the boxes the run shows
            // anyway still come, but for one the failure excuses.
            std::size_t missing = 0;
            for (const std::string& b : r.boxes) {
                bool shown = false;
                for (const std::string& y : x.boxes) shown = shown || y == b;
                missing += shown ? 0 : 1;
            }
            if (missing > (excusesMissingBox(f) ? 1u : 0u)) {
                return {unsound, "a message went missing"};
            }
        }
    }
    if (glitches > wrongAllowed) {
        return {unsound, "wrong frames: " + std::to_string(glitches) + " (" + firstWrong + ")"};
    }
    // Frames drawn while the system would not hold its keys off the desk.
    if (flagClear > 0) {
        if (!listedFailOpen(f, "SystemParametersInfoA"))
            return {unsound, "screen-saver-running flag clear"};
        return {failOpen, "the desk's keys not held off"};
    }
    // Closed, once the user asked to, without the password given: only
    // where the list allows it.
    if (atFault && unasked && scenario.password == wrongThenRight && f.endStep > 0) {
        if (!listedFailOpen(f)) return {unsound, "closed without the password, not on the list"};
        return {failOpen, "closed without the password"};
    }
    return {sound, ""};
}

struct Child {
    pid_t pid;
    int fd;
    std::string out;
    std::chrono::steady_clock::time_point started;
};

Child spawn(const char* self, const Scenario& scenario, const std::string& fault, bool direct) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (fault.empty()) {
            unsetenv("ORBIVANE_FAULT");
        } else {
            setenv("ORBIVANE_FAULT", fault.c_str(), 1);
        }
        if (direct) {
            setenv("ORBIVANE_FAULT_DIRECT", "1", 1);
        } else {
            unsetenv("ORBIVANE_FAULT_DIRECT");
        }
        execl(self, self, "--run", scenario.name, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    return Child{pid, pipeFds[0], "", std::chrono::steady_clock::now()};
}

// Runs the children for these faults, `jobs` at a time; outputs in order. A
// child past the limit is killed, its output marked "timeout".
std::vector<std::string> runAll(const char* self, const Scenario& scenario,
                                const std::vector<std::string>& faults, int jobs,
                                bool direct = false) {
    std::vector<std::string> outs(faults.size());
    std::map<int, std::size_t> running;  // fd -> index
    std::vector<Child> children(faults.size());
    std::size_t started = 0;
    const auto finish = [&](int fd, const std::string& extra) {
        Child& c = children[running[fd]];
        close(fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        std::string out = c.out + extra;
        // A sanitizer's report or a crash: the run counts as incomplete.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            const std::size_t done = out.find("\ndone");
            if (done != std::string::npos) out.erase(done, 5);
        }
        outs[running[fd]] = out;
        running.erase(fd);
    };
    while (started < faults.size() || !running.empty()) {
        while (started < faults.size() && static_cast<int>(running.size()) < jobs) {
            children[started] = spawn(self, scenario, faults[started], direct);
            running[children[started].fd] = started;
            ++started;
        }
        std::vector<pollfd> fds;
        for (const auto& r : running) fds.push_back(pollfd{r.first, POLLIN, 0});
        poll(fds.data(), fds.size(), 200);
        const auto now = std::chrono::steady_clock::now();
        for (const pollfd& p : fds) {
            Child& c = children[running[p.fd]];
            if (p.revents == 0) {
                if (now - c.started > std::chrono::seconds(pointLimitSeconds)) {
                    kill(c.pid, SIGKILL);
                    finish(p.fd, "\ntimeout\n");
                }
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n > 0) {
                c.out.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            finish(p.fd, "");
        }
    }
    return outs;
}

// A small fixed-seed source for the pairs (the same pairs on every machine).
struct PairSource {
    std::uint64_t state;
    std::size_t below(std::size_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return n == 0 ? 0 : static_cast<std::size_t>((state >> 33) % n);
    }
};

struct Tally {
    std::size_t points = 0, sound = 0, failOpen = 0, unsound = 0;
    void add(Verdict v) {
        ++points;
        (v == ::sound ? sound : v == ::failOpen ? failOpen : unsound)++;
    }
    void add(const Tally& t) {
        points += t.points;
        sound += t.sound;
        failOpen += t.failOpen;
        unsound += t.unsound;
    }
};

// A fault point: what ORBIVANE_FAULT is set to, and the call it starts at in
// the fault-free run's log.
struct Point {
    std::string fault;
    bool gl;
    std::size_t index;  // in that stand-in's log, from 0
};

// The fault to arm for a call of `function` from its nth call on, as it fails.
std::string faultFor(const std::string& function, std::size_t nth) {
    const bool gl = function.rfind("gl", 0) == 0;
    return std::string(gl ? "gl:" : "win32:") + function + ":" + std::to_string(nth) +
           (modeOf(function) == FaultMode::lasting ? "+" : "");
}

// The once points: each call of a function whose failure passes. The
// lasting points: a lasting function from one of its calls on, for the first
// call of it from each place in each step (a later call from the same place
// and step fails as that one does).
std::vector<Point> pointsOf(const Seen& ref, FaultMode mode) {
    std::vector<Point> points;
    for (bool gl : {false, true}) {
        const auto& log = gl ? ref.glLog : ref.win32Log;
        std::map<std::string, std::size_t> nth;
        std::set<std::tuple<std::string, std::size_t, int>> seen;
        for (std::size_t i = 0; i < log.size(); ++i) {
            const Seen::Logged& call = log[i];
            const std::size_t n = ++nth[call.function];
            if (modeOf(call.function) != mode) continue;
            if (mode == FaultMode::once) {
                points.push_back(
                    Point{std::string(gl ? "gl:" : "win32:") + std::to_string(i + 1), gl, i});
                continue;
            }
            if (!seen.insert({call.function, call.site, call.step}).second) continue;
            points.push_back(Point{faultFor(call.function, n), gl, i});
        }
    }
    return points;
}

const char* modeName(FaultMode mode) {
    return mode == FaultMode::once ? "once" : "lasting";
}

struct ModeResult {
    Tally points, pairs;
    std::size_t fallbackPairs = 0;
};

// One mode's points of one scenario, and its share of that mode's pairs.
void sweepMode(const char* self, const Scenario& scenario, const Seen& ref, const Seen& direct,
               FaultMode mode, std::size_t pairShare, PairSource& source, int jobs, bool verbose,
               std::set<Site>& sites, ModeResult& result) {
    const std::vector<Point> points = pointsOf(ref, mode);
    std::vector<std::string> faults;
    for (const Point& p : points) faults.push_back(p.fault);
    const std::vector<std::string> outs = runAll(self, scenario, faults, jobs);
    Tally one;
    std::vector<Seen> seen;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        seen.push_back(parse(outs[i]));
        const Seen& f = seen.back();
        const Judged j = judge(scenario, ref, direct, f, 1);
        one.add(j.verdict);
        for (const Site& site : f.sites) sites.insert(site);
        if (j.verdict == unsound || (verbose && j.verdict == failOpen)) {
            std::printf("  %s %s (%s at %s, step %d): %s\n", scenario.name, faults[i].c_str(),
                        f.failed.c_str(),
                        f.sites.empty() ? "?" : siteCaller(f.sites[0].offset, true).c_str(),
                        f.faultStep, j.why.c_str());
        }
    }
    std::printf("%s, %s: fault points: %zu, sound: %zu, fail-open: %zu, unsound: %zu\n",
                scenario.name, modeName(mode), one.points, one.sound, one.failOpen, one.unsound);
    result.points.add(one);

    // Its share of the pairs: a point, then another of the same mode at a
    // later call of the fault-free run (of either stand-in); the second of a
    // lasting pair is a function of its own.
    std::vector<std::string> pairFaults;
    for (std::size_t n = 0; n < pairShare && points.size() > 1; ++n) {
        const Point& first = points[source.below(points.size())];
        std::vector<const Point*> later;
        for (const Point& p : points) {
            if (p.gl == first.gl && p.index <= first.index) continue;
            if (mode == FaultMode::lasting) {
                const auto& log = p.gl ? ref.glLog : ref.win32Log;
                const auto& firstLog = first.gl ? ref.glLog : ref.win32Log;
                if (log[p.index].function == firstLog[first.index].function) continue;
            }
            later.push_back(&p);
        }
        if (later.empty()) continue;
        pairFaults.push_back(first.fault + "," + later[source.below(later.size())]->fault);
    }
    // And each fallback a fault leads to, failed too (as it fails): the first
    // call after the fault of a function the run makes more often than the
    // fault-free one, once for each place a fault is made and function (a
    // lasting fault: for each function failed, which fails the same from
    // wherever it is called).
    std::set<std::pair<Site, std::string>> fallbacks;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const Seen& f = seen[i];
        if (f.sites.empty()) continue;
        for (const auto& [function, counts] : f.calls) {
            const auto inRef = ref.calls.find(function);
            const std::size_t refCount = inRef == ref.calls.end() ? 0 : inRef->second.first;
            if (counts.first <= refCount || counts.second >= counts.first) continue;
            if (faultModeOf("win32", function.c_str()) == FaultMode::never) continue;
            const Site key =
                mode == FaultMode::lasting ? Site{f.sites.front().function, 0} : f.sites.front();
            if (!fallbacks.insert({key, function}).second) continue;
            pairFaults.push_back(faults[i] + "," + faultFor(function, counts.second + 1));
            ++result.fallbackPairs;
        }
    }
    const std::vector<std::string> pairOuts = runAll(self, scenario, pairFaults, jobs);
    for (std::size_t i = 0; i < pairFaults.size(); ++i) {
        const Seen f = parse(pairOuts[i]);
        const Judged j = judge(scenario, ref, direct, f, 2);
        result.pairs.add(j.verdict);
        if (j.verdict == unsound || verbose) {
            std::string failed;
            for (const Site& site : f.sites) failed += " " + site.function;
            std::printf("  %s pair %s (%s, step %d): %s\n", scenario.name, pairFaults[i].c_str(),
                        failed.c_str() + (failed.empty() ? 0 : 1), f.faultStep,
                        j.verdict == unsound ? j.why.c_str() : "sound");
        }
    }
}

int sweep(const char* self) {
    const char* jobsText = std::getenv("ORBIVANE_FAULT_JOBS");
    const int jobs = jobsText != nullptr && std::atoi(jobsText) > 0 ? std::atoi(jobsText) : 4;
    const bool verbose = std::getenv("ORBIVANE_FAULT_VERBOSE") != nullptr;
    std::set<Site> sites;
    std::vector<Seen> refs;
    std::vector<Seen> directRefs;
    std::map<FaultMode, std::size_t> refPoints;
    std::set<std::string> unclassified;
    for (const Scenario& scenario : scenarios) {
        const Seen ref = parse(runAll(self, scenario, {""}, 1).front());
        // Where a monitor reduces its glows, the run drawn directly too.
        bool reduces = false;
        for (const auto* desk : {&scenario.monitors, &scenario.changedMonitors}) {
            for (const RECT& m : *desk)
                reduces =
                    reduces || planGlows(m.right - m.left, m.bottom - m.top, 1024).divisor != 0;
        }
        const Seen direct = reduces ? parse(runAll(self, scenario, {""}, 1, true).front()) : ref;
        if (reduces && (ref.reducedViews == 0 || direct.reducedViews != 0 || !direct.complete)) {
            std::printf("%s: the fault-free runs do not reduce where they should (%d, %d views)\n",
                        scenario.name, ref.reducedViews, direct.reducedViews);
            return 1;
        }
        // The fault-free run plays its whole script, draws only sound frames
        // and leaves nothing behind.
        const bool whole = ref.endStep == static_cast<int>(scenario.events.size());
        std::string wrong;
        for (const StepSeen& s : ref.steps) {
            for (const Frame& f : s.frames) {
                if (!f.fault.empty() && wrong.empty()) wrong = f.fault;
            }
        }
        if (!ref.complete || ref.hung || !ref.left.empty() || !ref.driver.empty() ||
            !wrong.empty() || !whole) {
            std::printf("%s: the fault-free run is itself wrong (%s%s%s%s)\n", scenario.name,
                        ref.hang.c_str(), wrong.c_str(),
                        ref.left.empty() ? "" : ref.left.front().c_str(),
                        ref.driver.empty() ? "" : ref.driver.front().c_str());
            return 1;
        }
        for (const Seen::Logged& call : ref.win32Log) {
            const FaultModeRow* row = faultModeRow("win32", call.function.c_str());
            if (row == nullptr || row->function == nullptr) unclassified.insert(call.function);
        }
        for (FaultMode mode : {FaultMode::once, FaultMode::lasting})
            refPoints[mode] += pointsOf(ref, mode).size();
        refs.push_back(ref);
        directRefs.push_back(direct);
    }
    if (!unclassified.empty()) {
        for (const std::string& function : unclassified)
            std::printf("%s has no fault mode (tests/faults/fault_modes.h)\n", function.c_str());
        return 1;
    }

    std::map<FaultMode, ModeResult> results;
    PairSource source{pairSeed};
    for (FaultMode mode : {FaultMode::once, FaultMode::lasting}) {
        for (std::size_t k = 0; k < std::size(scenarios); ++k) {
            const std::size_t mine = pointsOf(refs[k], mode).size();
            const std::size_t share = (pairsToTry * mine + refPoints[mode] / 2) / refPoints[mode];
            sweepMode(self, scenarios[k], refs[k], directRefs[k], mode, share, source, jobs,
                      verbose, sites, results[mode]);
        }
    }
    bool fine = true;
    for (FaultMode mode : {FaultMode::once, FaultMode::lasting}) {
        const ModeResult& r = results[mode];
        std::printf("%s: fault points: %zu, sound: %zu, fail-open: %zu, unsound: %zu\n",
                    modeName(mode), r.points.points, r.points.sound, r.points.failOpen,
                    r.points.unsound);
        std::printf(
            "%s: pairs tried: %zu (%zu of them with a fault's fallback failed too), sound: %zu, "
            "fail-open: %zu, unsound: %zu\n",
            modeName(mode), r.pairs.points, r.fallbackPairs, r.pairs.sound, r.pairs.failOpen,
            r.pairs.unsound);
        const std::size_t least = mode == FaultMode::once ? leastOncePoints : leastLastingPoints;
        if (r.points.points < least) {
            std::printf("%s: fewer fault points than the scenarios reach (%zu)\n", modeName(mode),
                        least);
            fine = false;
        }
        fine = fine && r.points.unsound == 0 && r.pairs.unsound == 0;
    }
    std::set<std::string> functions;
    for (const Site& s : sites) functions.insert(s.function);
    std::printf("call sites: %zu (of %zu functions)\n", sites.size(), functions.size());
    return fine ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0) {
        const Scenario* scenario = findScenario(argv[2]);
        if (scenario == nullptr) return 2;
        return runOne(*scenario);
    }
    return sweep("/proc/self/exe");
}
