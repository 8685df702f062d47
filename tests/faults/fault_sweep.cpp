// The single-fault sweep: every fallible call the Windows host and the scene
// make in six scripted runs from start to exit, failed one at a time, one
// process per fault point (the switch is armed from ORBIVANE_FAULT before
// static construction). Each run is judged against the fault-free run of its
// scenario.
//
//   fault_sweep            runs the sweep, prints the figures, fails on any
//                          unsound point or when fewer points are reached
//   fault_sweep --run NAME runs one scenario in this process and prints what
//                          it saw (the sweep's children)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/startup.h"
#include "core/frame_timer.h"
#include "recording_gl.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "render/screen_layout.h"
#include "win32_script.h"
// After windows.h, whose types it needs.
#include "mmsystem.h"

namespace {

// Fewer points than this means a scenario no longer reaches what it did
// (2740 when this was written; the first sweep of the host found 1547; 2458
// once the sprites took their view as data, without the six reads of GL a
// frame that were fallible calls of their own).
constexpr std::size_t leastPoints = 2200;

// ---------------------------------------------------------------------------
// The scenarios

enum EventKind { keyPress, click, altF4, reactivate, displayChange, closeSettings };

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
    {"preview",
     "/p %box%",
     VER_PLATFORM_WIN32_WINDOWS,
     {primary},
     {},
     noPassword,
     {{60, keyPress, 'A'}, {120, closeSettings, 0}}},
    {"configure", "/c", VER_PLATFORM_WIN32_WINDOWS, {primary}, {}, noPassword, {}},
    {"change-password", "/a %dialog%", VER_PLATFORM_WIN32_WINDOWS, {primary}, {}, noPassword, {}},
};

const Scenario* findScenario(const std::string& name) {
    for (const Scenario& s : scenarios) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// One run, in this process

const RECT dialogRect{200, 150, 600, 550};
const RECT boxRect{240, 180, 392, 292};

struct StepSeen {
    int good = 0;
    int bad = 0;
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
    std::vector<StepSeen> steps;
    std::size_t boxesSeen = 0;
    int verifies = 0;
    std::string why;  // of the first bad frame
};

Run run;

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
    const bool failed =
        !win32script::faults().failed().empty() || !glrec::faults().failed().empty();
    if (failed && run.faultStep < 0) run.faultStep = step();
}

BOOL WINAPI verifyScreenSavePwd(HWND window) {
    ++run.steps[step()].verifies;
    // The system's dialog takes the activation while it is open.
    win32script::send(window, WM_ACTIVATEAPP, 0);
    win32script::send(window, WM_ACTIVATEAPP, 1);
    return ++run.verifies >= 2 ? TRUE : FALSE;
}

DWORD WINAPI pwdChangePasswordA(LPCSTR, HWND, DWORD, DWORD) {
    ++run.steps[step()].changes;
    return 0;
}

