#include "app/desk_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/startup.h"
#include "app/window_proc.h"
#include "host_fixture.h"
#include "recording_gl.h"
#include "render/scene_state.h"
#include "render/screen_layout.h"

namespace {

using win32script::call;
using win32script::callsTo;
using Texts = std::vector<std::string>;

constexpr GLenum scissorTest = 0x0C11;

std::string glText(const char* name, std::vector<double> args) {
    return glrec::Call{name, std::move(args)}.text();
}

// A part of the window in GL's coordinates (rows counted from the bottom).
struct View {
    int x;
    int y;
    int width;
    int height;
};

// The calls that place one frame's views, from its clear on.
Texts frameCalls(const View* views, std::size_t count) {
    Texts frame = {glText("glClear", {double(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)})};
    if (count == 0) return frame;
    frame.push_back(glText("glEnable", {double(scissorTest)}));
    const double s = std::sin(90.0 / 2.0 * 3.14159265358979323846 / 180.0);
    for (std::size_t i = 0; i < count; ++i) {
        const View& v = views[i];
        const double aspect = double(v.width) / double(v.height);
        const std::vector<double> rect{double(v.x), double(v.y), double(v.width), double(v.height)};
        frame.push_back(glText("glViewport", rect));
        frame.push_back(glText("glFrustum", {-s, s, -s / aspect, s / aspect, 0.7, 250.0}));
        frame.push_back(glText("glScissor", rect));
    }
    frame.push_back(glText("glDisable", {double(scissorTest)}));
    return frame;
}

// Every frame's placing calls, one list a frame; what creation did before
// the first clear is left out.
std::vector<Texts> framesDrawn() {
    std::vector<Texts> frames;
    for (const glrec::Call& c : glrec::calls()) {
        const bool scissorSwitch =
            (c.name == "glEnable" || c.name == "glDisable") && c.args[0] == scissorTest;
        if (c.name == "glClear") frames.emplace_back();
        if (frames.empty()) continue;
        if (c.name == "glClear" || c.name == "glViewport" || c.name == "glFrustum" ||
            c.name == "glScissor" || scissorSwitch) {
            frames.back().push_back(c.text());
        }
    }
    return frames;
}

// The look's scale a sprite draw was made at: its first glow's width in the
// view's pixels over the 26 it spans at k = 1.
double scaleDrawn(const glrec::Draw& draw, int viewWidth) {
    const double across = draw.vertices.at(5).position[0] - draw.vertices.at(4).position[0];
    return across * viewWidth / 2.0 / 26.0;
}

RECT windowRect() {
    return win32script::windowInfo(mainWindow).rect;
}

void expectRect(const RECT& got, const RECT& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

// The primary at (0, 0) and a second monitor.
const RECT primary{0, 0, 800, 600};
const RECT largerLeft{-1024, 0, 0, 768};
const RECT above{0, -600, 800, 0};
const RECT staggered{800, -100, 1440, 380};
// A 16:9 primary and, right of it, a portrait monitor half as wide.
const RECT widePrimary{0, 0, 1600, 900};
const RECT portraitRight{1600, -350, 2400, 1250};

class DeskLayoutTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        win32script::setFocusWindow(win32script::makeForeignWindow(RECT{0, 0, 10, 10}));
    }
    // Saver mode until the n-th wait.
    int runSaver(int waits) {
        quitAtWait(waits);
        return runOrbivane(testInstance(), "/s");
    }
};

