#include "render/scene.h"

#include <GL/gl.h>

#include "cloud/particle_cloud.h"
#include "cloud/sprite_atlas.h"
#include "core/random.h"
#include "render/camera.h"
#include "render/scene_frame.h"
#include "render/scene_input.h"
#include "render/scene_state.h"
#include "render/scene_updates.h"

// startTarget, startPosition and viewAngles are defined with the global
// objects, whose construction order they share.
HeldKeys heldKeys = {};
float viewDistance = startDistance;
const float zoomRate = 0.03f;
const float turnRate = 0.03f;
const float regenPeriod = 120000.0f;
const float frameInterval = static_cast<float>(frameIntervalMicroseconds) / 1000.0f;
float regenElapsed = 0.0f;

namespace {

// The value a held view key moves.
float& moved(ViewMove move) {
    switch (move) {
        case ViewMove::angleX:
            return viewAngles.x;
        case ViewMove::angleY:
            return viewAngles.y;
        case ViewMove::angleZ:
            return viewAngles.z;
        case ViewMove::distance:
            return viewDistance;
    }
    // Not reached: the switch names every move.
    return viewDistance;
}

// Whether the drawable's alpha is kept at 1 (sceneKeepAlphaOpaque).
bool alphaKept = false;

// Linear fog to black, the clear colour, fades the far side of the disc.
constexpr float fogStart = 130.0f;
constexpr float fogEnd = 230.0f;

// The GL state the scene sets once and relies on from then on.
void setFixedState() {
    // Black; opaque where the drawable's alpha is kept.
    glClearColor(0.0f, 0.0f, 0.0f, alphaKept ? 1.0f : 0.0f);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CCW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
}

// Takes every error GL holds; true when one may have lost state. A pop with
// nothing beneath (GL_STACK_UNDERFLOW) changed nothing, so it is no loss.
bool takeErrors() {
    bool lost = false;
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        if (error != GL_STACK_UNDERFLOW) lost = true;
    }
    return lost;
}

void setStateAgain() {
    setFixedState();
    glDisable(GL_SCISSOR_TEST);
    // The atlas the sprites draw from, made again.
    const GLuint oldAtlas = theCloud.sprites.atlasTexture();
    glDeleteTextures(1, &oldAtlas);
    theCloud.sprites.setAtlas(createSpriteAtlas());
    theCamera.restoreProjection();
}

}  // namespace

// A failed GL call (GL_OUT_OF_MEMORY, or a stack that overflowed) may have
// lost any of the state set once, and nothing sets it again: the picture
// would stay wrong for the rest of the run. So every frame asks GL for
// errors, and after one sets everything again, as at the start: the fixed
// state, the atlas, both matrix stacks and the projection. The next frame is
// whole again. (GL may keep more than one error flag: all are read.)
void healLostState() {
    if (takeErrors()) setStateAgain();
}

void sceneContextRestored() {
    setStateAgain();
}

void initScene(int width, int height) {
    setFixedState();
    // The saved copy each stack's first pop takes (the projection's below,
    // the view's in the first frame). Without it GL flags an underflow, and
    // that would hide a real error after it: GL keeps only the first.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    theCamera.setProjection(width, height);
    theCamera.setTarget(startTarget);
    theCamera.setPosition(startPosition);
    theCamera.setViewMode(5);
    theCamera.setFog(fogStart, fogEnd);
    theCloud.sprites.setAtlas(createSpriteAtlas());
    // A call above that failed is healed at once.
    healLostState();

    // The first disc comes from the seed the cloud took at construction;
    // the fresh seed governs every later one.
    theCloud.generate(firstDiscRadius, discSpinRate, discDriftRate, discCapacity);
    randomSeedFromClock();
}

bool discLifeEnds(float& clock, float elapsedMs) {
    clock += elapsedMs;
    // "Not less than", so Insert (regenElapsed = regenPeriod) regenerates at once.
    return !(clock < regenPeriod);
}

void replaceDisc() {
    theCloud.generate(laterDiscRadius, discSpinRate, discDriftRate, discCapacity);
    regenElapsed = 0.0f;
}

bool viewKeysAct() {
    for (const ViewKeyMove& k : viewKeys)
        if (heldKeys.*heldFlag(k.key) == 1) return true;
    return false;
}

void updateScene(float elapsedMs) {
    if (discLifeEnds(regenElapsed, elapsedMs)) replaceDisc();
    theCloud.advance(elapsedMs);

    const float turn = turnRate * elapsedMs;
    const float zoom = zoomRate * elapsedMs;
    // Each value is moved by its two keys, one way and the other; which
    // value goes first changes none of them.
    for (const ViewKeyMove& k : viewKeys) {
        if (heldKeys.*heldFlag(k.key) != 1) continue;
        float& value = moved(k.moves);
        const float step = k.moves == ViewMove::distance ? zoom : turn;
        if (k.way < 0)
            value -= step;
        else
            value += step;
    }

    if (viewDistance < nearestDistance) viewDistance = nearestDistance;
}

namespace {

// The view transform built, and handed to the sprites as data; leaves the
// view matrix with a saved copy beneath, which each particle returns to.
void applyCameraView() {
    theCamera.applyView();
    theCloud.sprites.setView(theCamera.view());
}

// One disc in each monitor's part of the window, each with its own
// projection. The scissor keeps a glow that reaches past a monitor's edge off
// its neighbour.
void drawMonitorViews(const ScreenLayout& layout) {
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < layout.viewCount; ++i) {
        const ScreenRect& view = layout.views[i];
        const int bottom = layout.windowHeight - view.top - view.height;
        theCamera.setProjection(view.left, bottom, view.width, view.height);
        glScissor(view.left, bottom, view.width, view.height);
        applyCameraView();
        theCloud.draw();
    }
    // The next frame's clear covers the whole window again.
    glDisable(GL_SCISSOR_TEST);
}

// The camera given the view's angles and distance, for applyCameraView.
void setCameraFromViewState() {
    theCamera.setAngles(viewAngles);
    theCamera.setDistance(viewDistance);
}

}  // namespace

void drawWholeFrame() {
    // The Windows frame's own order of calls, depth included.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setCameraFromViewState();
    if (theScreenLayout.viewCount > 1) {
        drawMonitorViews(theScreenLayout);
    } else {
        applyCameraView();
        theCloud.draw();
    }
}

void drawScene() {
    drawWholeFrame();
    healLostState();
}

void sceneKeepAlphaOpaque(bool keep) {
    alphaKept = keep;
    glClearColor(0.0f, 0.0f, 0.0f, keep ? 1.0f : 0.0f);
}

void beginSceneView(int width, int height) {
    // One clear of the whole colour buffer, alpha too: a clear under a
    // partial mask costs a read and a write of every pixel. Nothing here
    // tests depth, so there is no depth buffer to clear.
    if (alphaKept) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    // Blending would take alpha below 1: the draws leave it alone.
    if (alphaKept) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    setCameraFromViewState();
    // Each surface has its own size: the projection is the one of this drawable.
    theCamera.setProjection(width, height);
    applyCameraView();
}

void drawSceneView(int width, int height) {
    beginSceneView(width, height);
    theCloud.draw();
    healLostState();
}
