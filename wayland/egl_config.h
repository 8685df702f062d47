#pragma once

#include <vector>

// The colour bits of one EGL config, as eglChooseConfig listed them.
struct ConfigBits {
    int red;
    int green;
    int blue;
    int alpha;
};

// The config to draw with: 8-8-8 exactly (Mesa lists 10-10-10 first), one
// with 8 alpha bits before one without, else the first in the list's order;
// -1 when there is none. Without alpha bits the buffer's fourth byte still
// goes to the compositor, holding whatever blending left there, and screenshot
// tools (weston's) read it as alpha; with them the host keeps alpha at 1, so
// every byte is defined, and marks the surface opaque.
int chooseConfig(const std::vector<ConfigBits>& configs);
