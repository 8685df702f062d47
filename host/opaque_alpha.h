#pragma once

// On a visual with alpha bits a compositor would show the desktop through
// wherever the scene leaves alpha below 1 (its clear colour has alpha 0 and
// blending writes alpha too). The host keeps the window's alpha at 1: the
// clear colour's alpha becomes 1, and before each frame alpha alone is
// cleared, then masked for the rest of the frame (the scene's own clear
// then clears colour and depth only).

// After initScene.
void opaqueAlphaSetUp();
// Before each frame is drawn.
void opaqueAlphaBeforeFrame();
