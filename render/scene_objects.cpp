// The scene's global objects live in this one file so that they are
// constructed in this order (and destroyed in the reverse order at exit).
#include "cloud/particle_cloud.h"
#include "core/vector3.h"
#include "render/camera.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "render/scene_time.h"

Camera theCamera;
Vector3 startTarget(0.0f, 0.0f, 0.0f);
Vector3 startPosition(0.0f, 0.0f, 50.0f);
Vector3 viewAngles(startAngleX, 0.0f, 0.0f);
// Measures from here, so the first frame includes start-up.
FrameTimer theTimer;
// Seeds the random source from the clock.
ParticleCloud theCloud;
