// GoogleTest first: Xlib's None macro would break its headers.
// clang-format off
#include <gtest/gtest.h>

#include "x11/sight.h"
// clang-format on

#include <X11/extensions/dpms.h>

#include <string>
#include <vector>

#include "render/scene_time.h"
#include "tests/host_services/recording_host.h"
#include "tests/x11/sight_events.h"

namespace {

using sightEvents::mapping;
using sightEvents::visibility;

constexpr Window ours = 0x400001;

// The server's power state as the table of calls answers it.
struct Power {
    bool extension = true;
    bool capable = true;
    CARD16 level = DPMSModeOn;
    BOOL enabled = True;
    Status status = 1;
    int reads = 0;
};
Power power;

XCalls powerCalls() {
    XCalls calls{};
    calls.dpmsQueryExtension = [](Display*, int*, int*) -> Bool { return power.extension; };
    calls.dpmsCapable = [](Display*) -> Bool { return power.capable; };
    calls.dpmsInfo = [](Display*, CARD16* level, BOOL* enabled) -> Status {
        ++power.reads;
        *level = power.level;
        *enabled = power.enabled;
        return power.status;
    };
    return calls;
}

class SightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        power = Power{};
        hostrec::reset();
    }
    // The scene's time runs again for the next test.
    void TearDown() override { sceneSeenAgain(); }
    XCalls calls = powerCalls();
    const DrawnWindow drawn{ours, 1280, 720, None, None};
};

// The window's map state and what covers it, under any power: only a mapped
// window that is not wholly covered is seen. A compositing manager reports
// every window unobscured; unmapped (minimised, another desk) still counts.
TEST_F(SightTest, OnlyAMappedWindowNotWhollyCoveredIsSeen) {
    power.extension = false;
    const struct {
        const char* name;
        int mapState;
        std::vector<XEvent> events;
        bool seen;
    } cases[] = {
        {"ours, as made", IsViewable, {}, true},
        {"a foreign one unmapped at the start", IsUnmapped, {}, false},
        {"mapped later", IsUnmapped, {mapping(MapNotify, ours)}, true},
        // Mapped in a window not mapped yet (a settings dialog's preview).
        {"under an unmapped ancestor", IsUnviewable, {}, false},
        {"the ancestor mapped", IsUnviewable, {visibility(ours, VisibilityUnobscured)}, true},
        {"unmapped", IsViewable, {mapping(UnmapNotify, ours)}, false},
        {"unmapped and mapped again",
         IsViewable,
         {mapping(UnmapNotify, ours), mapping(MapNotify, ours)},
         true},
        {"wholly covered", IsViewable, {visibility(ours, VisibilityFullyObscured)}, false},
        {"partly covered", IsViewable, {visibility(ours, VisibilityPartiallyObscured)}, true},
        {"uncovered",
         IsViewable,
         {visibility(ours, VisibilityFullyObscured), visibility(ours, VisibilityUnobscured)},
         true},
        // Mapped again elsewhere, it is as the next VisibilityNotify says.
        {"covered, unmapped, mapped",
         IsViewable,
         {visibility(ours, VisibilityFullyObscured), mapping(UnmapNotify, ours),
          mapping(MapNotify, ours)},
         true},
        {"unmapped under a compositor",
         IsViewable,
         {visibility(ours, VisibilityUnobscured), mapping(UnmapNotify, ours)},
         false},
    };
    for (const auto& c : cases) {
        Sight sight(calls, nullptr, drawn, c.mapState, false);
        for (const XEvent& e : c.events) sight.noteEvent(e);
        sight.checkPower(0);
        EXPECT_EQ(sight.seen(), c.seen) << c.name;
    }
    EXPECT_EQ(power.reads, 0) << "a server without DPMS is never asked";
}

// The power state where the server has DPMS: only On, or DPMS switched off,
// leaves the window seen; a failed reading changes nothing.
TEST_F(SightTest, OnlyAPoweredDisplayIsSeen) {
    const struct {
        const char* name;
        bool extension;
        bool capable;
        CARD16 level;
        BOOL enabled;
        Status status;
        bool seen;
    } cases[] = {
        {"on", true, true, DPMSModeOn, True, 1, true},
        {"standby", true, true, DPMSModeStandby, True, 1, false},
        {"suspend", true, true, DPMSModeSuspend, True, 1, false},
        {"off", true, true, DPMSModeOff, True, 1, false},
        {"DPMS disabled", true, true, DPMSModeOff, False, 1, true},
        {"no extension (Xvfb)", false, true, DPMSModeOff, True, 1, true},
        {"not capable", true, false, DPMSModeOff, True, 1, true},
        {"reading failed", true, true, DPMSModeOff, True, 0, true},
    };
    for (const auto& c : cases) {
        power = Power{c.extension, c.capable, c.level, c.enabled, c.status, 0};
        Sight sight(calls, nullptr, drawn, IsViewable, false);
        sight.checkPower(5);
        EXPECT_EQ(sight.seen(), c.seen) << c.name;
    }
}

