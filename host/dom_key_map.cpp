#include "host/dom_key_map.h"

#include <cstring>

#include "render/scene_input.h"

namespace {

enum class Action { turn, newDisc, startView };

struct DomKey {
    const char* code;
    Action action;
    ViewKey key;
};

// The keypad's digits are its arrows with Num Lock on; the code names the place either way.
constexpr DomKey domKeys[] = {
    {"ArrowUp", Action::turn, ViewKey::up},
    {"Numpad8", Action::turn, ViewKey::up},
    {"ArrowDown", Action::turn, ViewKey::down},
    {"Numpad2", Action::turn, ViewKey::down},
    {"ArrowLeft", Action::turn, ViewKey::left},
    {"Numpad4", Action::turn, ViewKey::left},
    {"ArrowRight", Action::turn, ViewKey::right},
    {"Numpad6", Action::turn, ViewKey::right},
    {"PageUp", Action::turn, ViewKey::pageUp},
    {"Numpad9", Action::turn, ViewKey::pageUp},
    {"Home", Action::turn, ViewKey::home},
    {"Numpad7", Action::turn, ViewKey::home},
    {"NumpadAdd", Action::turn, ViewKey::plus},
    {"Enter", Action::turn, ViewKey::enter},
    {"NumpadEnter", Action::turn, ViewKey::enter},
    {"Insert", Action::newDisc, ViewKey::up},
    {"Numpad0", Action::newDisc, ViewKey::up},
    {"Delete", Action::startView, ViewKey::up},
    {"NumpadDecimal", Action::startView, ViewKey::up},
};

}  // namespace

KeyOutcome applyDomKey(const char* code, bool pressed) {
    for (const DomKey& k : domKeys) {
        if (std::strcmp(code, k.code) != 0) continue;
        switch (k.action) {
            case Action::turn:
                sceneViewKey(k.key, pressed);
                return KeyOutcome::handled;
            case Action::newDisc:
                if (pressed) sceneNewDisc();
                return KeyOutcome::handled;
            case Action::startView:
                if (pressed) sceneStartView();
                return KeyOutcome::handled;
        }
    }
    return KeyOutcome::none;
}
