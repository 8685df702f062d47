/*
 * Turns host events into writes to the scene's globals, which later updates and draws read. Keys
 * go through heldFlag to one byte of heldKeys, so a key keeps acting until its release or
 * sceneReset clears it. A resize instead goes straight to theCamera.
 */
#include "render/scene_input.h"

#include "render/camera.h"
#include "render/scene.h"
#include "render/scene_state.h"

namespace {

// The flag each view key raises while held.
unsigned char& heldFlag(ViewKey key) {
    switch (key) {
        case ViewKey::up:
            return heldKeys.up;
        case ViewKey::down:
            return heldKeys.down;
        case ViewKey::pageUp:
            return heldKeys.pageUp;
        case ViewKey::home:
            return heldKeys.home;
        case ViewKey::left:
            return heldKeys.left;
        case ViewKey::right:
            return heldKeys.right;
        case ViewKey::plus:
            return heldKeys.plus;
        case ViewKey::enter:
            return heldKeys.enter;
    }
    // Not reached: the switch names every key.
    return heldKeys.enter;
}

}  // namespace

void sceneViewKey(ViewKey key, bool held) {
    // Updates act on a flag equal to 1, so a repeated key-down changes nothing.
    heldFlag(key) = held ? 1 : 0;
}

// Repeated calls before an update set the same value, so discs don't queue up.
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

// Stored as given; nearestDistance is not applied here.
void sceneSetViewDistance(float distance) {
    viewDistance = distance;
}

Vector3 sceneViewAngles() {
    return viewAngles;
}

float sceneViewDistance() {
    return viewDistance;
}

// The camera's projection and the current particles stay as they are.
void sceneReset() {
    heldKeys = HeldKeys{0, 0, 0, 0, 0, 0, 0, 0};
    sceneStartView();
    regenElapsed = 0.0f;
    theScreenLayout = ScreenLayout();
}

void sceneSetViews(const ScreenLayout& layout) {
    theScreenLayout = layout;
}
