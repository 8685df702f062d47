/*
 * Stores what a host reports as plain writes to the shared scene state, which later updates and
 * frames read; only a resize goes to the camera at once.
 */
#include "render/scene_input.h"

#include "render/camera.h"
#include "render/scene.h"
#include "render/scene_state.h"

void sceneViewKey(ViewKey key, bool held) {
    // The key selects its byte through a member pointer: ViewKey::left writes heldKeys.left.
    heldKeys.*heldFlag(key) = held ? 1 : 0;
}

void sceneNewDisc() {
    // updateScene regenerates once regenElapsed is not less than the period.
    regenElapsed = regenPeriod;
}

void sceneStartView() {
    viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
    viewDistance = startDistance;
}

void sceneViewResized(int width, int height) {
    theCamera.setProjection(width, height);
}

void sceneSetViewAngles(Vector3 angles) {
    viewAngles = angles;
}

void sceneSetViewDistance(float distance) {
    viewDistance = distance;
}

Vector3 sceneViewAngles() {
    return viewAngles;
}

float sceneViewDistance() {
    return viewDistance;
}

// The current disc and the camera's projection stay as they are.
void sceneReset() {
    heldKeys = HeldKeys{};
    sceneStartView();
    regenElapsed = 0.0f;
    theScreenLayout = ScreenLayout();
}

void sceneSetViews(const ScreenLayout& layout) {
    theScreenLayout = layout;
}
