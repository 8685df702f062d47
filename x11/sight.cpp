#include "x11/sight.h"

#include <X11/extensions/dpms.h>

#include "render/scene_time.h"

Sight::Sight(XCalls& xcalls, Display* to, const DrawnWindow& window, int mapState, bool root)
    : calls(xcalls),
      display(to),
      drawn(window),
      dpms(false),
      mapped(mapState != IsUnmapped),
      covered(mapState == IsUnviewable) {
    if (root) rootCover = std::make_unique<RootCover>(calls, display, drawn.window);
    int eventBase = 0;
    int errorBase = 0;
    dpms = calls.dpmsQueryExtension(display, &eventBase, &errorBase) && calls.dpmsCapable(display);
}

bool Sight::hidden() const {
    return covered || (rootCover && rootCover->covers(drawn.width, drawn.height));
}

void Sight::noteEvent(const XEvent& event) {
    if (eventSubject(event) != drawn.window) {
        // Only the root's children come to a window other than the root itself.
        if (rootCover) rootCover->noteEvent(event);
        if (hidden()) powerRead = false;
        return;
    }
    switch (event.type) {
        case MapNotify:
            mapped = true;
            break;
        case UnmapNotify:
            mapped = false;
            // Mapped again it may be anywhere: the next VisibilityNotify says.
            covered = false;
            break;
        case VisibilityNotify:
            covered = event.xvisibility.state == VisibilityFullyObscured;
            break;
        default:
            return;
    }
    // The power may have gone off while the window was hidden.
    if (!mapped || hidden()) powerRead = false;
}

void Sight::checkPower(std::uint32_t nowMs) {
    if (!dpms) return;
    if (powerRead && static_cast<std::uint32_t>(nowMs - lastPowerRead) < powerReadMs) return;
    // Only a seen window, or one hidden by the power alone, needs to know.
    if (!mapped || hidden()) return;
    powerRead = true;
    lastPowerRead = nowMs;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (calls.dpmsInfo(display, &level, &enabled) == 0) return;
    // DPMS switched off leaves the monitor on, whatever level it last had.
    powerOn = !enabled || level == DPMSModeOn;
}

void Sight::tellScene() const {
    if (seen())
        sceneSeenAgain();
    else
        sceneUnseen();
}

int Sight::waitMs(int frameWaitMs, std::uint32_t nowMs) const {
    if (seen()) return frameWaitMs;
    if (!mapped || hidden()) return -1;
    const std::uint32_t since = static_cast<std::uint32_t>(nowMs - lastPowerRead);
    return since < powerReadMs ? static_cast<int>(powerReadMs - since) : 0;
}
