// The web page's keys, by the DOM's KeyboardEvent.code names.
#include "host/dom_key_map.h"

#include <gtest/gtest.h>

#include "render/scene.h"
#include "tests/host/view_keys_fixture.h"

namespace {

using DomKeys = ViewKeys;

TEST_F(DomKeys, ViewKeysAreHeldWhileDownOnTheMainKeysAndTheKeypad) {
    struct Case {
        const char* codes[2];  // the main key, the keypad's
        // A pointer to member picks the field to check, so one loop serves every row.
        unsigned char HeldKeys::*flag;
    };
    const Case cases[] = {
        {{"ArrowUp", "Numpad8"}, &HeldKeys::up},
        {{"ArrowDown", "Numpad2"}, &HeldKeys::down},
        {{"ArrowLeft", "Numpad4"}, &HeldKeys::left},
        {{"ArrowRight", "Numpad6"}, &HeldKeys::right},
        {{"PageUp", "Numpad9"}, &HeldKeys::pageUp},
        {{"Home", "Numpad7"}, &HeldKeys::home},
        {{"NumpadAdd", "NumpadAdd"}, &HeldKeys::plus},
        {{"Enter", "NumpadEnter"}, &HeldKeys::enter},
    };
    for (const Case& c : cases) {
        for (const char* code : c.codes) {
            EXPECT_EQ(applyDomKey(code, true), KeyOutcome::handled) << code;
            EXPECT_EQ(heldKeys.*c.flag, 1) << code;
            // The count shows that no other flag was set along with the expected one; after the
            // release, 0 also gives the next code a clean start.
            EXPECT_EQ(heldCount(), 1) << code;
            EXPECT_EQ(applyDomKey(code, false), KeyOutcome::handled) << code;
            EXPECT_EQ(heldCount(), 0) << code;
        }
    }
}

TEST_F(DomKeys, InsertAndDeleteActOnTheWayDownOtherKeysAreNotOurs) {
    for (const char* code : {"Insert", "Numpad0"}) {
        // A marker value: the release must leave 5 in place, and the press then moves it to
        // regenPeriod, so the release has to be tried first.
        regenElapsed = 5.0f;
        // As every table's: the release of a key that acts on the way down is no one's.
        EXPECT_EQ(applyDomKey(code, false), KeyOutcome::none) << code;
        EXPECT_EQ(regenElapsed, 5.0f) << code;
        EXPECT_EQ(applyDomKey(code, true), KeyOutcome::handled) << code;
        EXPECT_EQ(regenElapsed, regenPeriod) << code;
    }
    for (const char* code : {"Delete", "NumpadDecimal"}) {
        // The angles y and z start away from 0, so a reset that missed either would show. The view
        // is set again for each code, because the previous one has already reset it.
        viewAngles = Vector3(1.0f, 2.0f, 3.0f);
        viewDistance = 7.0f;
        EXPECT_EQ(applyDomKey(code, false), KeyOutcome::none) << code;
        EXPECT_EQ(viewDistance, 7.0f) << code;
        EXPECT_EQ(applyDomKey(code, true), KeyOutcome::handled) << code;
        EXPECT_EQ(viewAngles.x, startAngleX) << code;
        EXPECT_EQ(viewAngles.y, 0.0f) << code;
        EXPECT_EQ(viewAngles.z, 0.0f) << code;
        EXPECT_EQ(viewDistance, startDistance) << code;
    }
    // Escape and q quit X11's window; a page leaves that to the browser.
    for (const char* code : {"Escape", "KeyQ", "Space", "F11", "arrowup", ""}) {
        // "arrowup" shows that names match by exact case, and the empty name is simply no key.
        EXPECT_EQ(applyDomKey(code, true), KeyOutcome::none) << code;
        EXPECT_EQ(heldCount(), 0) << code;
    }
}

TEST_F(DomKeys, LosingTheFocusLetsGoOfEveryHeldKey) {
    for (const char* code : {"ArrowUp", "ArrowLeft", "PageUp", "NumpadAdd", "Enter"})
        applyDomKey(code, true);
    // Five keys with five different flags are down; without this check, the 0 below could also
    // mean that no press was registered.
    EXPECT_EQ(heldCount(), 5);
    releaseViewKeys();
    EXPECT_EQ(heldCount(), 0);
}

}  // namespace
