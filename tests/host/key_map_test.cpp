// The key table, one action at a time against every platform's codes, each
// named as its own headers name it: X11's keysyms (xkbcommon's are the same
// numbers), Windows' virtual keys, the DOM's KeyboardEvent.code.
#include "host/key_map.h"

// The Win32 stand-in's names and values are Windows' own.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/scene.h"
#include "render/scene_state.h"

namespace {

// What a key should do, as the scene's state shows it.
struct Effect {
    enum Kind { hold, newDisc, startView, quit, nothing, notOurs } kind;
    unsigned char HeldKeys::*flag = nullptr;  // for hold
};

Effect held(unsigned char HeldKeys::*flag) {
    return Effect{Effect::hold, flag};
}

// A key of one platform, pressed (true) or let go through its mapping.
struct Key {
    std::string name;
    std::function<KeyOutcome(bool)> apply;
};

struct Case {
    const char* action;
    Effect effect;
    std::vector<std::uint32_t> keysyms;
    std::vector<std::uint32_t> virtualKeys;
    std::vector<const char*> domCodes;

    std::vector<Key> keys() const {
        std::vector<Key> all;
        for (std::uint32_t k : keysyms)
            all.push_back(
                {"keysym " + std::to_string(k), [k](bool p) { return applyKeysym(k, p); }});
        for (std::uint32_t k : virtualKeys)
            all.push_back({"virtual key " + std::to_string(k),
                           [k](bool p) { return applyVirtualKey(k, p); }});
        for (const char* k : domCodes)
            all.push_back(
                {std::string("code \"") + k + "\"", [k](bool p) { return applyDomKey(k, p); }});
        return all;
    }
};

int heldCount() {
    int count = 0;
    for (const auto flag : heldFlags) count += heldKeys.*flag;
    return count;
}

class KeyMap : public ::testing::Test {
  protected:
    void SetUp() override { sceneReset(); }
    void TearDown() override { sceneReset(); }
};

// The view moved off the start, with the up key held, and a new disc far off.
void moveTheView() {
    sceneReset();
    viewAngles = Vector3(10.0f, 20.0f, 30.0f);
    viewDistance = 7.0f;
    regenElapsed = 5.0f;
    heldKeys.up = 1;
}

bool viewUntouched() {
    return viewAngles == Vector3(10.0f, 20.0f, 30.0f) && viewDistance == 7.0f &&
           regenElapsed == 5.0f && heldKeys.up == 1 && heldCount() == 1;
}

TEST_F(KeyMap, EachActionOnEveryPlatformsKeys) {
    const Case cases[] = {
        // The main key, the keypad's with Num Lock off, then on (Windows gives it off as the
        // main key's code; a DOM code names the place either way).
        {"up",
         held(&HeldKeys::up),
         {XK_Up, XK_KP_Up, XK_KP_8},
         {VK_UP, VK_NUMPAD8},
         {"ArrowUp", "Numpad8"}},
        {"down",
         held(&HeldKeys::down),
         {XK_Down, XK_KP_Down, XK_KP_2},
         {VK_DOWN, VK_NUMPAD2},
         {"ArrowDown", "Numpad2"}},
        {"left",
         held(&HeldKeys::left),
         {XK_Left, XK_KP_Left, XK_KP_4},
         {VK_LEFT, VK_NUMPAD4},
         {"ArrowLeft", "Numpad4"}},
        {"right",
         held(&HeldKeys::right),
         {XK_Right, XK_KP_Right, XK_KP_6},
         {VK_RIGHT, VK_NUMPAD6},
         {"ArrowRight", "Numpad6"}},
        {"pageUp",
         held(&HeldKeys::pageUp),
         {XK_Prior, XK_KP_Prior, XK_KP_9},
         {VK_PRIOR, VK_NUMPAD9},
         {"PageUp", "Numpad9"}},
        {"home",
         held(&HeldKeys::home),
         {XK_Home, XK_KP_Home, XK_KP_7},
         {VK_HOME, VK_NUMPAD7},
         {"Home", "Numpad7"}},
        {"plus", held(&HeldKeys::plus), {XK_KP_Add}, {VK_ADD}, {"NumpadAdd"}},
        {"enter",
         held(&HeldKeys::enter),
         {XK_Return, XK_KP_Enter},
         {VK_RETURN},
         {"Enter", "NumpadEnter"}},
        {"new disc",
         {Effect::newDisc},
         {XK_Insert, XK_KP_Insert, XK_KP_0},
         {VK_INSERT, VK_NUMPAD0},
         {"Insert", "Numpad0"}},
        {"start view",
         {Effect::startView},
         {XK_Delete, XK_KP_Delete, XK_KP_Decimal},
         {VK_DELETE, VK_DECIMAL},
         {"Delete", "NumpadDecimal"}},
        // A Linux host's own window; a page leaves it to the browser.
        {"quit", {Effect::quit}, {XK_q, XK_Q, XK_Escape}, {}, {}},
        // Windows' Num Lock must not end the saver.
        {"nothing", {Effect::nothing}, {}, {VK_NUMLOCK}, {}},
        // The X11 daemon ends the saver on these, Windows takes its ending path, and the
        // browser keeps them. No code is no key.
        {"not ours",
         {Effect::notOurs},
         {XK_a, XK_space, XK_F4, XK_Num_Lock, XK_Next, XK_End, XK_KP_5, XK_KP_Subtract, 0},
         {VK_NEXT, VK_END, VK_NUMPAD1, VK_NUMPAD3, VK_NUMPAD5, VK_SUBTRACT, VK_ESCAPE, VK_SPACE,
          'A', VK_MENU, VK_F4, 0},
         {"Escape", "KeyQ", "Space", "F11", "NumLock", "End", "arrowup", "ArrowUp ", ""}},
    };
    for (const Case& c : cases) {
        for (const Key& key : c.keys()) {
            SCOPED_TRACE(::testing::Message() << c.action << ", " << key.name);
            switch (c.effect.kind) {
                case Effect::hold:
                    sceneReset();
                    EXPECT_EQ(key.apply(true), KeyOutcome::handled);
                    EXPECT_EQ(key.apply(true), KeyOutcome::handled);  // a repeat
                    EXPECT_EQ(heldKeys.*c.effect.flag, 1);
                    EXPECT_EQ(heldCount(), 1);
                    EXPECT_EQ(key.apply(false), KeyOutcome::handled);
                    EXPECT_EQ(heldCount(), 0);
                    break;
                case Effect::newDisc:
                    moveTheView();
                    // It acts on the way down only, and leaves the held keys acting.
                    EXPECT_EQ(key.apply(false), KeyOutcome::none);
                    EXPECT_TRUE(viewUntouched());
                    EXPECT_EQ(key.apply(true), KeyOutcome::handled);
                    EXPECT_EQ(regenElapsed, regenPeriod);
                    EXPECT_EQ(viewDistance, 7.0f);
                    EXPECT_EQ(heldKeys.up, 1);
                    break;
                case Effect::startView:
                    moveTheView();
                    EXPECT_EQ(key.apply(false), KeyOutcome::none);
                    EXPECT_TRUE(viewUntouched());
                    EXPECT_EQ(key.apply(true), KeyOutcome::handled);
                    EXPECT_EQ(viewAngles, Vector3(startAngleX, 0.0f, 0.0f));
                    EXPECT_EQ(viewDistance, startDistance);
                    EXPECT_EQ(regenElapsed, 5.0f);
                    EXPECT_EQ(heldKeys.up, 1);
                    break;
                case Effect::quit:
                case Effect::nothing:
                case Effect::notOurs: {
                    moveTheView();
                    const KeyOutcome press = c.effect.kind == Effect::quit ? KeyOutcome::quit
                                             : c.effect.kind == Effect::nothing
                                                 ? KeyOutcome::handled
                                                 : KeyOutcome::none;
                    EXPECT_EQ(key.apply(true), press);
                    EXPECT_EQ(key.apply(false), KeyOutcome::none);
                    EXPECT_TRUE(viewUntouched());
                    break;
                }
            }
        }
    }
}

TEST_F(KeyMap, LosingTheFocusLetsGoOfEveryHeldKey) {
    for (std::uint32_t key :
         {XK_Up, XK_Down, XK_Prior, XK_Home, XK_Left, XK_Right, XK_KP_Add, XK_Return})
        applyKeysym(key, true);
    ASSERT_EQ(heldCount(), 8);
    releaseViewKeys();
    EXPECT_EQ(heldCount(), 0);
}

}  // namespace
