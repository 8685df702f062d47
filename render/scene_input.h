#pragma once

#include "core/vector3.h"
#include "render/screen_layout.h"
#include "render/view_keys.h"

// The scene's way in: what a host tells it happened. Hosts map their own key
// codes and window events to these and write no scene state themselves.

// A view key went down (held = true) or up; every update turns or zooms by
// the keys held.
void sceneViewKey(ViewKey key, bool held);
// Insert: the next update brings a new disc.
void sceneNewDisc();
// Delete: the start view again.
void sceneStartView();
// The single view (the whole drawable) is now width x height pixels.
void sceneViewResized(int width, int height);

// The view set outright: the snapshot tool's --angles and --distance.
void sceneSetViewAngles(Vector3 angles);
void sceneSetViewDistance(float distance);
// The view the keys have turned it to, read back (the web page's tests).
Vector3 sceneViewAngles();
float sceneViewDistance();
// The state a run starts in: no key held, the start view, a full period to
// the next disc, one view over the whole drawable.
void sceneReset();
// The views of a desk of monitors (one disc in each), or none for one view
// over the whole drawable.
void sceneSetViews(const ScreenLayout& layout);
// The GL context lost everything it held and was given back empty (a
// browser's lost WebGL context): the fixed state, the atlas and the
// projection are set again, and the disc goes on as it was.
void sceneContextRestored();
