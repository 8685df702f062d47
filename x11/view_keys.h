#pragma once

#include <X11/X.h>

// The keys of our own window: the same view keys as on Windows, and q or
// Escape to quit. Acts on the scene's held keys and view state.
enum class KeyOutcome { none, handled, quit };

KeyOutcome applyKey(KeySym key, bool pressed);
