/*
 * Turns a keysym and its press or release into a change of the scene's state and tells the caller
 * whether to go on. View keys are held state: viewKeyFlag finds their flag and applyKey writes it
 * both ways. The remaining keys act once, on the press.
 */
#include "x11/view_keys.h"

#include <X11/keysym.h>

#include "render/scene.h"

namespace {

// The held-key flag a view key sets, or null. The keypad's keys count with
// Num Lock on or off.
unsigned char* viewKeyFlag(KeySym key) {
    switch (key) {
        case XK_Up:
        case XK_KP_Up:
        case XK_KP_8:
            return &heldKeys.up;
        case XK_Down:
        case XK_KP_Down:
        case XK_KP_2:
            return &heldKeys.down;
        case XK_Left:
        case XK_KP_Left:
        case XK_KP_4:
            return &heldKeys.left;
        case XK_Right:
        case XK_KP_Right:
        case XK_KP_6:
            return &heldKeys.right;
        case XK_Prior:
        case XK_KP_Prior:
        case XK_KP_9:
            return &heldKeys.pageUp;
        case XK_Home:
        case XK_KP_Home:
        case XK_KP_7:
            return &heldKeys.home;
        // The main keyboard's plus is XK_plus, which has no case here and ends in null.
        case XK_KP_Add:
            return &heldKeys.plus;
        case XK_Return:
        case XK_KP_Enter:
            return &heldKeys.enter;
        default:
            return nullptr;
    }
}

}  // namespace

KeyOutcome applyKey(KeySym key, bool pressed) {
    // Looked up before the test for a release, which would otherwise leave the flag at 1 and the
    // key held.
    if (unsigned char* flag = viewKeyFlag(key)) {
        *flag = pressed ? 1 : 0;
        return KeyOutcome::handled;
    }
    if (!pressed) return KeyOutcome::none;
    switch (key) {
        case XK_Insert:
        case XK_KP_Insert:
        case XK_KP_0:
            // The elapsed time is set to a full period, as if it had run out by itself.
            regenElapsed = regenPeriod;
            return KeyOutcome::handled;
        case XK_Delete:
        case XK_KP_Delete:
        case XK_KP_Decimal:
            viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
            viewDistance = startDistance;
            return KeyOutcome::handled;
        case XK_q:
        case XK_Q:
        case XK_Escape:
            return KeyOutcome::quit;
        default:
            return KeyOutcome::none;
    }
}
