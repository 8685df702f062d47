#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

#include "x11/events.h"
#include "x11/root_cover.h"
#include "x11/xcalls.h"

// Whether anyone can see what the X11 host draws: its window mapped and not
// wholly covered by others, and the display's power on. Under a compositing
// manager every window reads as unobscured; its map state still counts. The
// root window, of which X tells no visibility, counts as covered while one
// of its children covers it (x11/root_cover.h). The power state is read
// (DPMSInfo) about once a second, on servers that have DPMS; one that has
// none is always on.
class Sight {
  public:
    // How often the power state is read, in milliseconds.
    static constexpr std::uint32_t powerReadMs = 1000;

    // `mapState`: the window's now (x11/window.h). One mapped under an
    // unmapped ancestor is hidden until a VisibilityNotify says it shows (X
    // sends it when the window becomes viewable; no MapNotify comes then).
    // `root`: the window is the root, whose children the host watches.
    Sight(XCalls& calls, Display* display, const DrawnWindow& drawn, int mapState, bool root);

    // What classifyEvent (x11/events.h) takes for XAction::sight: a
    // VisibilityNotify, MapNotify or UnmapNotify of our window, or a change
    // of one of the root's children.
    void noteEvent(const XEvent& event);
    // Reads the power state when `powerReadMs` have passed since the last
    // reading (at once the first time, and after the window comes back).
    void checkPower(std::uint32_t nowMs);
    bool seen() const { return mapped && !hidden() && powerOn; }
    // Tells the scene whether anyone sees the window (render/scene_time.h):
    // its time is held while not, so no frame falls due, and counts again
    // from when the window is seen again.
    void tellScene() const;
    // How long an unseen window's loop sleeps on the connection, in ms: until
    // an event (-1) while the window hides it, until the next reading while
    // only the power is off. A seen window sleeps `frameWaitMs`, and as long
    // as that takes.
    int waitMs(int frameWaitMs, std::uint32_t nowMs) const;

  private:
    bool hidden() const;

    XCalls& calls;
    Display* display;
    const DrawnWindow& drawn;
    std::unique_ptr<RootCover> rootCover;
    bool dpms;
    bool mapped;
    bool covered;
    bool powerOn = true;
    bool powerRead = false;
    std::uint32_t lastPowerRead = 0;
};
