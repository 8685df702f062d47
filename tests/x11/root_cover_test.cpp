// GoogleTest first: Xlib's None macro would break its headers.
// clang-format off
#include <gtest/gtest.h>

#include "x11/sight.h"
// clang-format on

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/x11/sight_events.h"
#include "x11/events.h"

namespace {

constexpr Window root = 0x2a0;
constexpr Window first = 0x400001;
constexpr Window second = 0x600001;
constexpr int width = 1280;
constexpr int height = 720;

// The root's children as the server answers for them.
std::map<Window, XWindowAttributes> server;

XWindowAttributes child(int x, int y, int w, int h, int border, int mapState,
                        int windowClass = InputOutput) {
    XWindowAttributes a{};
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.border_width = border;
    a.map_state = mapState;
    a.c_class = windowClass;
    return a;
}

XCalls treeCalls() {
    XCalls calls{};
    calls.dpmsQueryExtension = [](Display*, int*, int*) -> Bool { return False; };
    calls.dpmsCapable = [](Display*) -> Bool { return False; };
    calls.queryTree = [](Display*, Window, Window* rootOut, Window* parent, Window** children,
                         unsigned* count) -> Status {
        *rootOut = root;
        *parent = None;
        *count = static_cast<unsigned>(server.size());
        // Freed by XFree, that is by free().
        *children = static_cast<Window*>(std::malloc(sizeof(Window) * (server.size() + 1)));
        unsigned i = 0;
        for (const auto& [window, attributes] : server) (*children)[i++] = window;
        return 1;
    };
    calls.getWindowAttributes = [](Display*, Window window, XWindowAttributes* out) -> Status {
        const auto it = server.find(window);
        if (it == server.end()) return 0;
        *out = it->second;
        return 1;
    };
    return calls;
}

// Events as SubstructureNotify on the root brings them.
XEvent created(Window window) {
    return sightEvents::created(root, window);
}
XEvent mapping(int type, Window window) {
    return sightEvents::mapping(type, window, root);
}
XEvent configured(Window window, int x, int y, int w, int h) {
    return sightEvents::configured(root, window, x, y, w, h);
}
XEvent destroyed(Window window) {
    return sightEvents::destroyed(root, window);
}
XEvent reparented(Window window, Window parent) {
    return sightEvents::reparented(root, window, parent);
}

// The root is hidden only while one mapped InputOutput child covers it all,
// as the tree reads at the start and as its children change after.
TEST(RootCover, OnlyOneMappedWindowOverAllOfItHidesTheRoot) {
    const XWindowAttributes whole = child(0, 0, width, height, 0, IsViewable);
    const struct {
        const char* name;
        std::map<Window, XWindowAttributes> atStart;
        std::vector<XEvent> events;
        bool seen;
    } cases[] = {
        {"no window", {}, {}, true},
        {"one over it all", {{first, whole}}, {}, false},
        {"one beyond it",
         {{first, child(-5, -5, width + 10, height + 10, 0, IsViewable)}},
         {},
         false},
        {"its border makes up the rest",
         {{first, child(0, 0, width - 2, height - 2, 1, IsViewable)}},
         {},
         false},
        {"a pixel short", {{first, child(1, 0, width, height, 0, IsViewable)}}, {}, true},
        {"unmapped", {{first, child(0, 0, width, height, 0, IsUnmapped)}}, {}, true},
        {"input only", {{first, child(0, 0, width, height, 0, IsViewable, InputOnly)}}, {}, true},
        {"two halves",
         {{first, child(0, 0, width / 2, height, 0, IsViewable)},
          {second, child(width / 2, 0, width / 2, height, 0, IsViewable)}},
         {},
         true},
        {"unmapped later", {{first, whole}}, {mapping(UnmapNotify, first)}, true},
        {"moved aside", {{first, whole}}, {configured(first, 0, 40, width, height)}, true},
        {"destroyed", {{first, whole}}, {destroyed(first)}, true},
        {"taken into a frame", {{first, whole}}, {reparented(first, 0x800001)}, true},
        {"another mapped", {{first, whole}}, {mapping(MapNotify, second)}, false},
    };
    for (const auto& c : cases) {
        server = c.atStart;
        XCalls calls = treeCalls();
        const DrawnWindow drawn{root, width, height, None, None};
        Sight sight(calls, nullptr, drawn, IsViewable, true);
        for (const XEvent& e : c.events) {
            ASSERT_EQ(classifyEvent(e, drawn), XAction::sight) << c.name;
            sight.noteEvent(e);
        }
        EXPECT_EQ(sight.seen(), c.seen) << c.name;
    }
}

// A window made after the start: mapped it covers the root, and the root
// grown past it (RandR) shows again.
TEST(RootCover, WindowsMadeLaterAndTheRootsSizeCount) {
    server.clear();
    XCalls calls = treeCalls();
    DrawnWindow drawn{root, width, height, None, None};
    Sight sight(calls, nullptr, drawn, IsViewable, true);
    server[first] = child(0, 0, width, height, 0, IsUnmapped);
    sight.noteEvent(created(first));
    EXPECT_TRUE(sight.seen());
    sight.noteEvent(mapping(MapNotify, first));
    EXPECT_FALSE(sight.seen());
    drawn.width = 1920;
    EXPECT_TRUE(sight.seen());
    sight.noteEvent(configured(first, 0, 0, 1920, height));
    EXPECT_FALSE(sight.seen());
    // Given back to the root by a window manager that ends.
    sight.noteEvent(reparented(first, 0x800001));
    EXPECT_TRUE(sight.seen());
    server[first] = child(0, 0, 1920, height, 0, IsViewable);
    sight.noteEvent(reparented(first, root));
    EXPECT_FALSE(sight.seen());
    // A window gone before its creation was read is no cover.
    sight.noteEvent(created(second));
    sight.noteEvent(mapping(MapNotify, second));
    sight.noteEvent(destroyed(first));
    EXPECT_TRUE(sight.seen());
}

// A child known to cover the root, asked about again once it has gone (the
// error about it ignored): what was known of it is forgotten, or the root
// would stay covered, undrawn, for good.
TEST(RootCover, AChildGoneWhenAskedAboutAgainIsForgotten) {
    server = {{first, child(0, 0, width, height, 0, IsViewable)}};
    XCalls calls = treeCalls();
    const DrawnWindow drawn{root, width, height, None, None};
    Sight sight(calls, nullptr, drawn, IsViewable, true);
    EXPECT_FALSE(sight.seen());
    server.clear();
    // Given back to the root (by a window manager that ends) as it goes.
    sight.noteEvent(reparented(first, root));
    EXPECT_TRUE(sight.seen());
}

// Other windows watch nothing of their children.
TEST(RootCover, AWindowOtherThanTheRootWatchesNoChildren) {
    server = {{first, child(0, 0, width, height, 0, IsViewable)}};
    XCalls calls = treeCalls();
    calls.queryTree = [](Display*, Window, Window*, Window*, Window**, unsigned*) -> Status {
        ADD_FAILURE() << "the tree read";
        return 0;
    };
    const DrawnWindow drawn{root, width, height, None, None};
    Sight sight(calls, nullptr, drawn, IsViewable, false);
    sight.noteEvent(mapping(MapNotify, first));
    EXPECT_TRUE(sight.seen());
}

}  // namespace
