/*
 * Turns platform key codes into scene calls by way of two constant tables. applyKey searches the
 * table it is given for the code and passes the row's action to applyKeyAction, which calls the
 * scene and reports an outcome for the host to act on. View keys need both their press and their
 * release delivered, while the other actions look at the press alone. When the releases will not
 * arrive, releaseViewKeys stands in for them. The only state touched here is the scene's own.
 */
#include "host/key_map.h"

namespace {

// The keysyms we act on, as X11/keysymdef.h and xkbcommon number them.
namespace keysym {
// Keysyms name the symbol, not the key, so Shift or Caps Lock turns q into another number; both
// need a row.
constexpr std::uint32_t q = 0x0071;
constexpr std::uint32_t bigQ = 0x0051;
constexpr std::uint32_t returnKey = 0xff0d;
constexpr std::uint32_t escape = 0xff1b;
constexpr std::uint32_t home = 0xff50;
constexpr std::uint32_t left = 0xff51;
constexpr std::uint32_t up = 0xff52;
constexpr std::uint32_t right = 0xff53;
constexpr std::uint32_t down = 0xff54;
constexpr std::uint32_t prior = 0xff55;
constexpr std::uint32_t insert = 0xff63;
constexpr std::uint32_t kpEnter = 0xff8d;
constexpr std::uint32_t kpHome = 0xff95;
constexpr std::uint32_t kpLeft = 0xff96;
constexpr std::uint32_t kpUp = 0xff97;
constexpr std::uint32_t kpRight = 0xff98;
constexpr std::uint32_t kpDown = 0xff99;
constexpr std::uint32_t kpPrior = 0xff9a;
constexpr std::uint32_t kpInsert = 0xff9e;
constexpr std::uint32_t kpDelete = 0xff9f;
constexpr std::uint32_t kpAdd = 0xffab;
constexpr std::uint32_t kpDecimal = 0xffae;
constexpr std::uint32_t kp0 = 0xffb0;
constexpr std::uint32_t kp2 = 0xffb2;
constexpr std::uint32_t kp4 = 0xffb4;
constexpr std::uint32_t kp6 = 0xffb6;
constexpr std::uint32_t kp7 = 0xffb7;
constexpr std::uint32_t kp8 = 0xffb8;
constexpr std::uint32_t kp9 = 0xffb9;
constexpr std::uint32_t deleteKey = 0xffff;
}  // namespace keysym

// Windows' virtual-key codes, as its headers number them.
namespace vk {
constexpr std::uint32_t returnKey = 0x0d;
constexpr std::uint32_t prior = 0x21;
constexpr std::uint32_t home = 0x24;
constexpr std::uint32_t left = 0x25;
constexpr std::uint32_t up = 0x26;
constexpr std::uint32_t right = 0x27;
constexpr std::uint32_t down = 0x28;
constexpr std::uint32_t insert = 0x2d;
constexpr std::uint32_t deleteKey = 0x2e;
constexpr std::uint32_t numpad0 = 0x60;
constexpr std::uint32_t numpad2 = 0x62;
constexpr std::uint32_t numpad4 = 0x64;
constexpr std::uint32_t numpad6 = 0x66;
constexpr std::uint32_t numpad7 = 0x67;
constexpr std::uint32_t numpad8 = 0x68;
constexpr std::uint32_t numpad9 = 0x69;
constexpr std::uint32_t add = 0x6b;
constexpr std::uint32_t decimal = 0x6e;
constexpr std::uint32_t numLock = 0x90;
}  // namespace vk

// The codes within a table are all different, so the order of rows does not matter. The ViewKey in
// rows other than turn is a filler that applyKeyAction does not read.
constexpr KeyRow keysymRows[] = {
    {keysym::up, KeyAction::turn, ViewKey::up},
    {keysym::kpUp, KeyAction::turn, ViewKey::up},
    {keysym::kp8, KeyAction::turn, ViewKey::up},
    {keysym::down, KeyAction::turn, ViewKey::down},
    {keysym::kpDown, KeyAction::turn, ViewKey::down},
    {keysym::kp2, KeyAction::turn, ViewKey::down},
    {keysym::left, KeyAction::turn, ViewKey::left},
    {keysym::kpLeft, KeyAction::turn, ViewKey::left},
    {keysym::kp4, KeyAction::turn, ViewKey::left},
    {keysym::right, KeyAction::turn, ViewKey::right},
    {keysym::kpRight, KeyAction::turn, ViewKey::right},
    {keysym::kp6, KeyAction::turn, ViewKey::right},
    {keysym::prior, KeyAction::turn, ViewKey::pageUp},
    {keysym::kpPrior, KeyAction::turn, ViewKey::pageUp},
    {keysym::kp9, KeyAction::turn, ViewKey::pageUp},
    {keysym::home, KeyAction::turn, ViewKey::home},
    {keysym::kpHome, KeyAction::turn, ViewKey::home},
    {keysym::kp7, KeyAction::turn, ViewKey::home},
    {keysym::kpAdd, KeyAction::turn, ViewKey::plus},
    {keysym::returnKey, KeyAction::turn, ViewKey::enter},
    {keysym::kpEnter, KeyAction::turn, ViewKey::enter},
    {keysym::insert, KeyAction::newDisc, ViewKey::up},
    {keysym::kpInsert, KeyAction::newDisc, ViewKey::up},
    {keysym::kp0, KeyAction::newDisc, ViewKey::up},
    {keysym::deleteKey, KeyAction::startView, ViewKey::up},
    {keysym::kpDelete, KeyAction::startView, ViewKey::up},
    {keysym::kpDecimal, KeyAction::startView, ViewKey::up},
    {keysym::q, KeyAction::quit, ViewKey::up},
    {keysym::bigQ, KeyAction::quit, ViewKey::up},
    {keysym::escape, KeyAction::quit, ViewKey::up},
};

// Windows gives the keypad's keys as digits with Num Lock on and as the
// arrows (the main keys' codes) with it off.
constexpr KeyRow virtualKeyRows[] = {
    {vk::up, KeyAction::turn, ViewKey::up},
    {vk::numpad8, KeyAction::turn, ViewKey::up},
    {vk::down, KeyAction::turn, ViewKey::down},
    {vk::numpad2, KeyAction::turn, ViewKey::down},
    {vk::left, KeyAction::turn, ViewKey::left},
    {vk::numpad4, KeyAction::turn, ViewKey::left},
    {vk::right, KeyAction::turn, ViewKey::right},
    {vk::numpad6, KeyAction::turn, ViewKey::right},
    {vk::prior, KeyAction::turn, ViewKey::pageUp},
    {vk::numpad9, KeyAction::turn, ViewKey::pageUp},
    {vk::home, KeyAction::turn, ViewKey::home},
    {vk::numpad7, KeyAction::turn, ViewKey::home},
    {vk::add, KeyAction::turn, ViewKey::plus},
    {vk::returnKey, KeyAction::turn, ViewKey::enter},
    {vk::insert, KeyAction::newDisc, ViewKey::up},
    {vk::numpad0, KeyAction::newDisc, ViewKey::up},
    {vk::deleteKey, KeyAction::startView, ViewKey::up},
    {vk::decimal, KeyAction::startView, ViewKey::up},
    {vk::numLock, KeyAction::nothing, ViewKey::up},
};

// Takes the count from the array's type, so adding a row needs no number changed elsewhere.
template <int n>
constexpr KeyTable tableOf(const KeyRow (&rows)[n]) {
    return KeyTable{rows, n};
}

// Each ViewKey that the tables use must also stand here, or losing the focus would leave that key
// held.
constexpr ViewKey viewKeys[] = {ViewKey::up,   ViewKey::down,  ViewKey::pageUp, ViewKey::home,
                                ViewKey::left, ViewKey::right, ViewKey::plus,   ViewKey::enter};

}  // namespace

