#pragma once

// On a visual with alpha bits a compositor would show the desktop through
// wherever the scene leaves alpha below 1 (its clear colour has alpha 0 and
// blending writes alpha too). The host keeps the window's alpha at 1: before
// each frame alpha alone is cleared to 1, then masked for the rest of the
// frame (the scene's own clear then clears colour and depth only).

// After initScene: the clear colour's alpha becomes 1.
void opaqueAlphaSetUp();
// Before each frame is drawn: sets that clear colour again (the scene sets
// its own when it heals lost GL state), clears alpha alone, then masks it.
void opaqueAlphaBeforeFrame();
