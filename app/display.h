#pragma once

#include <windows.h>

// The window's OpenGL pixel format, and the display mode.
class Display {
public:
    Display() = default;
    virtual ~Display() = default;

    // A double-buffered RGBA format on the device context; false when none could be set.
    bool setupPixelFormat(HDC dc);
    // Back to the mode stored in the system's settings; always true.
    bool restoreMode();
    // Switches to a listed mode temporarily. Nothing in the saver calls it.
    bool changeMode(int width, int height, int bitsPerPixel, int extraA, int colour, int extraB);

private:
    int modeWidth = 0;
    int modeHeight = 0;
    int modeBits = 0;
    int modeExtraA = 0;
    int colourBits = 0;
    int modeExtraB = 0;
};

extern Display theDisplay;
