#pragma once
// An OSMesa context whose colour buffer holds floats. An 8-bit buffer rounds
// after every blend, and where dozens of faint glows pile up a pixel stops
// moving once one more glow would change it by less than half a level, up to
// five levels short of the exact blend; a float buffer keeps the blend's own
// arithmetic, so whole frames can be held to the reference closely.
#include <vector>

typedef struct osmesa_context* OSMesaContext;

class FloatOffscreen {
  public:
    FloatOffscreen() = default;
    FloatOffscreen(const FloatOffscreen&) = delete;
    FloatOffscreen& operator=(const FloatOffscreen&) = delete;
    ~FloatOffscreen();

    // Creates the context and makes it current; false if OSMesa refuses.
    bool open(int width, int height);
    // A channel of a pixel in levels (0..255); x from the left, y from the top.
    double level(int x, int y, int channel) const;

  private:
    OSMesaContext context = nullptr;
    std::vector<float> buffer;
    int w = 0;
    int h = 0;
};
