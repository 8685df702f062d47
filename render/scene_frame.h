#pragma once

// The steps of a frame that renderFrame (render/render_frame.cpp) shares
// with the scene's other draw entries; render/ alone calls them.

// The Windows frame: the whole drawable cleared (colour and depth) and the
// disc drawn in every view of the layout, nothing finished or checked.
void drawWholeFrame();
// Takes GL's errors, and after one sets the scene's GL state again.
void healLostState();