// These point into the static arrays above, so they stay valid for the whole run.
const KeyTable keysymKeys = tableOf(keysymRows);
const KeyTable virtualKeys = tableOf(virtualKeyRows);

KeyOutcome applyKeyAction(KeyAction action, ViewKey key, bool pressed) {
    if (action == KeyAction::turn) {
        // The release goes through as well as the press, because the scene turns the view for as
        // long as the key is down.
        sceneViewKey(key, pressed);
        return KeyOutcome::handled;
    }
    // The rest act on the way down only.
    if (!pressed) return KeyOutcome::none;
    // Repeated presses are not filtered: each pressed call that gets here asks the scene again.
    switch (action) {
        case KeyAction::newDisc:
            sceneNewDisc();
            return KeyOutcome::handled;
        case KeyAction::startView:
            sceneStartView();
            return KeyOutcome::handled;
        case KeyAction::quit:
            // Nothing is closed here; the caller has to end the run when it sees this outcome.
            return KeyOutcome::quit;
        // turn has returned above and is listed only to keep the switch complete. Num Lock's press
        // counts as handled, which sets it apart from a key with no row.
        case KeyAction::turn:
        case KeyAction::nothing:
            return KeyOutcome::handled;
    }
    return KeyOutcome::none;
}

// A plain search from the top, with the first match deciding. With keysymKeys, 0xffb8 pressed
// finds the kp8 row, sends ViewKey::up as down and returns handled; 0xff1b gives quit when pressed
// and none when released.
KeyOutcome applyKey(const KeyTable& table, std::uint32_t code, bool pressed) {
    for (int i = 0; i < table.count; ++i) {
        const KeyRow& row = table.rows[i];
        if (row.code == code) return applyKeyAction(row.action, row.key, pressed);
    }
    return KeyOutcome::none;
}

KeyOutcome applyKeysym(std::uint32_t sym, bool pressed) {
    return applyKey(keysymKeys, sym, pressed);
}

// Sends a release for each view key, held or not, since no record of held keys is kept here. It
// bypasses the tables, so it serves hosts with any kind of key code.
void releaseViewKeys() {
    for (const ViewKey key : viewKeys) sceneViewKey(key, false);
}
