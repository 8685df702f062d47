// Preloaded into orbivane by bench/x11-measure and into orbivane-wayland by
// bench/wayland-measure: counts the buffer swaps (GLX's or EGL's), the time
// between them and the time the loop sleeps on its connection, in a small
// file the script reads while it runs (the program ends by SIGTERM, so
// nothing is written at exit). The file is named by $ORBIVANE_SWAP_COUNTER.
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// As the script reads it: four unsigned 64-bit words.
struct Counts {
    std::uint64_t swaps;
    std::uint64_t lastNs;
    std::uint64_t longestGapNs;
    std::uint64_t sleptNs;
};

Counts* counts() {
    static Counts* shared = [] {
        const char* path = std::getenv("ORBIVANE_SWAP_COUNTER");
        if (path == nullptr) return static_cast<Counts*>(nullptr);
        const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ftruncate(fd, 64) != 0) return static_cast<Counts*>(nullptr);
        void* at = mmap(nullptr, 64, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return at == MAP_FAILED ? static_cast<Counts*>(nullptr) : static_cast<Counts*>(at);
    }();
    return shared;
}

std::uint64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000ull +
           static_cast<std::uint64_t>(t.tv_nsec);
}

void countSwap() {
    if (Counts* c = counts()) {
        const std::uint64_t now = nowNs();
        if (c->swaps > 0 && now - c->lastNs > c->longestGapNs) c->longestGapNs = now - c->lastNs;
        c->lastNs = now;
        ++c->swaps;
    }
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    countSwap();
}

// Every output's swaps together: with one output, its frames.
extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using Swap = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    const EGLBoolean swapped = real(display, surface);
    countSwap();
    return swapped;
}

// The loop's wait for the next frame is the only poll with a timeout: Xlib,
// xcb and Mesa's Wayland platform wait for replies with none (-1), and that
// time belongs to the frame.
extern "C" int poll(pollfd* fds, nfds_t count, int timeoutMs) {
    using Poll = int (*)(pollfd*, nfds_t, int);
    static const Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    if (timeoutMs < 0) return real(fds, count, timeoutMs);
    const std::uint64_t begin = nowNs();
    const int ready = real(fds, count, timeoutMs);
    if (Counts* c = counts()) c->sleptNs += nowNs() - begin;
    return ready;
}
