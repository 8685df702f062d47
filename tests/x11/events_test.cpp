// GoogleTest first: Xlib's None macro would break its headers.
// clang-format off
#include <gtest/gtest.h>

#include "x11/events.h"
// clang-format on

#include "render/scene.h"
#include "tests/gl/recording_gl.h"
#include "tests/x11/sight_events.h"

namespace {

using sightEvents::mapping;
using sightEvents::visibility;

// The two ids only need to differ from each other and from None, which is 0 and means no window.
constexpr Window ours = 0x400001;
constexpr Window other = 0x600001;
// Distinct atoms, so that a case can hold one right and the other wrong: the cases use 999 as a
// protocol and 77 as a message type that match neither.
constexpr Atom protocols = 301;
constexpr Atom deleteWindow = 302;
// GLX numbers its errors from a base the server assigns, so GLXBadDrawable is 160 + 2 = 162 here,
// well clear of the core error codes, which end at 17. The sum has to fit the unsigned char of an
// error code.
constexpr int glxBase = 160;

// Sets the window member and leaves the event member, which xany.window overlays, at 0. A
// classifier that read xany.window for this type would miss our window.
XEvent configure(Window window, int width, int height) {
    XEvent e{};
    e.type = ConfigureNotify;
    e.xconfigure.window = window;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    return e;
}

XEvent destroyed(Window window) {
    XEvent e{};
    e.type = DestroyNotify;
    e.xdestroywindow.window = window;
    return e;
}

// The atom goes in through data.l[0] whatever the format says, so the 8-bit case differs from a
// real close request in its format alone.
XEvent clientMessage(Window window, Atom type, int format, Atom what) {
    XEvent e{};
    e.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = type;
    e.xclient.format = format;
    e.xclient.data.l[0] = static_cast<long>(what);
    return e;
}

// For key, focus and expose events xany.window lies over the event's own window member, so one
// helper serves them all. Structure events such as DestroyNotify keep their window one member
// later and need their own helpers.
XEvent ofType(int type, Window window) {
    XEvent e{};
    e.type = type;
    e.xany.window = window;
    return e;
}

TEST(XEvents, EventsOnOurWindowResizeStopOrAreIgnored) {
    // Both draw in the same window at the same size and differ only in the close atoms. Sizes in
    // the configure cases are compared with this 800x600.
    const DrawnWindow own{ours, 800, 600, protocols, deleteWindow};
    const DrawnWindow foreign{ours, 800, 600, None, None};
    struct Case {
        const char* name;
        XEvent event;
        // A reference, so the window descriptions above must outlive the table.
        const DrawnWindow& drawn;
        XAction expected;
    };
    // A change of either dimension is a resize: 1024x600 and 800x601 both differ from 800x600,
    // while a move reports 800x600 again and is ignored. A close request needs the window, message
    // type, format and protocol all to match.
    const Case cases[] = {
        {"new size", configure(ours, 1024, 600), foreign, XAction::resize},
        {"new height only", configure(ours, 800, 601), own, XAction::resize},
        {"moved, same size", configure(ours, 800, 600), foreign, XAction::ignore},
        {"another window's size", configure(other, 1024, 768), foreign, XAction::ignore},
        {"ours destroyed", destroyed(ours), foreign, XAction::stop},
        {"another destroyed", destroyed(other), foreign, XAction::ignore},
        {"close request", clientMessage(ours, protocols, 32, deleteWindow), own, XAction::stop},
        {"other protocol", clientMessage(ours, protocols, 32, 999), own, XAction::ignore},
        {"other message type", clientMessage(ours, 77, 32, deleteWindow), own, XAction::ignore},
        {"8-bit format", clientMessage(ours, protocols, 8, deleteWindow), own, XAction::ignore},
        {"close request to another", clientMessage(other, protocols, 32, deleteWindow), own,
         XAction::ignore},
        // A foreign window has no close protocol of ours: None must not match None.
        {"no protocols", clientMessage(ours, None, 32, None), foreign, XAction::ignore},
        {"key down", ofType(KeyPress, ours), own, XAction::key},
        {"key up", ofType(KeyRelease, ours), own, XAction::key},
        {"key elsewhere", ofType(KeyPress, other), own, XAction::ignore},
        {"focus lost", ofType(FocusOut, ours), own, XAction::focusLost},
        {"focus lost elsewhere", ofType(FocusOut, other), own, XAction::ignore},
        {"focus gained", ofType(FocusIn, ours), own, XAction::ignore},
        {"expose", ofType(Expose, ours), own, XAction::ignore},
        {"map", mapping(MapNotify, ours), own, XAction::sight},
        {"unmap", mapping(UnmapNotify, ours), foreign, XAction::sight},
        {"covered", visibility(ours, VisibilityFullyObscured), foreign, XAction::sight},
        {"another's map", mapping(MapNotify, other), own, XAction::ignore},
        {"another's unmap", mapping(UnmapNotify, other), foreign, XAction::ignore},
        {"another covered", visibility(other, VisibilityFullyObscured), own, XAction::ignore},
        {"reparent", sightEvents::reparented(ours, ours, 0x800001), own, XAction::ignore},
        // The root's children, which only the root selects: to what covers it.
        {"a child mapped", mapping(MapNotify, other, ours), foreign, XAction::sight},
        {"another's child mapped", mapping(MapNotify, 0x700001, other), foreign, XAction::ignore},
    };
    for (const Case& c : cases) EXPECT_EQ(classifyEvent(c.event, c.drawn), c.expected) << c.name;
}

// The sprites' reach, from the last frame's first glow: 13 px 1024 wide, and
// k = the window's width / 1024 times that in any other.
double glowReachDrawn(int width) {
    // Reads the last recorded draw, so a frame has to be rendered before each call.
    const glrec::Draw& draw = glrec::draws().back();
    // At 640 wide the expected reach is 13 * 640 / 1024 = 8.125 px. Width scales both this result
    // and the expected value, so the corner distance that satisfies the test is 4 * 13 / 1024,
    // about 0.0508, at every size.
    return (draw.vertices.at(5).position[0] - draw.vertices.at(4).position[0]) * width / 4.0;
}

TEST(XEvents, AResizeFitsTheViewAndTheSpritesFollowTheWidth) {
    // The recorder is shared state, so it is cleared before the scene is set up and draws its
    // first frame.
    glrec::reset();
    initScene(640, 480);
    // Not const, unlike the windows of the test above: followResize writes the new size into it.
    DrawnWindow drawn{ours, 640, 480, None, None};
    renderFrame();
    EXPECT_NEAR(glowReachDrawn(640), 13.0 * 640 / 1024, 1e-4);
    // Each size must differ from the one before, since drawn carries over and an unchanged size
    // would classify as ignore. The first keeps the width at 640 and changes only the height, so
    // the reach has to stay 8.125 px; at 1280 it doubles to 16.25.
    const struct {
        int width;
        int height;
    } sizes[] = {{640, 1536}, {1280, 768}, {1280, 540}, {300, 200}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        const XEvent resized = configure(ours, size.width, size.height);
        // Classified before followResize, because afterwards drawn already holds the new size and
        // the same event would count as a mere move.
        ASSERT_EQ(classifyEvent(resized, drawn), XAction::resize);
        followResize(drawn, resized.xconfigure);
        EXPECT_EQ(drawn.width, size.width);
        EXPECT_EQ(drawn.height, size.height);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[3], size.height);
        // The reach is read from recorded vertices, so it shows the new size only after another
        // frame.
        renderFrame();
        EXPECT_NEAR(glowReachDrawn(size.width), 13.0 * size.width / 1024, 1e-4);
    }
}

