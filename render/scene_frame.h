#pragma once

// The steps of a frame that renderFrame (render/render_frame.cpp) shares
// with the scene's other draw entries; render/ alone calls them.

// The clear and every view drawn, nothing finished or checked.
void drawEveryView();
// Takes GL's errors, and after one sets the scene's GL state again.
void healLostState();
