// orbivane-wayland: the disc on Wayland, as a saver, a background or in a window.
#include <cstdio>

#include "wayland/options.h"
#include "wayland/wayland_host.h"

int main(int argc, char** argv) {
    const ParsedWaylandOptions parsed = parseWaylandOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "orbivane-wayland: %s\n%s\n", parsed.error.c_str(), waylandUsage);
        return 2;  // a bad command line, as for every program here
    }
    if (parsed.options.common.help) {
        std::printf("%s\n", waylandUsage);
        return 0;
    }
    return runWaylandHost(parsed.options);
}
