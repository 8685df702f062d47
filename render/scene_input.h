#pragma once

// The scene's way in: what a host tells it happened. Hosts map their own key
// codes and window events to these and write no scene state themselves.

// The view keys, held to turn and zoom: the order of HeldKeys.
enum class ViewKey : unsigned char { up, down, pageUp, home, left, right, plus, enter };

// A view key went down (held = true) or up; every update turns or zooms by
// the keys held.
void sceneViewKey(ViewKey key, bool held);
// Insert: the next update brings a new disc.
void sceneNewDisc();
// Delete: the start view again.
void sceneStartView();
// The single view (the whole drawable) is now width x height pixels.
void sceneViewResized(int width, int height);
// The GL context lost everything it held and was given back empty (a
// browser's lost WebGL context): the fixed state, the atlas and the
// projection are set again, and the disc goes on as it was.
void sceneContextRestored();
