/*
 * Lets GL draw into ordinary memory through OSMesa and hands the pixels back with the top row
 * first; open must succeed before anything is drawn or read.
 */
#include "offscreen/context.h"

#include <GL/osmesa.h>

#include <cstddef>

OffscreenContext::~OffscreenContext() {
    if (context != nullptr) {
        // Unbound while the buffer still exists: members are destroyed only after this body.
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        OSMesaDestroyContext(context);
    }
}

bool OffscreenContext::open(int width, int height) {
    // An object opens once; a second call would reassign the buffer the live context draws into.
    // After a failed open another try is allowed.
    if (context != nullptr || width < 1 || height < 1 || width > maxSide || height > maxSide) {
        return false;
    }
    context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (context == nullptr) return false;
    buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
    if (!OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        OSMesaDestroyContext(context);
        context = nullptr;
        buffer.clear();
        return false;
    }
    w = width;
    h = height;
    return true;
}

const unsigned char* OffscreenContext::pixel(int x, int y) const {
    // In a 4 by 3 image, pixel(1, 0) is in stored row 2, at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t row = static_cast<std::size_t>(h - 1 - y);
    return &buffer[(row * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u];
}

std::vector<unsigned char> OffscreenContext::rgbTopDown() const {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3u);
    unsigned char* out = rgb.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixel(x, y);
            *out++ = p[0];
            *out++ = p[1];
            *out++ = p[2];
        }
    }
    return rgb;
}
