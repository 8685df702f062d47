#pragma once

#include <cstdint>

// The keys of a host's own window on X11 and Wayland, by X11/XKB keysym (the
// two share the numbers): the view keys as on Windows, Insert and Delete, and
// q or Escape to quit. The keypad's keys count with Num Lock on or off.
enum class KeyOutcome { none, handled, quit };

// Hands a key press or release to the scene's way in.
KeyOutcome applyKeysym(std::uint32_t keysym, bool pressed);
