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
// without alpha before one with, else the first in the list's order; -1 when
// there is none. On one with alpha the host keeps alpha at 1, since a
// compositor shows through wherever alpha is below 1.
int chooseConfig(const std::vector<ConfigBits>& configs);
