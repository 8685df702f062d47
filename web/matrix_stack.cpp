/*
 * Keeps 4x4 matrices in a fixed array and applies transforms to the top one. depth counts the
 * matrices in use and stays between 1 and maxDepth, so the top, at depth - 1, exists from
 * construction on. frustum, translate and rotate each fill a column-major matrix for multiply,
 * which stores the product through load. The new matrix goes on the right, so the transform given
 * last reaches a vertex first.
 */
#include "web/matrix_stack.h"

#include <cmath>

namespace {

constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

MatrixStack::MatrixStack() {
    loadIdentity();
}

bool MatrixStack::push() {
    if (depth == maxDepth) return false;
    // depth is also the index of the first free slot, so the copy comes before the increment.
    for (int i = 0; i < 16; ++i) matrices[depth][i] = matrices[depth - 1][i];
    ++depth;
    return true;
}

bool MatrixStack::pop() {
    if (depth == 1) return false;
    --depth;
    return true;
}

void MatrixStack::loadIdentity() {
    load(identity);
}

void MatrixStack::load(const float* m) {
    for (int i = 0; i < 16; ++i) matrices[depth - 1][i] = m[i];
}

void MatrixStack::multiply(const float* m) {
    float* t = matrices[depth - 1];
    // load writes over the matrix t points at, and later entries still need the old top, so the
    // product is gathered apart.
    float product[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += t[k * 4 + row] * m[col * 4 + k];
            product[col * 4 + row] = sum;
        }
    load(product);
}

void MatrixStack::frustum(double left, double right, double bottom, double top, double zNear,
                          double zFar) {
    // glFrustum's matrix, worked out in double as GL's reference does.
    const double a = (right + left) / (right - left);
    const double b = (top + bottom) / (top - bottom);
    // c and d map eye z from -zNear..-zFar to -1..1 after the division by w = -z: with planes 1
    // and 3, c = -2 and d = -3, so z = -3 gives (6 - 3) / 3 = 1.
    const double c = -(zFar + zNear) / (zFar - zNear);
    const double d = -(2.0 * zFar * zNear) / (zFar - zNear);
    const float m[16] = {static_cast<float>(2.0 * zNear / (right - left)),
                         0,
                         0,
                         0,
                         0,
                         static_cast<float>(2.0 * zNear / (top - bottom)),
                         0,
                         0,
                         static_cast<float>(a),
                         static_cast<float>(b),
                         static_cast<float>(c),
                         -1,
                         0,
                         0,
                         static_cast<float>(d),
                         0};
    multiply(m);
}

void MatrixStack::translate(float x, float y, float z) {
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    multiply(m);
}

void MatrixStack::rotate(float degrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero axis leaves the top as it is; the negated test also catches a NaN length.
    if (!(length > 0.0f)) return;
    x /= length;
    y /= length;
    z /= length;
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float k = 1.0f - c;
    const float m[16] = {x * x * k + c,
                         y * x * k + z * s,
                         x * z * k - y * s,
                         0,
                         x * y * k - z * s,
                         y * y * k + c,
                         y * z * k + x * s,
                         0,
                         x * z * k + y * s,
                         y * z * k - x * s,
                         z * z * k + c,
                         0,
                         0,
                         0,
                         0,
                         1};
    multiply(m);
}
