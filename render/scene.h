#pragma once

#include "core/vector3.h"

// The keys held down, set and cleared by the window procedure and acted on by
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
extern const float frameInterval;
extern float regenElapsed;
extern Vector3 startTarget;
extern Vector3 startPosition;

// The start view that Delete brings back.
constexpr float startAngleX = 50.0f;
constexpr float startDistance = 100.0f;

// Fixed GL state, camera and first disc; needs a current GL context.
void initScene(int width, int height);
// Advances by the milliseconds since the previous update.
void updateScene(float elapsedMs);
// Draws one frame and has the host present it.
void renderFrame();
