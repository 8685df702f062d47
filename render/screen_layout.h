#pragma once

// One monitor's part of the window, in window coordinates (origin at the top
// left, y growing downwards).
struct ScreenRect {
    int left;
    int top;
    int width;
    int height;
};

// Monitors beyond this many are still covered by the window, but black.
constexpr int maxScreenViews = 16;

// Where the scene is drawn (sceneSetViews): with no view or a single one the
// frame is drawn over the whole window as ever; with several the disc is
// drawn once in each. A fixed array: the shipped image carries no growing
// container and what it pulls in.
struct ScreenLayout {
    // GL counts rows from the window's bottom edge.
    int windowHeight = 0;
    int viewCount = 0;
    ScreenRect views[maxScreenViews] = {};
};
