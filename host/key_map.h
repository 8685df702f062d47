#pragma once

#include <cstdint>

#include "render/scene_input.h"

// The keys every host maps to the scene's way in, one table per platform's
// key codes, each row named by the action the key starts. The keypad's keys
// count with Num Lock on or off.

enum class KeyAction : unsigned char {
    turn,       // held: turns or zooms the view while down (the row's ViewKey)
    newDisc,    // Insert: the next update brings a new disc
    startView,  // Delete: the start view again
    quit,       // q or Escape in a Linux host's own window
    nothing,    // Num Lock on Windows: no action, and it does not end the saver
};

struct KeyRow {
    std::uint32_t code;
    KeyAction action;
    ViewKey key;  // for turn only
};

struct KeyTable {
    const KeyRow* rows;
    int count;
};

// X11 and Wayland, by X11/XKB keysym (the two share the numbers): the view
// keys as on Windows, Insert and Delete, and q or Escape to quit.
extern const KeyTable keysymKeys;
// Windows, by virtual-key code: the view keys, Insert, Delete and Num Lock;
// a key with no row takes the saver's ending path.
extern const KeyTable virtualKeys;

enum class KeyOutcome { none, handled, quit };

// Does what the key's row says, through the scene's way in: none for a key
// with no row, and for the release of a key that acts on the way down only.
KeyOutcome applyKey(const KeyTable& table, std::uint32_t code, bool pressed);
// What one row's action does, for a table whose codes are not numbers (the
// web page's KeyboardEvent.code names, host/dom_key_map.h).
KeyOutcome applyKeyAction(KeyAction action, ViewKey key, bool pressed);
// applyKey on keysymKeys.
KeyOutcome applyKeysym(std::uint32_t keysym, bool pressed);

// Lets go of every view key: the window lost the keyboard's focus, and the
// releases of the keys held will go elsewhere.
void releaseViewKeys();
