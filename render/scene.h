#pragma once

// What a host may call to run the scene; the state it keeps is its own
// (render/scene_state.h). What a host tells it happened: render/scene_input.h.

// Milliseconds between frames; read by the hosts' loops.
extern const float frameInterval;

// The time from one frame to the next, in microseconds: what `frameInterval`
// holds in milliseconds, and the hosts' default -delay.
constexpr long frameIntervalMicroseconds = 22200;

// The discs: the first of radius 50, every later one of 60, each of up to
// 2000 particles turning and drifting inwards at these rates. orbivane-cloud
// makes the first by default.
constexpr float firstDiscRadius = 50.0f;
constexpr float laterDiscRadius = 60.0f;
constexpr float discSpinRate = 0.005f;
constexpr float discDriftRate = 0.005f;
constexpr int discCapacity = 2000;

// The start view that Delete brings back.
constexpr float startAngleX = 50.0f;
constexpr float startDistance = 100.0f;
// The nearest the zoom brings the view.
constexpr float nearestDistance = 5.0f;

// Fixed GL state, camera and first disc; needs a current GL context.
void initScene(int width, int height);
// Advances by the milliseconds since the previous update.
void updateScene(float elapsedMs);
// Draws one frame of every view (render/screen_layout.h) into the current
// context, waits for GL to finish and has the host present it: the Windows
// host's entry (core/host_services.h). Its own file, so that no other
// program needs a present to link.
void renderFrame();
// The same frame, neither finished nor presented: every other program draws
// it, then adds what it shows over it and presents the frame itself.
void drawScene();
// Draws the current state over the whole width x height drawable of the
// current context, without presenting: a host with a surface per output draws
// each surface's view, then presents that surface itself. It leaves the
// colour mask as its draws had it, for what the host draws over the frame.
void drawSceneView(int width, int height);
// The start of such a frame alone: the drawable cleared and the camera
// placed from the view state, for drawing the particles in another way (the
// benchmark's one draw per particle).
void beginSceneView(int width, int height);
// True for a drawable with alpha bits, which a compositor would show the
// desktop through wherever alpha is below 1: from here on (after initScene)
// the clear colour is opaque black, also when lost GL state is set again, and
// a view's frame (beginSceneView, drawSceneView) draws with alpha masked
// after its clear, so alpha stays 1 with no pass of its own. False (the
// start) leaves alpha to the draws.
void sceneKeepAlphaOpaque(bool keep);
// True (the start): a view at least 1.5 times the look's width draws its
// glows at the look's own resolution and stretches them over the view
// (cloud/glow_pass.h). False: every view draws directly, the frame the
// reduced one is held to; for tests and benchmarks.
void sceneReduceGlows(bool reduce);