void fire(const Event& e) {
    switch (e.kind) {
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
        fire(events[run.next]);
        ++run.next;
    }
    const unsigned last = events.empty() ? 0 : events.back().atMs;
    if (nowMs() > last + slackMs) throw std::runtime_error("never ended");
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

// Why the frame just presented is not the picture the desk should show, or "".
std::string frameFault(bool presented) {
    if (!presented) return "not presented";
    if (mainWindow == nullptr || !win32script::windowInfo(mainWindow).alive) return "no window";
    std::vector<View> views;
    const RECT want = expectedWindow(views);
    if (!rectIs(win32script::windowInfo(mainWindow).rect, want)) return "window misplaced";
    if (glContext == nullptr || win32script::currentContext() != glContext ||
        win32script::liveContexts().count(glContext) == 0) {
        return "no current context";
    }
    const auto& clears = glrec::clears();
    if (clears.empty()) return "not cleared";
    const glrec::Clear& c = clears.front();
    if ((c.mask & GL_COLOR_BUFFER_BIT) == 0 || c.scissor || c.colour[0] != 0 || c.colour[1] != 0 ||
        c.colour[2] != 0) {
        return "cleared wrong";
    }
    const auto& draws = glrec::draws();
    if (draws.size() != views.size()) return "views drawn: " + std::to_string(draws.size());
    // The camera works the view out itself and hands it to the sprites: what a
    // failed call can spoil is GL's part, where the quads land and how they blend.
    for (std::size_t i = 0; i < views.size(); ++i) {
        const glrec::Draw& d = draws[i];
        const View& v = views[i];
        const glrec::DrawState& st = d.state;
        if (st.viewport[0] != v.x || st.viewport[1] != v.y || st.viewport[2] != v.width ||
            st.viewport[3] != v.height) {
            return "viewport";
        }
        if (!st.blend || st.blendSource != GL_SRC_ALPHA ||
            st.blendDestination != GL_ONE_MINUS_SRC_ALPHA) {
            return "blending";
        }
        if (!d.textured || !st.textureImage) return "texture";
        if (st.fog) return "fogged twice";
        if (!sameMatrix(st.modelview, glrec::identity()) ||
            !sameMatrix(st.projection, glrec::identity())) {
            return "matrices while drawing";
        }
        if (!st.arrays || d.vertices.empty()) return "arrays";
        for (const glrec::DrawnVertex& vertex : d.vertices) {
            for (double x : vertex.position) {
                if (!std::isfinite(x)) return "vertex";
            }
        }
    }
    return "";
}

void onSwap(bool presented) {
    const std::string fault = frameFault(presented);
    StepSeen& seen = run.steps[step()];
    if (fault.empty()) {
        ++seen.good;
    } else {
        ++seen.bad;
        if (run.why.empty()) run.why = fault;
    }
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

const char systemFolder[] = "C:\\WINDOWS\\SYSTEM\\";

int runOne(const Scenario& scenario) {
    run.scenario = &scenario;
    run.monitors = scenario.monitors;
    run.steps.resize(scenario.events.size() + 1);
    // No reset: the stand-ins hold what static construction asked of them.
    win32script::setClock(startMs);
    theTimer.setPaused(false);
    win32script::setPlatform(scenario.platform);
    win32script::setMonitors(scenario.monitors);
    win32script::registry().usePassword = scenario.password == wrongThenRight ? 1u : 0u;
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
    win32script::onWait([](DWORD) { onTime(); });
    win32script::onSleep([](DWORD) { onTime(); });
    win32script::onSwapBuffers(onSwap);
    glrec::clear();

    std::string ended;
    int exitCode = -1;
    try {
        exitCode = runOrbivane(reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000)),
                               withHandles(scenario.commandLine).c_str());
        ended = "end";
    } catch (const std::exception& e) {
        ended = std::string("hang ") + e.what();
    }
    closeStep();

    // What the run left behind, but for what a failed release call itself held.
    const std::string failed = win32script::faults().failed();
    std::vector<std::string> left;
    for (HWND w : win32script::createdWindows()) {
        if (win32script::windowInfo(w).alive && failed != "DestroyWindow") left.push_back("window");
    }
    // A window a failed DestroyWindow left still holds its DC and GL context.
    const bool windowKept = failed == "DestroyWindow";
    if (win32script::dcsHeld() != 0 && failed != "ReleaseDC" && !windowKept)
        left.push_back("device context");
    if (!win32script::liveContexts().empty() && failed != "wglDeleteContext" && !windowKept)
        left.push_back("GL context");
    // The timer holds its period until the process ends.
    if (win32script::timerPeriodsHeld() != (theTimer.timerPeriod() > 0 ? 1 : 0))
        left.push_back("timer period");
    if (win32script::openKeys() != 0 && failed != "RegCloseKey") left.push_back("registry key");
    if (!win32script::loadedModules().empty() && failed != "FreeLibrary") left.push_back("module");
    if (win32script::screenSaverRunning() && failed != "SystemParametersInfoA")
        left.push_back("screen-saver-running flag");

    std::printf("points %zu %zu\n", win32script::faults().calls(), glrec::faults().calls());
    std::printf("fault %d %s%s\n", run.faultStep, win32script::faults().failed().c_str(),
                glrec::faults().failed().c_str());
    std::printf("%s\n", ended.c_str());
    std::printf("exit %d %d\n", step(), exitCode);
    std::printf("cursor %d\n", win32script::cursorCount());
    for (std::size_t i = 0; i < run.steps.size(); ++i) {
        const StepSeen& s = run.steps[i];
        std::printf("step %zu %d %d %d %d\n", i, s.good, s.bad, s.verifies, s.changes);
        for (const std::string& b : s.boxes) std::printf("box %zu %s\n", i, b.c_str());
    }
    for (const std::string& l : left) std::printf("left %s\n", l.c_str());
    if (!run.why.empty()) std::printf("why %s\n", run.why.c_str());
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

// ---------------------------------------------------------------------------
// The sweep

struct Seen {
    bool complete = false;
    std::size_t win32Points = 0;
    std::size_t glPoints = 0;
    int faultStep = -1;
    std::string failed;
    bool hung = false;
    std::string hang;
    int endStep = -1;
    int exitCode = -1;
    int cursor = 0;
    std::vector<StepSeen> steps;
    std::vector<std::string> left;
    std::string why;
};

Seen parse(const std::string& out) {
    Seen seen;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "points") {
            words >> seen.win32Points >> seen.glPoints;
        } else if (what == "fault") {
            words >> seen.faultStep >> seen.failed;
        } else if (what == "hang") {
            seen.hung = true;
            std::getline(words, seen.hang);
        } else if (what == "exit") {
            words >> seen.endStep >> seen.exitCode;
        } else if (what == "cursor") {
            words >> seen.cursor;
        } else if (what == "step") {
            std::size_t i = 0;
            StepSeen s;
            words >> i >> s.good >> s.bad >> s.verifies >> s.changes;
            seen.steps.push_back(s);
        } else if (what == "box") {
            std::size_t i = 0;
            words >> i;
            std::string text;
            std::getline(words, text);
            if (i < seen.steps.size()) seen.steps[i].boxes.push_back(text.substr(1));
        } else if (what == "left") {
            std::string l;
            std::getline(words, l);
            seen.left.push_back(l.substr(1));
        } else if (what == "why") {
            std::getline(words, seen.why);
        } else if (what == "done") {
            seen.complete = true;
        }
    }
    return seen;
}

