/*
 * Judges input events one at a time, answering at once for presses, scrolls and touches, and
 * measuring motion from a remembered reference position.
 */
#include "host/saver_ending.h"

bool SaverEnding::ends(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::keyPress:
        case InputKind::buttonPress:
        case InputKind::axis:
        case InputKind::touchDown:
            return true;
        case InputKind::keyRelease:
        case InputKind::buttonRelease:
            return false;
        case InputKind::pointerEnter:
            // Positions are per surface: each surface entered measures afresh.
            haveReference = true;
            referenceX = event.x;
            referenceY = event.y;
            return false;
        case InputKind::pointerLeave:
            haveReference = false;
            return false;
        case InputKind::pointerMotion: {
            if (!haveReference) {
                haveReference = true;
                referenceX = event.x;
                referenceY = event.y;
                return false;
            }
            // The reference stays put during motion, so slow drift adds up. A move of 6 by 8 gives
            // 100, which is not above 100: exactly 10 pixels does not end the saver.
            const double dx = event.x - referenceX;
            const double dy = event.y - referenceY;
            return dx * dx + dy * dy > motionSlack * motionSlack;
        }
    }
    return false;
}