// Only our window gone ends the run; another client's window gone before our
// request about it (a root child between its CreateNotify and our question)
// is no fault of ours.
TEST(XEvents, OurWindowGoneStopsCleanlyOthersAreIgnoredOtherErrorsAreFatal) {
    constexpr Window theirs = 0x600001;
    constexpr Window unknown = None;
    struct Case {
        const char* name;
        // As wide as XErrorEvent's error_code. The table's sums, up to 160 + 12 = 172, are
        // constants that fit, so the braces accept them without a cast.
        unsigned char code;
        int glxErrorBase;
        XID resource;
        Window drawn;
        XAction expected;
    };
    // Another window's id excuses only BadWindow and BadDrawable; BadMatch stays fatal whichever
    // window it names. GLXBadCurrentWindow stops the run even with resource 0, so it cannot depend
    // on the id matching ours.
    const Case cases[] = {
        {"BadWindow", BadWindow, glxBase, ours, ours, XAction::stop},
        {"BadDrawable", BadDrawable, glxBase, ours, ours, XAction::stop},
        {"BadWindow, another's", BadWindow, glxBase, theirs, ours, XAction::ignore},
        {"BadDrawable, another's", BadDrawable, glxBase, theirs, ours, XAction::ignore},
        // Before our window is known no error is about it.
        {"BadWindow, ours not known", BadWindow, glxBase, ours, unknown, XAction::ignore},
        {"GLXBadDrawable", glxBase + 2, glxBase, ours, ours, XAction::stop},
        {"GLXBadCurrentWindow", glxBase + 5, glxBase, 0, ours, XAction::stop},
        {"GLXBadWindow", glxBase + 12, glxBase, ours, ours, XAction::stop},
        {"GLXBadContext", glxBase + 0, glxBase, ours, ours, XAction::fatal},
        // Without the extension's base, code 2 is BadValue, not GLX's bad drawable.
        {"2 without GLX", BadValue, 0, ours, ours, XAction::fatal},
        {"BadMatch", BadMatch, glxBase, ours, ours, XAction::fatal},
        {"BadMatch, another's", BadMatch, glxBase, theirs, ours, XAction::fatal},
        {"BadAccess", BadAccess, glxBase, ours, ours, XAction::fatal},
        {"BadAlloc", BadAlloc, glxBase, ours, ours, XAction::fatal},
        {"BadValue", BadValue, glxBase, ours, ours, XAction::fatal},
    };
    for (const Case& c : cases) {
        // The request codes and serial stay zero: the verdict has to come from the error code, the
        // resource, the GLX base and the drawn window.
        XErrorEvent error{};
        error.type = 0;
        error.error_code = c.code;
        error.resourceid = c.resource;
        EXPECT_EQ(classifyError(error, c.glxErrorBase, c.drawn), c.expected) << c.name;
    }
}

}  // namespace
