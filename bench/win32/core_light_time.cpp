// The cores' colours as the 32-bit Windows build works them out (x87): the
// start view's disc after ten frames, its quads built apart and CoreLight
// run over them for about a second at each size, printing the time a frame.
// Run under Wine by bench/core-light-x87; nothing is drawn (the camera's GL
// calls go nowhere without a context).
#include <windows.h>

#include <cstdio>

#include "bench/start_view_quads.h"
#include "cloud/core_light.h"
#include "cloud/sprite_look.h"

int main() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const struct {
        int width;
        int height;
    } sizes[] = {{1920, 1080}, {2560, 1440}, {3840, 2160}};
    for (const auto& size : sizes) {
        ParticleCloud cloud;
        const int built = buildStartViewQuads(cloud, size.width, size.height);
        SpriteVertex* vertices = cloud.sprites.builtVertices();
        CoreLight light;
        if (!light.reserve(cloud.sprites.room())) return 1;
        int runs = 0;
        LARGE_INTEGER begin;
        LARGE_INTEGER now;
        QueryPerformanceCounter(&begin);
        do {
            light.apply(vertices, vertices + cloud.sprites.coreStart(), built, size.width,
                        size.height, viewScale(size.width));
            ++runs;
            QueryPerformanceCounter(&now);
        } while (now.QuadPart - begin.QuadPart < frequency.QuadPart);
        const double ms = 1000.0 * static_cast<double>(now.QuadPart - begin.QuadPart) /
                          static_cast<double>(frequency.QuadPart) / runs;
        std::printf("x87 core light %dx%d: %.3f ms a frame (%d particles, %d runs)\n", size.width,
                    size.height, ms, built, runs);
    }
    return 0;
}
