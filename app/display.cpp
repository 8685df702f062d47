/*
 * Chooses and sets the OpenGL pixel format of a device context, and switches the display mode,
 * with message boxes for the failures it detects. The two meet in the object's fields: a
 * successful changeMode stores its colour and bits per pixel, which setupPixelFormat then requests
 * as colour and depth bits. A mode change therefore has to come first to affect the format.
 */
#include "app/display.h"

#include <cstring>

#include "app/gl_entry_points.h"

bool Display::setupPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.nSize = 40;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER |
                         PFD_SWAP_COPY | PFD_GENERIC_ACCELERATED;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    // The descriptor's fields are single bytes, so only the low eight bits are kept: 32 stays 32.
    // Until changeMode has succeeded both values are 0.
    descriptor.cColorBits = static_cast<BYTE>(colourBits & 0xff);
    descriptor.cDepthBits = static_cast<BYTE>(modeBits & 0xff);
    descriptor.iLayerType = PFD_MAIN_PLANE;

    // OpenGL first: GDI's pixel-format calls load an opengl32.dll by its
    // name, which is then the one already loaded from the system folder. An
    // OpenGL that cannot be loaded is a format that cannot be had.
    const int format = loadOpenGL() ? ChoosePixelFormat(dc, &descriptor) : 0;
    // Format numbers start at 1, so 0 stands both for a failed load and for no match.
    if (format == 0) {
        MessageBoxA(nullptr, "ChoosePixelFormat failed", "Error", MB_OK);
        return false;
    }
    // Set the format as the system describes it, not as it was asked for.
    DescribePixelFormat(dc, format, 40, &descriptor);
    if (!SetPixelFormat(dc, format, &descriptor)) {
        MessageBoxA(nullptr, "SetPixelFormat failed", "Error", MB_OK);
        return false;
    }
    return true;
}

bool Display::restoreMode() {
    ChangeDisplaySettingsA(nullptr, 0);
    return true;
}

bool Display::changeMode(int width, int height, int bitsPerPixel, int extraA, int colour,
                         int extraB) {
    const DWORD wantWidth = static_cast<DWORD>(width);
    const DWORD wantHeight = static_cast<DWORD>(height);
    const DWORD wantBits = static_cast<DWORD>(bitsPerPixel);

    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmDriverExtra = 0;
    bool listed = false;
    // The first mode with the wanted size and depth ends the search. It leaves its other values in
    // mode as well, such as the refresh rate, and the first switch asks for those too.
    for (DWORD index = 0;; ++index) {
        const BOOL more = EnumDisplaySettingsA(nullptr, index, &mode);
        if (mode.dmBitsPerPel == wantBits && mode.dmPelsWidth == wantWidth &&
            mode.dmPelsHeight == wantHeight) {
            listed = true;
            break;
        }
        if (!more) break;
    }
    if (!listed) {
        MessageBoxA(GetFocus(), "ChangeResolution Error - no mode exists",
                    "ChangeResolution Error - first error", MB_ICONERROR);
        return false;
    }

    // CDS_FULLSCREEN makes the change temporary: the stored settings stay as they were, and
    // restoreMode goes back to them.
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        MessageBoxA(GetFocus(), "first switch attenpt failure", "Warning", MB_ICONERROR);
        // Apply only the three values asked for.
        mode.dmBitsPerPel = wantBits;
        mode.dmPelsWidth = wantWidth;
        mode.dmPelsHeight = wantHeight;
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    }
    // Runs after either outcome above: with the listed mode again, or with the three values alone,
    // where dmFields leaves the refresh rate out.
    switch (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN)) {
        case DISP_CHANGE_RESTART:
            MessageBoxA(GetFocus(),
                        "You must change your desktop to a higher color depth (16 - 32 bit) then "
                        "restart",
                        "Win95/non-16bit color Init Error", MB_ICONERROR);
            return false;
        case DISP_CHANGE_BADMODE:
            MessageBoxA(GetFocus(), "The display does not support that mode",
                        "ChangeResolution Error - Bad mode", MB_ICONERROR);
            return false;
        case DISP_CHANGE_FAILED:
            MessageBoxA(GetFocus(), "The display driver could not change the mode",
                        "ChangeResolution Error - Change failed", MB_ICONERROR);
            return false;
        default:
            break;
    }
    // Recorded only here, so the failures returned above leave the previous values in place.
    modeWidth = width;
    modeHeight = height;
    modeBits = bitsPerPixel;
    modeExtraA = extraA;
    colourBits = colour;
    modeExtraB = extraB;
    return true;
}
