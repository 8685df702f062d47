#pragma once

#include <string>

// Draws `text` in the bottom-left corner of a `width` x `height` window, over
// the finished frame, with the bitmap font whose display list for character
// code c is listBase + c (X11's glXUseXFont, or Wayland's own digits). `baseline` is the baseline's
// height above the bottom edge in pixels. The scene's GL state is left as it was.
void drawOverlayText(unsigned listBase, const std::string& text, int width, int height,
                     int baseline);
