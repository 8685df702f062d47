#pragma once

#include "cloud/sprite_batch.h"
#include "core/vector3.h"

// Projection and view transform. Each operation leaves the matrix it built on
// top of its stack with a saved copy beneath it (the stacks stay two deep).
class Camera {
  public:
    Vector3 position;
    Vector3 targetPoint;
    Vector3 angles;
    float followDistance;
    int viewMode;
    Vector3 (*targetSource)();

    Camera();
    virtual ~Camera() = default;

    // Viewport and a fixed 90-degree frustum; leaves GL_MODELVIEW current.
    void setProjection(int width, int height);
    // The same on a part of the window, (x, y) its lower left corner in GL's
    // window coordinates; the aspect is that part's.
    void setProjection(int x, int y, int width, int height);
    void setTarget(Vector3 target);
    void setPosition(Vector3 newPosition);
    // Modes above 20 are ignored.
    void setViewMode(int mode);
    void setAngles(Vector3 newAngles);
    void setDistance(float distance);
    void setTargetSource(Vector3 (*source)());
    // Rebuilds the modelview matrix: translation by the distance, and in mode 5
    // the rotations about Z, X and Y.
    void applyView();
    // After GL lost state: both matrix stacks back to two deep and the last
    // projection set built again; leaves GL_MODELVIEW current.
    void restoreProjection();
    // The fog law GL was given, for the view handed on.
    void setFog(float start, float end);
    // The view the last setProjection and applyView set up in GL, as data:
    // what the sprites draw under, without reading GL back.
    const SpriteView& view() const { return current; }

  private:
    // The part of the window the last projection was set on.
    int projectedX = 0;
    int projectedY = 0;
    int projectedWidth = 0;
    int projectedHeight = 0;
    SpriteView current;
};

extern Camera theCamera;
