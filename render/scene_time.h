#pragma once

#include "core/frame_timer.h"

// The scene's time: the milliseconds each update advances it by, and what a
// host tells it of the time between. The Windows host runs its loop and its
// ending path on theTimer itself; every other host through the entries below.

// Constructed with the scene's global objects (render/scene_objects.cpp), so
// it measures from there: the first frame includes start-up.
extern FrameTimer theTimer;

// Milliseconds since the last step, without ending it: what a loop checks
// against the frame interval (host/frame_pacing.h). 0 while unseen.
float sceneMsSinceStep();
// Ends the step and returns it, for updateScene: at most the longest step
// (sceneLimitStep). 0 while unseen.
float sceneTakeStep();

// Nobody sees the view (hidden, covered, the display off, the context lost):
// no time passes for the scene, so the animation stops where it is.
void sceneUnseen();
// Seen again after sceneUnseen: time counts from now, so the animation goes
// on where it stopped, never with a jump. A view not unseen is left as it is.
void sceneSeenAgain();

// The longest step a host hands the scene in one update: a longer gap was a
// pause that the host could not tell (a stalled tab, a machine waking from
// sleep), not a slow frame, and the disc goes on from where it was instead
// of jumping ahead. None at the start.
void sceneLimitStep(float longestMs);
