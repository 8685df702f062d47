/*
 * Tells whether a visual's depth exceeds the bits its colour masks take.
 */
#include "x11/visual_alpha.h"

bool visualHoldsAlpha(const XVisualInfo& visual) {
    unsigned long colour = visual.red_mask | visual.green_mask | visual.blue_mask;
    int colourBits = 0;
    // Each pass clears the lowest set bit: three 8-bit masks count 24, under a depth of 32.
    for (; colour != 0; colour &= colour - 1) ++colourBits;
    return visual.depth > colourBits;
}