// About once a second, and only while the window shows: hidden it needs no
// reading, and when it shows again the power is read at once.
TEST_F(SightTest, ThePowerIsReadOnceASecondWhileTheWindowShows) {
    Sight sight(calls, nullptr, drawn, IsViewable, false);
    std::vector<int> readsAt;
    const auto check = [&](std::uint32_t ms) {
        const int before = power.reads;
        sight.checkPower(ms);
        if (power.reads > before) readsAt.push_back(static_cast<int>(ms));
    };
    for (std::uint32_t ms : {100u, 500u, 1099u, 1100u, 2099u, 2100u}) check(ms);
    EXPECT_EQ(readsAt, (std::vector<int>{100, 1100, 2100}));

    readsAt.clear();
    sight.noteEvent(visibility(ours, VisibilityFullyObscured));
    for (std::uint32_t ms : {3200u, 4300u, 5400u}) check(ms);
    EXPECT_TRUE(readsAt.empty());
    sight.noteEvent(visibility(ours, VisibilityUnobscured));
    check(5450);
    check(5500);
    EXPECT_EQ(readsAt, std::vector<int>{5450});

    // Across the clock's wrap as well.
    Sight wrapped(calls, nullptr, drawn, IsViewable, false);
    power.reads = 0;
    wrapped.checkPower(0xffffff00u);
    wrapped.checkPower(0x100u);
    EXPECT_EQ(power.reads, 1);
    wrapped.checkPower(0x300u);
    EXPECT_EQ(power.reads, 2);
}

// A seen window sleeps until its frame; one its window hides sleeps until an
// event; one the power hides wakes for the next reading.
TEST_F(SightTest, AnUnseenWindowSleepsUntilSomethingCanChange) {
    Sight sight(calls, nullptr, drawn, IsViewable, false);
    sight.checkPower(1000);
    EXPECT_EQ(sight.waitMs(22, 1005), 22);
    power.level = DPMSModeOff;
    sight.checkPower(2000);
    ASSERT_FALSE(sight.seen());
    EXPECT_EQ(sight.waitMs(22, 2000), 1000);
    EXPECT_EQ(sight.waitMs(0, 2600), 400);
    EXPECT_EQ(sight.waitMs(22, 3000), 0);
    EXPECT_EQ(sight.waitMs(22, 3500), 0);
    sight.noteEvent(mapping(UnmapNotify, ours));
    EXPECT_EQ(sight.waitMs(22, 3500), -1);
    EXPECT_EQ(sight.waitMs(0, 3500), -1);
}

// The animation holds still while nobody sees it and goes on where it
// stopped: no frame falls due while hidden, and the first one after counts
// only the time since the window came back.
TEST_F(SightTest, TheScenesTimeIsHeldWhileUnseenAndCountsFromTheReturn) {
    Sight sight(calls, nullptr, drawn, IsViewable, false);
    sight.tellScene();
    sceneTakeStep();
    hostrec::advanceClock(30);
    EXPECT_EQ(sceneMsSinceStep(), 30.0f);

    const XEvent hiding[] = {mapping(UnmapNotify, ours), visibility(ours, VisibilityFullyObscured)};
    const XEvent showing[] = {mapping(MapNotify, ours), visibility(ours, VisibilityUnobscured)};
    for (int i = 0; i < 2; ++i) {
        sceneTakeStep();
        sight.noteEvent(hiding[i]);
        sight.tellScene();
        hostrec::advanceClock(60000);
        EXPECT_EQ(sceneMsSinceStep(), 0.0f) << i;
        EXPECT_EQ(sceneTakeStep(), 0.0f) << i;
        sight.noteEvent(showing[i]);
        sight.tellScene();
        hostrec::advanceClock(22);
        // Told again that it is seen, the step is not started over.
        sight.tellScene();
        EXPECT_EQ(sceneTakeStep(), 22.0f) << i;
    }
    // The power off holds it the same way.
    power.level = DPMSModeSuspend;
    sight.checkPower(0);
    sight.tellScene();
    hostrec::advanceClock(5000);
    EXPECT_EQ(sceneMsSinceStep(), 0.0f);

    // A window unseen from the start holds it from the start.
    power.level = DPMSModeOn;
    sight.checkPower(Sight::powerReadMs);
    sight.tellScene();
    hostrec::advanceClock(1);
    ASSERT_EQ(sceneMsSinceStep(), 1.0f);
    Sight unmapped(calls, nullptr, drawn, IsUnmapped, false);
    unmapped.tellScene();
    hostrec::advanceClock(500);
    EXPECT_EQ(sceneMsSinceStep(), 0.0f);
}

}  // namespace
