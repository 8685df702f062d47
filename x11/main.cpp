// orbivane: the disc on Linux, as an XScreenSaver module or in a window.
#include "x11/host.h"

int main(int argc, char** argv) {
    return runFromCommandLine(argc, argv);
}
