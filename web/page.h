#pragma once

#include <string>

// What the host asks of the page around the canvas (web/index.html): the
// address, the start prompt, a message in place of the picture, the frame
// rate's text, full screen and the screen's wake lock.

std::string pageSearch();
// The saver's start prompt over the canvas, shown or hidden.
void showStartPrompt(bool shown);
// A plain message in place of the picture, for a browser that cannot draw it.
void showPageMessage(const char* text);
void showFpsText(const char* text);
// Full screen for the canvas; only inside a key or pointer event's handler.
void enterFullScreen();
void leaveFullScreen();
// Keeps the screen on while the saver runs, where the browser offers it.
void holdWakeLock(bool held);
// Calls orbivane_canvas_resized() whenever the canvas' size in device pixels
// changes: a resized window, a zoom, a move to a monitor of another
// devicePixelRatio.
void watchCanvasSize();
// The canvas' size in device pixels as the browser counts them, when it says.
bool canvasDevicePixels(int& width, int& height);
// Milliseconds since the page began to load.
double pageMilliseconds();
