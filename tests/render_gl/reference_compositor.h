#pragma once
// The look the sprites are meant to have, composed independently of GL in
// double precision: every live particle in index order adds its white core
// (size 1, alpha 1) and then its glow (size 25, alpha 0.09) at the point the
// camera projects it to. In a frame w pixels wide the look is that of a
// 1024x768 frame scaled by k = w / 1024 (the camera's field of view is fixed
// across, so the disc's size follows the width): a sprite of size S and alpha
// a covers a pixel whose centre is d from that point by
// a * clamp(S/2 + 0.5 - d/k, 0, 1), except that one which would be under a
// pixel across (S k < 1) is drawn at the scale that makes it one pixel across,
// with a times the square of k over that scale, so its light (alpha times
// area) is what it would have been; fog scales its colour by
// (230 - depth) / 100 within 0..1; a centre nearer than the near plane (0.7)
// or beyond the far plane (250) draws nothing. Blending is source alpha over
// one minus source alpha onto a black frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cloud/particle_cloud.h"
#include "tests/render_gl/pixel_frame.h"

namespace reference {

struct Frame {
    int width;
    int height;
    // R, G, B per pixel, top row first, 0..255.
    std::vector<double> rgb;
    double at(int x, int y, int channel) const {
        return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + channel];
    }
};

inline double coverage(double size, double d) {
    return std::min(1.0, std::max(0.0, size / 2.0 + 0.5 - d));
}

// The scale of a frame `width` pixels wide.
inline double scaleOf(int width) {
    return width / 1024.0;
}

inline void addSprite(Frame& frame, double cx, double cy, double size, double alpha,
                      const double colour[3], double k) {
    const double drawnAt = std::max(k, 1.0 / size);
    alpha *= (k / drawnAt) * (k / drawnAt);
    const double reach = (size / 2.0 + 0.5) * drawnAt;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach)));
    const int x1 = std::min(frame.width - 1, static_cast<int>(std::ceil(cx + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach)));
    const int y1 = std::min(frame.height - 1, static_cast<int>(std::ceil(cy + reach)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double a =
                alpha * coverage(size, std::hypot(x + 0.5 - cx, y + 0.5 - cy) / drawnAt);
            if (a == 0.0) continue;
            double* p = &frame.rgb[(static_cast<std::size_t>(y) * frame.width + x) * 3];
            for (int c = 0; c < 3; ++c) p[c] = a * 255.0 * colour[c] + (1.0 - a) * p[c];
        }
    }
}

// The whole frame; without the cores when withCores is false.
inline Frame compose(const ParticleCloud& cloud, Vector3 angles, double distance, int width,
                     int height, bool withCores = true) {
    Frame frame{width, height, std::vector<double>(static_cast<std::size_t>(width) * height * 3)};
    const double k = scaleOf(width);
    for (int i = 0; i < cloud.particleCount; ++i) {
        const Particle& p = cloud.particles[i];
        if (p.lifeState == Gone) continue;
        const pixels::Projected q =
            pixels::project({p.orbit.x, p.orbit.y, p.orbit.z}, angles, distance, width, height);
        if (!(q.depth >= 0.7 && q.depth <= 250.0)) continue;
        const double fog = std::min(1.0, std::max(0.0, (230.0 - q.depth) / 100.0));
        const double white[3] = {fog, fog, fog};
        const double colour[3] = {p.colour.red * fog, p.colour.green * fog, p.colour.blue * fog};
        if (withCores) addSprite(frame, q.x, q.y, 1.0, 1.0, white, k);
        addSprite(frame, q.x, q.y, 25.0, 0.09, colour, k);
    }
    return frame;
}

}  // namespace reference
