#include "host/frame_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/host/pacing_cases.h"

namespace {

// A millisecond clock shared by the timer and the connection.
struct Clock {
    float now = 0.0f;
};

struct FakeTimer {
    explicit FakeTimer(Clock& c) : clock(c) {}
    Clock& clock;
    float last = 0.0f;
    float sinceLastTick() const { return clock.now - last; }
    float tick() {
        const float interval = clock.now - last;
        last = clock.now;
        return interval;
    }
};

// The two ways the hosts' steps meet the connection. X11: events reach the
// socket at given times; the host reads them into the client's queue when it
// handles events and during the sync that ends each frame, as Xlib does, and
// its wait wakes only for events still on the socket, so it does not wait
// while the queue holds one. Wayland: nothing is read during the frame, the
// wait reads and dispatches what came (at once when something already has),
// and there is no scene to run until the first surface is configured.
enum class Style { x11, wayland };

struct FakeHost {
    FakeHost(Clock& c, Style s) : clock(c), style(s) {}
    Clock& clock;
    Style style;
    float renderMs = 3.0f;
    std::vector<float> destroyAt;  // the window's end reaches the socket then
    bool errorInFrame = false;     // a BadDrawable comes back from the frame's sync
    bool configured = true;        // Wayland: the first configure has come
    float configureAt = 0.0f;      // ... or comes then
    int queued = 0;
    bool goneInFrame = false;
    std::vector<float> frameTicks;
    std::vector<int> waits;
    int drawsNotUpdated = 0;

