#pragma once

#include <cstdint>
#include <vector>

// The outputs of the session, by their wl_output's global name, and when
// each one's surface draws. Every output has one surface and view of its own;
// the host keeps the Wayland and EGL objects beside it under the same name.
//
// A surface draws when it has been configured, the frame callback of its
// last frame has come, and the scene has a state it has not shown yet. One
// whose callbacks stop (hidden, or an output switched off) just pauses; the
// others go on.
struct OutputView {
    std::uint32_t name = 0;
    // The wl_output's integer scale: the surface's buffer scale.
    int scale = 1;
    // The output's current mode in device pixels; 0 until it is known.
    int modeWidth = 0;
    int modeHeight = 0;
    // The surface's size in logical pixels, from its configure.
    int width = 0;
    int height = 0;
    bool configured = false;
    // A frame was presented and its frame callback has not come yet.
    bool awaitingFrame = false;
    // The scene state last drawn here (0: none yet).
    std::uint64_t drawnState = 0;

    // The size of its buffer in device pixels.
    int bufferWidth() const { return width * scale; }
    int bufferHeight() const { return height * scale; }
};

class OutputSet {
  public:
    // The size a configure of 0 x 0 leaves to us when the output's mode is not known.
    static constexpr int fallbackWidth = 1280;
    static constexpr int fallbackHeight = 720;

    // A wl_output global appeared; false when the name is taken already.
    bool add(std::uint32_t name);
    // Its global went, or its surface was closed: true when it was one of
    // ours, and the host then destroys just that output's objects.
    bool remove(std::uint32_t name);
    // wl_output.scale; anything below 1 counts as 1.
    void setScale(std::uint32_t name, int scale);
    // wl_output.mode with the current flag.
    void setMode(std::uint32_t name, int width, int height);
    // The surface's configure, in logical pixels. A 0 asks us to choose: the
    // output's mode over its scale, or the fallback size.
    void configure(std::uint32_t name, int width, int height);

    // The configured outputs that wait for no frame callback and have not shown `state`.
    std::vector<std::uint32_t> dueToDraw(std::uint64_t state) const;
    // It drew `state` and presented it, asking for a frame callback.
    void presented(std::uint32_t name, std::uint64_t state);
    // Its frame callback came.
    void frameDone(std::uint32_t name);

    const OutputView* find(std::uint32_t name) const;
    const std::vector<OutputView>& views() const { return outputs; }

  private:
    OutputView* lookUp(std::uint32_t name);
    std::vector<OutputView> outputs;
};