TEST_F(DeskLayoutTest, WindowAndViewsForEachLayout) {
    const View leftViews[] = {{1024, 168, 800, 600}, {0, 0, 1024, 768}};
    const View aboveViews[] = {{0, 0, 800, 600}, {0, 600, 800, 600}};
    const View staggeredViews[] = {{0, 0, 800, 600}, {800, 220, 640, 480}};
    const View portraitViews[] = {{0, 350, 1600, 900}, {1600, 0, 800, 1600}};
    const struct {
        const char* name;
        std::vector<RECT> monitors;
        RECT window;
        int show;
        const View* views;
        std::size_t viewCount;
    } cases[] = {
        {"one monitor", {primary}, RECT{0, 0, 800, 600}, SW_SHOWMAXIMIZED, nullptr, 0},
        {"a larger one left of the primary",
         {primary, largerLeft},
         RECT{-1024, 0, 800, 768},
         SW_SHOW,
         leftViews,
         2},
        {"one above the primary",
         {primary, above},
         RECT{0, -600, 800, 600},
         SW_SHOW,
         aboveViews,
         2},
        // Above the primary's right neighbour and below it: no monitor's.
        {"staggered heights",
         {primary, staggered},
         RECT{0, -100, 1440, 600},
         SW_SHOW,
         staggeredViews,
         2},
        {"a portrait one right of a wide primary",
         {widePrimary, portraitRight},
         RECT{0, -350, 2400, 1250},
         SW_SHOW,
         portraitViews,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        SetUp();
        win32script::setMonitors(c.monitors);
        EXPECT_EQ(runSaver(3), 1);
        ASSERT_EQ(win32script::createdWindows().size(), 1u);
        expectRect(windowRect(), c.window);
        const auto& info = win32script::windowInfo(mainWindow);
        EXPECT_EQ(info.exStyle, WS_EX_APPWINDOW | WS_EX_TOPMOST);
        EXPECT_EQ(info.style, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        EXPECT_EQ(callsTo("ShowWindow"), Texts{call("ShowWindow", mainWindow, c.show)});
        EXPECT_EQ(screenWidth, c.window.right - c.window.left);
        EXPECT_EQ(screenHeight, c.window.bottom - c.window.top);
        // The first paint and two updates: the same views every frame.
        const std::vector<Texts> frames = framesDrawn();
        ASSERT_EQ(frames.size(), 3u);
        for (const Texts& frame : frames) EXPECT_EQ(frame, frameCalls(c.views, c.viewCount));
        // Each view's sprites at its own scale, its width over 1024.
        const std::size_t perFrame = c.viewCount == 0 ? 1 : c.viewCount;
        ASSERT_EQ(glrec::draws().size(), 3 * perFrame);
        for (std::size_t i = 0; i < glrec::draws().size(); ++i) {
            const View whole = {0, 0, int(screenWidth), int(screenHeight)};
            const View& v = c.viewCount == 0 ? whole : c.views[i % perFrame];
            EXPECT_NEAR(scaleDrawn(glrec::draws()[i], v.width), v.width / 1024.0, 1e-5)
                << "view " << i % perFrame << " (" << v.width << "x" << v.height << ")";
        }
        // Nothing moved: the layout held.
        EXPECT_TRUE(callsTo("SetWindowPos").empty());
    }
}

TEST_F(DeskLayoutTest, WithoutTheMonitorRoutinesThePrimaryIsCovered) {
    // Windows 95 and NT 4.0, whatever the hardware.
    win32script::user32WithoutMonitors();
    win32script::setMonitors({primary, largerLeft});
    EXPECT_EQ(runSaver(2), 1);
    // The two, the message wait and the display's power routines.
    std::string inUser32 = call("GetProcAddress", GetModuleHandleA("user32.dll"), "");
    inUser32.erase(inUser32.find('"'));
    std::size_t userLookups = 0;
    for (const std::string& lookup : callsTo("GetProcAddress"))
        userLookups += lookup.rfind(inUser32, 0) == 0 ? 1 : 0;
    EXPECT_EQ(userLookups, 5u);
    EXPECT_TRUE(callsTo("EnumDisplayMonitors").empty());
    expectRect(windowRect(), RECT{0, 0, 800, 600});
    EXPECT_EQ(callsTo("ShowWindow"), Texts{call("ShowWindow", mainWindow, SW_SHOWMAXIMIZED)});
    for (const Texts& frame : framesDrawn()) EXPECT_EQ(frame, frameCalls(nullptr, 0));
}

TEST_F(DeskLayoutTest, AChangeWhileRunningMovesTheWindow) {
    const View twoViews[] = {{1024, 168, 800, 600}, {0, 0, 1024, 768}};
    // After the first frame a monitor comes; after the third it goes again.
    auto waits = std::make_shared<int>(0);
    win32script::onWait([waits](DWORD) {
        ++*waits;
        if (*waits == 1) win32script::setMonitors({primary, largerLeft});
        if (*waits == 3) win32script::setMonitors({primary});
        if (*waits == 5) win32script::post(nullptr, WM_QUIT);
    });
    win32script::setMonitors({primary});
    EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);

    EXPECT_EQ(
        callsTo("SetWindowPos"),
        (Texts{call("SetWindowPos", mainWindow, HWND_TOPMOST, -1024, 0, 1824, 768, SWP_NOACTIVATE),
               call("SetWindowPos", mainWindow, HWND_TOPMOST, 0, 0, 800, 600, SWP_NOACTIVATE)}));
    // Out of the maximised state before it can span.
    EXPECT_EQ(callsTo("ShowWindow"), (Texts{call("ShowWindow", mainWindow, SW_SHOWMAXIMIZED),
                                            call("ShowWindow", mainWindow, SW_RESTORE)}));
    // Each move comes between two frames, after the earlier one's calls: the
    // resize's whole-window projection, and on the way back to one view that
    // projection once more from the move itself.
    const View wide = {0, 0, 1824, 768};
    const View single = {0, 0, 800, 600};
    const auto projection = [](const View& v) {
        const Texts placed = frameCalls(&v, 1);
        return Texts{placed[2], placed[3]};
    };
    Texts first = frameCalls(nullptr, 0);
    for (const std::string& t : projection(wide)) first.push_back(t);
    Texts third = frameCalls(twoViews, 2);
    for (int i = 0; i < 2; ++i) {
        for (const std::string& t : projection(single)) third.push_back(t);
    }
    const std::vector<Texts> frames = framesDrawn();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0], first);
    EXPECT_EQ(frames[1], frameCalls(twoViews, 2));
    EXPECT_EQ(frames[2], third);
    EXPECT_EQ(frames[3], frameCalls(nullptr, 0));
    EXPECT_EQ(frames[4], frameCalls(nullptr, 0));
    // The scale follows: the primary's, then each monitor's, then the primary's again.
    const View drawnIn[] = {single,      twoViews[0], twoViews[1], twoViews[0],
                            twoViews[1], single,      single};
    ASSERT_EQ(glrec::draws().size(), std::size(drawnIn));
    for (std::size_t i = 0; i < std::size(drawnIn); ++i) {
        EXPECT_NEAR(scaleDrawn(glrec::draws()[i], drawnIn[i].width), drawnIn[i].width / 1024.0,
                    1e-5)
            << "draw " << i;
    }
    expectRect(windowRect(), RECT{0, 0, 800, 600});
    EXPECT_EQ(theScreenLayout.viewCount, 0);
}

