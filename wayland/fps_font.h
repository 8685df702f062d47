#pragma once

// -fps on Wayland, where no server has fonts: a bitmap font of our own for
// what the frame rate shows ("FPS: 45.0"), as GL display lists in the
// current context for host/text_overlay.h. Other characters are blanks.

struct FpsFont {
    // The list of character code c is listBase + c.
    unsigned listBase = 0;
    // The baseline's height above the bottom edge, in pixels.
    int baseline = 0;
};

// False when GL has no lists to give.
bool loadFpsFont(FpsFont& font);
