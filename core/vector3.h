#pragma once

// Three single-precision components: a point, a direction or a triple of
// angles. Passed by value everywhere.
class Vector3 {
public:
    float x;
    float y;
    float z;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_);

    Vector3 operator+(const Vector3& other) const;
    Vector3 operator-(const Vector3& other) const;
    bool operator==(const Vector3& other) const;
    bool operator!=(const Vector3& other) const;

    // Three draws from the shared random sequence, x then y then z, each in [0, 10].
    void randomise();
    float distanceTo(float px, float py, float pz) const;
    // The point `length` along the way to (px, py, pz); the vector itself is unchanged.
    Vector3 moveToward(float px, float py, float pz, float length) const;
    void emitVertex() const;
};