enum Verdict { sound, failOpen, unsound };

// Judges a faulted run against the fault-free one; `why` says what was wrong.
Verdict judge(const Scenario& scenario, const Seen& ref, const Seen& f, std::string& why) {
    if (!f.complete) return why = "crashed or a sanitizer stopped it", unsound;
    if (f.hung) return why = "hung:" + f.hang, unsound;
    if (!f.left.empty()) return why = "left behind: " + f.left.front(), unsound;
    const int fs = f.faultStep;
    // Ended by the fault: a quiet exit or one after a message, at the step
    // the fault came in. Any other end must be the full run's.
    const bool atFault = f.endStep == fs;
    if (f.endStep > ref.endStep) return why = "ran on past its end", unsound;
    if (f.endStep < ref.endStep && !atFault) {
        return why = "ended at a later step, not at the fault", unsound;
    }
    // The cursor is as the full run left it, or the run ended with it hidden.
    if (f.cursor != ref.cursor && !(atFault && f.cursor <= 0)) return why = "cursor", unsound;
    if (!atFault && f.exitCode != ref.exitCode) return why = "exit code", unsound;

    int glitches = 0;
    bool unasked = false;
    for (int s = fs; s <= f.endStep; ++s) {
        const StepSeen& r = ref.steps[s];
        const StepSeen& x = f.steps[s];
        const bool endsHere = atFault && s == f.endStep;
        if (endsHere) {
            // Never asked more often than the user pressed.
            if (x.verifies > r.verifies || x.changes > r.changes) {
                return why = "password asked more often", unsound;
            }
            unasked = x.verifies < r.verifies || f.endStep < ref.endStep;
        } else {
            glitches += std::max(x.bad, r.good - x.good);
            if (x.verifies != r.verifies) return why = "password asked differently", unsound;
            if (x.changes != r.changes) return why = "password change", unsound;
        }
        if (s != fs && x.boxes != r.boxes) return why = "message boxes after the fault", unsound;
        if (s == fs && !endsHere) {
            // A message about the failure may come; the boxes the run shows
            // anyway still come, but for one whose own call failed.
            std::size_t missing = 0;
            for (const std::string& b : r.boxes) {
                bool shown = false;
                for (const std::string& y : x.boxes) shown = shown || y == b;
                missing += shown ? 0 : 1;
            }
            if (missing > (f.failed == "MessageBoxA" ? 1u : 0u)) {
                return why = "a message went missing", unsound;
            }
        }
    }
    if (glitches > 1) {
        return why = "wrong frames: " + std::to_string(glitches) + " (" + f.why + ")", unsound;
    }
    // Closed, once the user asked to, without the password given.
    if (atFault && unasked && scenario.password == wrongThenRight && fs > 0) {
        return why = "closed without the password", failOpen;
    }
    return sound;
}

