/*
 * Renders into a float RGBA array owned by the object, which OSMesa draws to directly and level
 * reads back.
 */
#include "tests/render_gl/float_offscreen.h"

#include <GL/osmesa.h>

#include <cstddef>

FloatOffscreen::~FloatOffscreen() {
    if (context != nullptr) {
        // Unbinds first, since the buffer is freed right after this destructor.
        OSMesaMakeCurrent(nullptr, nullptr, GL_FLOAT, 0, 0);
        OSMesaDestroyContext(context);
    }
}

bool FloatOffscreen::open(int width, int height) {
    if (context != nullptr || width < 1 || height < 1) return false;
    context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (context == nullptr) return false;
    // Sized before binding: OSMesa keeps this pointer, so the vector must not reallocate while the
    // context is current.
    buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0.0f);
    if (!OSMesaMakeCurrent(context, buffer.data(), GL_FLOAT, width, height)) {
        OSMesaDestroyContext(context);
        // Keeps the destructor from destroying it twice and lets open be tried again.
        context = nullptr;
        return false;
    }
    w = width;
    h = height;
    return true;
}

double FloatOffscreen::level(int x, int y, int channel) const {
    // OSMesa stores the bottom row first: with h = 480, y = 0 reads row 479.
    const std::size_t row = static_cast<std::size_t>(h - 1 - y);
    return 255.0 * buffer[(row * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u +
                          static_cast<std::size_t>(channel)];
}
