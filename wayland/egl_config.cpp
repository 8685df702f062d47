/*
 * Finds the config index in one pass: 10-10-10-2, 8-8-8-0, 8-8-8-8 gives 2, and without the last
 * entry 1.
 */
#include "wayland/egl_config.h"

int chooseConfig(const std::vector<ConfigBits>& configs) {
    int withoutAlpha = -1;
    for (int i = 0; i < static_cast<int>(configs.size()); ++i) {
        const ConfigBits& bits = configs[static_cast<unsigned>(i)];
        if (bits.red != 8 || bits.green != 8 || bits.blue != 8) continue;
        if (bits.alpha == 8) return i;
        if (withoutAlpha < 0) withoutAlpha = i;
    }
    return withoutAlpha;
}
