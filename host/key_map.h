#pragma once

#include <cstdint>

#include "render/scene_input.h"

// The keys every host maps to the scene's way in: one table, a row for each
// key with what it does (turn the view while held, a new disc, the start
// view, quit, nothing) and its code on each platform (host/key_map.cpp). The
// keypad's keys count with Num Lock on or off.

enum class KeyOutcome { none, handled, quit };

// What a key does through the scene's way in, by the platform's code for it:
// none for a key with no row, and for the release of a key that acts on the
// way down only.
// X11 and Wayland, by X11/XKB keysym (the two share the numbers): the view
// keys as on Windows, Insert and Delete, and q or Escape to quit.
KeyOutcome applyKeysym(std::uint32_t keysym, bool pressed);
// Windows, by virtual-key code: the view keys, Insert, Delete and Num Lock;
// a key with no row takes the saver's ending path.
KeyOutcome applyVirtualKey(std::uint32_t code, bool pressed);
// The web page, by the DOM's KeyboardEvent.code (the key's place on the
// keyboard, whatever its layout or Num Lock): the view keys, Insert and
// Delete as on Windows. Nothing quits: a page cannot close its own window.
KeyOutcome applyDomKey(const char* code, bool pressed);

// Lets go of every view key: the window lost the keyboard's focus, and the
// releases of the keys held will go elsewhere.
void releaseViewKeys();
