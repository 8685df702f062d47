#include "host/key_map.h"

#include "render/scene_input.h"

namespace {

// The keysyms we act on, as X11/keysymdef.h and xkbcommon number them.
namespace keysym {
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

// The view key a keysym is, if any: the keypad's with Num Lock off and on.
bool viewKeyOf(std::uint32_t sym, ViewKey& key) {
    switch (sym) {
        case keysym::up:
        case keysym::kpUp:
        case keysym::kp8:
            key = ViewKey::up;
            return true;
        case keysym::down:
        case keysym::kpDown:
        case keysym::kp2:
            key = ViewKey::down;
            return true;
        case keysym::left:
        case keysym::kpLeft:
        case keysym::kp4:
            key = ViewKey::left;
            return true;
        case keysym::right:
        case keysym::kpRight:
        case keysym::kp6:
            key = ViewKey::right;
            return true;
        case keysym::prior:
        case keysym::kpPrior:
        case keysym::kp9:
            key = ViewKey::pageUp;
            return true;
        case keysym::home:
        case keysym::kpHome:
        case keysym::kp7:
            key = ViewKey::home;
            return true;
        case keysym::kpAdd:
            key = ViewKey::plus;
            return true;
        case keysym::returnKey:
        case keysym::kpEnter:
            key = ViewKey::enter;
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyOutcome applyKeysym(std::uint32_t sym, bool pressed) {
    ViewKey key;
    if (viewKeyOf(sym, key)) {
        sceneViewKey(key, pressed);
        return KeyOutcome::handled;
    }
    // The rest act on the way down only.
    if (!pressed) return KeyOutcome::none;
    switch (sym) {
        case keysym::insert:
        case keysym::kpInsert:
        case keysym::kp0:
            sceneNewDisc();
            return KeyOutcome::handled;
        case keysym::deleteKey:
        case keysym::kpDelete:
        case keysym::kpDecimal:
            sceneStartView();
            return KeyOutcome::handled;
        case keysym::q:
        case keysym::bigQ:
        case keysym::escape:
            return KeyOutcome::quit;
        default:
            return KeyOutcome::none;
    }
}