    void readSocket() {
        for (auto it = destroyAt.begin(); it != destroyAt.end();) {
            if (*it <= clock.now) {
                ++queued;
                it = destroyAt.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool handleEvents() {
        if (style == Style::x11) readSocket();
        const bool destroyed = queued > 0;
        queued = 0;
        return !destroyed;
    }
    bool ready() const { return configured; }
    void update(float elapsedMs) {
        frameTicks.push_back(elapsedMs);
        if (frameTicks.size() > 100000) throw std::runtime_error("the loop never ends");
    }
    void draw(bool updated) {
        if (!updated) {
            ++drawsNotUpdated;
            return;
        }
        clock.now += renderMs;
        if (style == Style::x11) readSocket();  // the sync
        goneInFrame = errorInFrame;
    }
    bool stopped() const { return goneInFrame; }
    void wait(int ms) {
        if (style == Style::x11 && queued > 0) return;
        waits.push_back(ms);
        if (waits.size() > 100000) throw std::runtime_error("the loop spins");
        float wake = ms < 0 ? 1e30f : clock.now + static_cast<float>(ms);
        for (float at : destroyAt)
            if (at < wake) wake = at > clock.now ? at : clock.now;
        if (!configured && configureAt < wake)
            wake = configureAt > clock.now ? configureAt : clock.now;
        if (wake > clock.now) clock.now = wake;
        if (!configured && configureAt <= clock.now) configured = true;
        if (style == Style::wayland) readSocket();
    }
};

struct Loop {
    explicit Loop(Style s = Style::x11) : x(clock, s) {}
    Clock clock;
    FakeTimer timer{clock};
    FakeHost x;
    void run(float intervalMs) { runFrameLoop(x, timer, intervalMs); }
};

constexpr Style styles[] = {Style::x11, Style::wayland};

const char* nameOf(Style s) {
    return s == Style::x11 ? "x11" : "wayland";
}

TEST(FrameLoop, HeldToThePacingRuleOfEveryHost) {
    for (const Style style : styles)
        for (const PacingCase& c : pacingCases) {
            SCOPED_TRACE(::testing::Message() << nameOf(style) << ": " << c.name);
            Loop loop(style);
            if (c.firstFrame) {
                // Nothing has ticked yet: the frame comes before any wait.
                loop.x.destroyAt = {1.0f};
                loop.run(c.intervalMs);
                ASSERT_FALSE(loop.x.frameTicks.empty());
                EXPECT_EQ(loop.x.frameTicks.front(), c.sinceMs);
                continue;
            }
            if (!(c.sinceMs > 0.0f)) continue;
            // The first frame renders for the case's reading; the loop then reads it.
            loop.x.renderMs = c.sinceMs;
            loop.x.destroyAt = {c.sinceMs + 0.5f};
            loop.run(c.intervalMs);
            // It waits, then draws when the frame is due (the next frame's sync reads the destroy)
            // or wakes to the destroy. On Wayland the wait after that frame reads it.
            if (style == Style::x11) {
                EXPECT_EQ(loop.x.waits, std::vector<int>{c.waitMs});
            } else {
                ASSERT_EQ(loop.x.waits.size(), c.due ? 2u : 1u);
                EXPECT_EQ(loop.x.waits.front(), c.waitMs);
            }
            if (c.due) {
                ASSERT_EQ(loop.x.frameTicks.size(), 2u);
                EXPECT_EQ(loop.x.frameTicks[1], c.sinceMs);
            } else {
                EXPECT_EQ(loop.x.frameTicks.size(), 1u);
            }
        }
}

TEST(FrameLoop, AnEventReadDuringTheFramesSyncIsHandledWithoutWaiting) {
    // A 5 s -delay, and the window destroyed while the first frame renders:
    // its DestroyNotify is in the queue, not on the socket, when the frame ends.
    Loop loop;
    loop.x.renderMs = 10.0f;
    loop.x.destroyAt = {4.0f};
    loop.run(5000.0f);
    EXPECT_EQ(loop.x.frameTicks.size(), 1u);
    EXPECT_TRUE(loop.x.waits.empty());
    EXPECT_EQ(loop.clock.now, 10.0f);
}

TEST(FrameLoop, FramesComeEveryIntervalAndTheWaitsCoverTheRest) {
    Loop loop;
    loop.x.destroyAt = {1000.0f};
    loop.run(22.2f);
    // Whole milliseconds: a frame falls due at 23 ms, never earlier.
    ASSERT_GT(loop.x.frameTicks.size(), 40u);
    for (std::size_t i = 1; i < loop.x.frameTicks.size(); ++i)
        EXPECT_EQ(loop.x.frameTicks[i], 23.0f) << i;
    // Each wait is the rest of the frame after 3 ms of rendering: no spinning on 0.
    for (std::size_t i = 0; i + 1 < loop.x.waits.size(); ++i) EXPECT_EQ(loop.x.waits[i], 20) << i;
    EXPECT_EQ(loop.clock.now, 1000.0f);  // the destroy wakes the last wait
}

TEST(FrameLoop, TheFirstFrameComesAtOnceWhateverTheDelay) {
    Loop loop;
    loop.x.destroyAt = {300.0f};
    loop.run(5000.0f);
    EXPECT_EQ(loop.x.frameTicks, std::vector<float>{0.0f});
    EXPECT_EQ(loop.x.waits, std::vector<int>{4997});
    EXPECT_EQ(loop.clock.now, 300.0f);
}

TEST(FrameLoop, AWindowGoneInTheFrameEndsTheLoopAfterIt) {
    Loop loop;
    loop.x.errorInFrame = true;
    loop.run(22.2f);
    EXPECT_EQ(loop.x.frameTicks.size(), 1u);
    EXPECT_TRUE(loop.x.waits.empty());
}

TEST(FrameLoop, UntilThereIsASceneItOnlyWaitsAndTheFirstUpdateCoversThatTime) {
    Loop loop(Style::wayland);
    loop.x.configured = false;
    loop.x.configureAt = 50.0f;
    loop.x.destroyAt = {60.0f};
    loop.run(22.2f);
    ASSERT_FALSE(loop.x.waits.empty());
    EXPECT_EQ(loop.x.waits.front(), -1);
    EXPECT_EQ(loop.x.frameTicks, std::vector<float>{50.0f});
    EXPECT_EQ(loop.x.drawsNotUpdated, 0);
}

TEST(FrameLoop, NoDelayDrawsBackToBack) {
    Loop loop;
    loop.x.renderMs = 2.0f;
    loop.x.destroyAt = {20.0f};
    loop.run(0.0f);
    // At 0, 2, ... 18; the sync of the last one reads the destroy.
    EXPECT_EQ(loop.x.frameTicks.size(), 10u);
    for (int wait : loop.x.waits) EXPECT_EQ(wait, 0);
}

}  // namespace
