#pragma once

// The scene's own state: render/ writes it, and the tests look at it. Hosts,
// tools and benchmarks reach it only through the entry points of
// render/scene.h and render/scene_input.h.

#include "core/vector3.h"
#include "render/screen_layout.h"

// The keys held down, set and cleared through sceneViewKey and acted on by
// every scene update while they equal 1.
struct HeldKeys {
    unsigned char up;
    unsigned char down;
    unsigned char pageUp;
    unsigned char home;
    unsigned char left;
    unsigned char right;
    unsigned char plus;
    unsigned char enter;
};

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
