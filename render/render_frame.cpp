// The Windows host's frame: drawn, finished, then presented by the host. Alone
// in its file, so that only a program that calls it needs hostPresentFrame.
#include <GL/gl.h>

#include "core/host_services.h"
#include "render/scene.h"
#include "render/scene_frame.h"

void renderFrame() {
    drawWholeFrame();
    glFinish();
    healLostState();
    hostPresentFrame();
}
