// orbivane-wayland: the disc on Wayland, as a saver, a background or in a window.
#include "wayland/options.h"
#include "wayland/wayland_host.h"

int main(int argc, char** argv) {
    const ParsedWaylandOptions parsed = parseWaylandOptions(argc, argv);
    const int answered = answerCommandLine("orbivane-wayland", parsed.ok, parsed.error,
                                           parsed.options.common, waylandUsage, waylandHelp);
    if (answered >= 0) return answered;
    return runWaylandHost(parsed.options);
}
