/*
 * Finds a key's code name in a fixed table by exact, case-sensitive comparison and hands the row's
 * action to applyKeyAction, which calls the scene and gives the outcome. Press and release of one
 * key find the same row even if Num Lock changes in between, so a held view key is let go
 * properly.
 */
#include "host/dom_key_map.h"

#include <cstring>

#include "render/scene_input.h"

namespace {

struct DomKey {
    const char* code;
    KeyAction action;
    ViewKey key;  // for turn only
};

// The keypad's digits are its arrows with Num Lock on; the code names the place either way.
constexpr DomKey domKeys[] = {
    {"ArrowUp", KeyAction::turn, ViewKey::up},
    {"Numpad8", KeyAction::turn, ViewKey::up},
    {"ArrowDown", KeyAction::turn, ViewKey::down},
    {"Numpad2", KeyAction::turn, ViewKey::down},
    {"ArrowLeft", KeyAction::turn, ViewKey::left},
    {"Numpad4", KeyAction::turn, ViewKey::left},
    {"ArrowRight", KeyAction::turn, ViewKey::right},
    {"Numpad6", KeyAction::turn, ViewKey::right},
    {"PageUp", KeyAction::turn, ViewKey::pageUp},
    {"Numpad9", KeyAction::turn, ViewKey::pageUp},
    {"Home", KeyAction::turn, ViewKey::home},
    {"Numpad7", KeyAction::turn, ViewKey::home},
    {"NumpadAdd", KeyAction::turn, ViewKey::plus},
    {"Enter", KeyAction::turn, ViewKey::enter},
    {"NumpadEnter", KeyAction::turn, ViewKey::enter},
    {"Insert", KeyAction::newDisc, ViewKey::up},
    {"Numpad0", KeyAction::newDisc, ViewKey::up},
    {"Delete", KeyAction::startView, ViewKey::up},
    {"NumpadDecimal", KeyAction::startView, ViewKey::up},
};

}  // namespace

// The code must be a terminated string. Pressing Numpad0 asks for a new disc and returns handled;
// its release returns none.
KeyOutcome applyDomKey(const char* code, bool pressed) {
    for (const DomKey& k : domKeys)
        if (std::strcmp(code, k.code) == 0) return applyKeyAction(k.action, k.key, pressed);
    return KeyOutcome::none;
}
