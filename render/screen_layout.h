#pragma once

#include <vector>

// One monitor's part of the window, in window coordinates (origin at the top
// left, y growing downwards).
struct ScreenRect {
    int left;
    int top;
    int width;
    int height;
};

// Where the scene is drawn: the host fills it, renderFrame reads it. With no
// view or a single one the frame is drawn over the whole window as ever;
// with several the disc is drawn once in each.
struct ScreenLayout {
    // GL counts rows from the window's bottom edge.
    int windowHeight = 0;
    std::vector<ScreenRect> views;
};

extern ScreenLayout theScreenLayout;
