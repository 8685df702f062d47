#pragma once

#include <windows.h>

// The rendering window's procedure: GL context and scene on creation, frames
// on paint, view keys, and the end of the saver on other keys and buttons.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The destruction step's release of the GL context and the device context;
// the quit sequence runs it itself when the window cannot be destroyed.
void releaseDrawingContext(HWND window);
