#pragma once

// An RGBA colour of four floats, nominally 0..1; default opaque white.
class Colour {
public:
    float red;
    float green;
    float blue;
    float alpha;

    Colour() : red(1.0f), green(1.0f), blue(1.0f), alpha(1.0f) {}
    Colour(float r, float g, float b, float a) : red(r), green(g), blue(b), alpha(a) {}
    Colour(const Colour& other) = default;
    Colour& operator=(const Colour& other) = default;
    virtual ~Colour() = default;

    void set(float r, float g, float b, float a);
    // Makes this the current GL colour: all four components when given 4, else RGB only.
    void apply(int components) const;
};
