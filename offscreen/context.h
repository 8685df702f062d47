#pragma once

#include <vector>

// As GL/osmesa.h has it; kept out of this header so that users need not
// order the GL headers against their own.
typedef struct osmesa_context* OSMesaContext;

// An OSMesa rendering context with its own colour buffer (RGBA bytes, 24-bit
// depth, no stencil or accumulation), current on the calling thread while it
// lives. Shared by the snapshot tool, the render tests and the benchmarks.
class OffscreenContext {
  public:
    // The largest side accepted; Mesa's own limit is higher, but the buffers
    // of a bigger image would run to gigabytes.
    static constexpr int maxSide = 8192;

    OffscreenContext() = default;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext();

    // Creates the context and makes it current; false if OSMesa refuses.
    bool open(int width, int height);
    int width() const { return w; }
    int height() const { return h; }

    // The frame as 8-bit RGB, top row first (GL's rows run bottom-up).
    std::vector<unsigned char> rgbTopDown() const;
    // One pixel's R, G and B; x from the left, y from the top.
    const unsigned char* pixel(int x, int y) const;

  private:
    OSMesaContext context = nullptr;
    std::vector<unsigned char> buffer;
    int w = 0;
    int h = 0;
};
