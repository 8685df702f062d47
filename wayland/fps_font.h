#pragma once

#include "host/text_overlay.h"

// -fps on Wayland, where no server has fonts: a bitmap font of our own for
// what the frame rate shows ("FPS: 45.0"), for host/text_overlay.h. Other
// characters are blanks.
void loadFpsFont(OverlayFont& font);
