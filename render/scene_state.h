#pragma once

// The scene's own state: render/ writes it, and the tests look at it. Hosts,
// tools and benchmarks reach it only through the entry points of
// render/scene.h and render/scene_input.h.

#include "core/vector3.h"
#include "render/screen_layout.h"
#include "render/view_keys.h"

// The keys held down, set and cleared through sceneViewKey and acted on by
// every scene update while they equal 1: a byte flag for each view key, in
// the list's order (up, down, pageUp, home, left, right, plus, enter).
#define ORBIVANE_HELD_FLAG(name, moves, way) unsigned char name;
struct HeldKeys {
    ORBIVANE_VIEW_KEYS(ORBIVANE_HELD_FLAG)
};
#undef ORBIVANE_HELD_FLAG

// Each view key's flag, by its ViewKey.
#define ORBIVANE_HELD_FLAG(name, moves, way) &HeldKeys::name,
constexpr unsigned char HeldKeys::*const heldFlags[] = {ORBIVANE_VIEW_KEYS(ORBIVANE_HELD_FLAG)};
#undef ORBIVANE_HELD_FLAG
constexpr unsigned char HeldKeys::*heldFlag(ViewKey key) {
    return heldFlags[static_cast<int>(key)];
}

extern HeldKeys heldKeys;
extern Vector3 viewAngles;
extern float viewDistance;
extern const float zoomRate;
extern const float turnRate;
extern const float regenPeriod;
extern float regenElapsed;
extern Vector3 startTarget;
extern Vector3 startPosition;

// Where the scene is drawn, set through sceneSetViews: with no view or a
// single one the frame covers the whole drawable; with several the disc is
// drawn once in each.
extern ScreenLayout theScreenLayout;
