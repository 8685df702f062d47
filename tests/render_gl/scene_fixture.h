#pragma once
// A real GL context on OSMesa with the scene set up in it, and exact control
// of the particles drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cloud/particle_cloud.h"
#include "offscreen/context.h"
#include "render/scene.h"
#include "render/scene_state.h"
#include "tests/render_gl/float_offscreen.h"
#include "tests/render_gl/pixel_frame.h"

namespace pixels {

// A frame as renderFrame draws it, finished, with nothing to present it to.
inline void drawFinishedFrame() {
    drawScene();
    glFinish();
}

struct Placed {
    Orbit orbit;
    Colour colour;
};

struct Rgb {
    int r;
    int g;
    int b;
};

class ScenePixels : public ::testing::Test {
  protected:
    std::unique_ptr<OffscreenContext> gl;
    // Instead of gl when a test asks for a float colour buffer.
    std::unique_ptr<FloatOffscreen> floatGl;
    int width = 0;
    int height = 0;

    // A fresh context and initScene, as on window creation, at the start view.
    void start(int w, int h, bool floatBuffer = false) {
        // The old context goes first: one current context at a time.
        gl.reset();
        floatGl.reset();
        if (floatBuffer) {
            floatGl = std::make_unique<FloatOffscreen>();
            ASSERT_TRUE(floatGl->open(w, h)) << "float OSMesa context " << w << "x" << h;
        } else {
            gl = std::make_unique<OffscreenContext>();
            ASSERT_TRUE(gl->open(w, h)) << "OSMesa context " << w << "x" << h;
        }
        width = w;
        height = h;
        heldKeys = HeldKeys{};
        viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
        viewDistance = startDistance;
        regenElapsed = 0.0f;
        initScene(w, h);
    }

    // Replaces the generated disc with exactly these particles, in draw order.
    void place(const std::vector<Placed>& particles) {
        ASSERT_LE(static_cast<int>(particles.size()), theCloud.capacity);
        theCloud.particleCount = 0;
        for (const Placed& p : particles) {
            theCloud.particles[theCloud.particleCount++].initialise(
                Vector3(p.orbit.radius, p.orbit.angle, p.orbit.elevation), p.colour, 0.005f,
                0.005f);
        }
    }

    // A channel in levels, from whichever buffer the test started with.
    double level(int x, int y, int channel) const {
        return floatGl ? floatGl->level(x, y, channel) : gl->pixel(x, y)[channel];
    }
    Rgb at(int x, int y) const {
        const unsigned char* p = gl->pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    bool lit(int x, int y) const {
        const Rgb c = at(x, y);
        return c.r > 0 || c.g > 0 || c.b > 0;
    }
    Projected where(Orbit orbit) const {
        return project(orbit, viewAngles, viewDistance, width, height);
    }
    // In the face-on view (angles 0), the orbit whose point lands `right`
    // pixels right of and `down` pixels below the centre of the pixel at
    // (width / 2, height / 2), `depth` in front of the eye.
    Orbit onPixel(double right, double down = 0.0, double depth = 100.0) const {
        const double pixelsPerUnit =
            0.7 / std::sin(3.14159265358979323846 / 4.0) / depth * width / 2.0;
        const double x = (0.5 + right) / pixelsPerUnit;
        const double z = viewDistance - depth;
        return {static_cast<float>(std::hypot(x, z)),
                static_cast<float>(std::atan2(-z, x) * 180.0 / 3.14159265358979323846),
                static_cast<float>(-(0.5 + down) / pixelsPerUnit)};
    }
};

}  // namespace pixels