struct Child {
    pid_t pid;
    int fd;
    std::string out;
    std::string fault;
};

Child spawn(const char* self, const Scenario& scenario, const std::string& fault) {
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
        execl(self, self, "--run", scenario.name, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    return Child{pid, pipeFds[0], "", fault};
}

// Runs the children for these faults, `jobs` at a time; outputs in order.
std::vector<std::string> runAll(const char* self, const Scenario& scenario,
                                const std::vector<std::string>& faults, int jobs) {
    std::vector<std::string> outs(faults.size());
    std::map<int, std::size_t> running;  // fd -> index
    std::vector<Child> children(faults.size());
    std::size_t started = 0;
    while (started < faults.size() || !running.empty()) {
        while (started < faults.size() && static_cast<int>(running.size()) < jobs) {
            children[started] = spawn(self, scenario, faults[started]);
            running[children[started].fd] = started;
            ++started;
        }
        std::vector<pollfd> fds;
        for (const auto& r : running) fds.push_back(pollfd{r.first, POLLIN, 0});
        poll(fds.data(), fds.size(), -1);
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            Child& c = children[running[p.fd]];
            char buffer[4096];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n > 0) {
                c.out.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            close(p.fd);
            int status = 0;
            waitpid(c.pid, &status, 0);
            // A sanitizer's report or a crash: the run counts as incomplete.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) c.out += "\nstatus failed\n";
            std::string& out = outs[running[p.fd]];
            out = c.out;
            if (out.find("status failed") != std::string::npos) {
                const std::size_t done = out.find("\ndone");
                if (done != std::string::npos) out.erase(done, 5);
            }
            running.erase(p.fd);
        }
    }
    return outs;
}

int sweep(const char* self) {
    const char* jobsText = std::getenv("ORBIVANE_FAULT_JOBS");
    const int jobs = jobsText != nullptr && std::atoi(jobsText) > 0 ? std::atoi(jobsText) : 4;
    const bool verbose = std::getenv("ORBIVANE_FAULT_VERBOSE") != nullptr;
    std::size_t points = 0, soundCount = 0, failOpenCount = 0, unsoundCount = 0;
    for (const Scenario& scenario : scenarios) {
        const Seen ref = parse(runAll(self, scenario, {""}, 1).front());
        // The fault-free run plays its whole script, draws only sound frames
        // and leaves nothing behind.
        const bool whole = ref.endStep == static_cast<int>(scenario.events.size());
        if (!ref.complete || ref.hung || !ref.left.empty() || ref.why.size() > 0 || !whole) {
            std::printf("%s: the fault-free run is itself wrong (%s%s)\n", scenario.name,
                        ref.hang.c_str(), ref.why.c_str());
            return 1;
        }
        std::vector<std::string> faults;
        for (std::size_t i = 1; i <= ref.win32Points; ++i)
            faults.push_back("win32:" + std::to_string(i));
        for (std::size_t i = 1; i <= ref.glPoints; ++i) faults.push_back("gl:" + std::to_string(i));
        const std::vector<std::string> outs = runAll(self, scenario, faults, jobs);
        std::size_t s = 0, o = 0, u = 0;
        for (std::size_t i = 0; i < faults.size(); ++i) {
            const Seen f = parse(outs[i]);
            std::string why;
            const Verdict v = judge(scenario, ref, f, why);
            (v == sound ? s : v == failOpen ? o : u)++;
            if (v == unsound || (verbose && v == failOpen)) {
                std::printf("  %s %s (%s, step %d): %s\n", scenario.name, faults[i].c_str(),
                            f.failed.c_str(), f.faultStep, why.c_str());
            }
        }
        std::printf("%s: fault points: %zu, sound: %zu, fail-open: %zu, unsound: %zu\n",
                    scenario.name, faults.size(), s, o, u);
        points += faults.size();
        soundCount += s;
        failOpenCount += o;
        unsoundCount += u;
    }
    std::printf("fault points: %zu, sound: %zu, fail-open: %zu, unsound: %zu\n", points, soundCount,
                failOpenCount, unsoundCount);
    if (points < leastPoints) {
        std::printf("fewer fault points than the scenarios reach (%zu)\n", leastPoints);
        return 1;
    }
    return unsoundCount == 0 ? 0 : 1;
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
