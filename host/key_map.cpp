#include "host/key_map.h"

#include <cstring>

namespace {

// The keysyms we act on, as X11/keysymdef.h and xkbcommon number them.
namespace ks {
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
}  // namespace ks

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

// What a key does.
struct KeyAction {
    enum Kind : unsigned char {
        turn,       // held: turns or zooms the view while down (`key`)
        newDisc,    // Insert: the next update brings a new disc
        startView,  // Delete: the start view again
        quit,       // q or Escape in a Linux host's own window
        nothing,    // Num Lock on Windows: no action, and it does not end the saver
    };
    Kind kind;
    ViewKey key;  // the view key a turn holds
};

constexpr KeyAction hold(ViewKey key) {
    return KeyAction{KeyAction::turn, key};
}
constexpr KeyAction act(KeyAction::Kind kind) {
    return KeyAction{kind, ViewKey::up};
}
constexpr KeyAction newDisc = act(KeyAction::newDisc);
constexpr KeyAction startView = act(KeyAction::startView);
constexpr KeyAction quit = act(KeyAction::quit);
constexpr KeyAction nothing = act(KeyAction::nothing);

// A key and its code on each platform; 0 or null where it has none.
struct KeyRow {
    KeyAction action;
    // X11 and Wayland: the key's keysym, and a keypad key's other one (its
    // Num Lock off, then on).
    std::uint32_t keysyms[2];
    // Windows gives a keypad key with Num Lock off as the main key's code.
    std::uint32_t virtualKey;
    // The web page's KeyboardEvent.code: the keypad's place, either way.
    const char* domCode;
};

constexpr KeyRow keyRows[] = {
    {hold(ViewKey::up), {ks::up}, vk::up, "ArrowUp"},
    {hold(ViewKey::up), {ks::kpUp, ks::kp8}, vk::numpad8, "Numpad8"},
    {hold(ViewKey::down), {ks::down}, vk::down, "ArrowDown"},
    {hold(ViewKey::down), {ks::kpDown, ks::kp2}, vk::numpad2, "Numpad2"},
    {hold(ViewKey::left), {ks::left}, vk::left, "ArrowLeft"},
    {hold(ViewKey::left), {ks::kpLeft, ks::kp4}, vk::numpad4, "Numpad4"},
    {hold(ViewKey::right), {ks::right}, vk::right, "ArrowRight"},
    {hold(ViewKey::right), {ks::kpRight, ks::kp6}, vk::numpad6, "Numpad6"},
    {hold(ViewKey::pageUp), {ks::prior}, vk::prior, "PageUp"},
    {hold(ViewKey::pageUp), {ks::kpPrior, ks::kp9}, vk::numpad9, "Numpad9"},
    {hold(ViewKey::home), {ks::home}, vk::home, "Home"},
    {hold(ViewKey::home), {ks::kpHome, ks::kp7}, vk::numpad7, "Numpad7"},
    {hold(ViewKey::plus), {ks::kpAdd}, vk::add, "NumpadAdd"},
    {hold(ViewKey::enter), {ks::returnKey}, vk::returnKey, "Enter"},
    // Windows gives the keypad's Enter as Enter.
    {hold(ViewKey::enter), {ks::kpEnter}, 0, "NumpadEnter"},
    {newDisc, {ks::insert}, vk::insert, "Insert"},
    {newDisc, {ks::kpInsert, ks::kp0}, vk::numpad0, "Numpad0"},
    {startView, {ks::deleteKey}, vk::deleteKey, "Delete"},
    {startView, {ks::kpDelete, ks::kpDecimal}, vk::decimal, "NumpadDecimal"},
    // A Linux host's own window. On Windows Escape takes the ending path; a
    // page leaves it to the browser.
    {quit, {ks::q, ks::bigQ}, 0, nullptr},
    {quit, {ks::escape}, 0, nullptr},
    {nothing, {}, vk::numLock, nullptr},
};

// Does what the row's action says.
KeyOutcome apply(KeyAction action, bool pressed) {
    if (action.kind == KeyAction::turn) {
        sceneViewKey(action.key, pressed);
        return KeyOutcome::handled;
    }
    // The rest act on the way down only.
    if (!pressed) return KeyOutcome::none;
    switch (action.kind) {
        case KeyAction::newDisc:
            sceneNewDisc();
            return KeyOutcome::handled;
        case KeyAction::startView:
            sceneStartView();
            return KeyOutcome::handled;
        case KeyAction::quit:
            return KeyOutcome::quit;
        case KeyAction::turn:
        case KeyAction::nothing:
            return KeyOutcome::handled;
    }
    return KeyOutcome::none;
}

// The first row `matches` picks, applied.
template <class Matches>
KeyOutcome applyRow(Matches matches, bool pressed) {
    for (const KeyRow& row : keyRows)
        if (matches(row)) return apply(row.action, pressed);
    return KeyOutcome::none;
}

}  // namespace

KeyOutcome applyKeysym(std::uint32_t keysym, bool pressed) {
    // NoSymbol is no key's.
    if (keysym == 0) return KeyOutcome::none;
    return applyRow(
        [keysym](const KeyRow& row) {
            return row.keysyms[0] == keysym || row.keysyms[1] == keysym;
        },
        pressed);
}

KeyOutcome applyVirtualKey(std::uint32_t code, bool pressed) {
    if (code == 0) return KeyOutcome::none;
    return applyRow([code](const KeyRow& row) { return row.virtualKey == code; }, pressed);
}

KeyOutcome applyDomKey(const char* code, bool pressed) {
    if (code == nullptr) return KeyOutcome::none;
    return applyRow(
        [code](const KeyRow& row) {
            return row.domCode != nullptr && std::strcmp(row.domCode, code) == 0;
        },
        pressed);
}

void releaseViewKeys() {
    for (const ViewKeyMove& k : viewKeys) sceneViewKey(k.key, false);
}
