// orbivane: the disc on Linux, as an XScreenSaver module or in a window.
#include <cstdio>
#include <cstdlib>

#include "x11/host.h"
#include "x11/options.h"

int main(int argc, char** argv) {
    const ParsedOptions parsed = parseHostOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    if (!parsed.ok) {
        std::fprintf(stderr, "orbivane: %s\n%s\n", parsed.error.c_str(), hostUsage);
        return 1;
    }
    if (parsed.options.help) {
        std::printf("%s\n", hostUsage);
        return 0;
    }
    return runX11Host(parsed.options);
}