// A failed origin read gives 0, a legal origin once a monitor lies left of
// or above the primary: the monitors' union tells it, at start-up and after
// a change, and the reading is tried again until it agrees.
TEST_F(DeskLayoutTest, AFailedOriginReadIsSeenOnADeskLeftOrAbove) {
    const RECT aboveLeft{-800, -200, 0, 400};
    const struct {
        const char* name;
        std::vector<RECT> atStart;
        std::vector<RECT> changed;  // empty: no change
        int metric;
        RECT window;
    } cases[] = {
        {"start, x", {primary, aboveLeft}, {}, SM_XVIRTUALSCREEN, RECT{-800, -200, 800, 600}},
        {"start, y", {primary, aboveLeft}, {}, SM_YVIRTUALSCREEN, RECT{-800, -200, 800, 600}},
        {"change, x",
         {primary},
         {primary, largerLeft},
         SM_XVIRTUALSCREEN,
         RECT{-1024, 0, 800, 768}},
        {"change, y",
         {primary},
         {primary, aboveLeft},
         SM_YVIRTUALSCREEN,
         RECT{-800, -200, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Which GetSystemMetrics call reads the origin first on the desk to
        // be checked, from a run without the fault.
        std::size_t nth = 0;
        for (bool faulted : {false, true}) {
            resetHost();
            SetUp();
            win32script::setMonitors(c.atStart);
            if (faulted) win32script::faults().arm(nth, "GetSystemMetrics");
            auto waits = std::make_shared<int>(0);
            auto before = std::make_shared<std::size_t>(0);
            // The window under each frame presented after the desk was set.
            auto covered = std::make_shared<std::vector<RECT>>();
            const std::vector<RECT> changed = c.changed;
            win32script::onWait([waits, before, covered, changed](DWORD) {
                ++*waits;
                if (*waits == 1 && !changed.empty()) {
                    *before = callsTo("GetSystemMetrics").size();
                    covered->clear();
                    win32script::setMonitors(changed);
                    win32script::post(mainWindow, WM_DISPLAYCHANGE, 32, 0);
                }
                if (*waits == 4) win32script::post(nullptr, WM_QUIT);
            });
            win32script::onSwapBuffers([covered](bool) { covered->push_back(windowRect()); });
            EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);
            if (faulted) {
                EXPECT_EQ(win32script::faults().failed(), "GetSystemMetrics");
                ASSERT_GE(covered->size(), 2u);
                for (const RECT& r : *covered) expectRect(r, c.window);
                continue;
            }
            const Texts read = callsTo("GetSystemMetrics");
            for (std::size_t i = *before; i < read.size() && nth == 0; ++i) {
                if (read[i] == call("GetSystemMetrics", c.metric)) nth = i + 1;
            }
            ASSERT_NE(nth, 0u);
        }
    }
}

TEST_F(DeskLayoutTest, DisplayChangeReadsTheMonitorsAtOnce) {
    win32script::setMonitors({primary});
    auto waits = std::make_shared<int>(0);
    win32script::onWait([waits](DWORD) {
        if (++*waits == 1) {
            win32script::setMonitors({primary, above});
            // The message alone, before any frame's check, moves the window.
            win32script::send(mainWindow, WM_DISPLAYCHANGE, 32, 0);
            EXPECT_EQ(callsTo("SetWindowPos").size(), 1u);
            win32script::post(nullptr, WM_QUIT);
        }
    });
    EXPECT_EQ(runOrbivane(testInstance(), "/s"), 1);
    expectRect(windowRect(), RECT{0, -600, 800, 600});
    EXPECT_EQ(theScreenLayout.viewCount, 2);
}

TEST_F(DeskLayoutTest, PreviewIgnoresTheMonitors) {
    HWND parent = win32script::makeForeignWindow(RECT{10, 20, 210, 170});
    win32script::setMonitors({primary, largerLeft});
    quitAtWait(2);
    EXPECT_EQ(runOrbivane(testInstance(), ("/p " + decimal(parent)).c_str()), 1);
    EXPECT_TRUE(callsTo("EnumDisplayMonitors").empty());
    EXPECT_EQ(theScreenLayout.viewCount, 0);
    // Its sprites at the preview's own scale: its width, 200, over 1024.
    ASSERT_FALSE(glrec::draws().empty());
    for (const glrec::Draw& draw : glrec::draws())
        EXPECT_NEAR(scaleDrawn(draw, 200), 200 / 1024.0, 1e-5);

    // The message gets the default handling there, and moves nothing.
    resetHost();
    HWND window = createRenderingWindow();
    runMode = preview;
    win32script::setDefWindowProcResult(5);
    win32script::clearCalls();
    EXPECT_EQ(windowProc(window, WM_DISPLAYCHANGE, 32, 0), 5);
    EXPECT_EQ(win32script::calls(), Texts{call("DefWindowProcA", window, WM_DISPLAYCHANGE, 32)});
}

}  // namespace
