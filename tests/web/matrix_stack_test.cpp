// The matrix stacks of the page's GL, against GL 1.1's own definitions.
#include "web/matrix_stack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// m * (x, y, z, 1), column-major.
void apply(const float* m, const float in[3], float out[4]) {
    // The result keeps its w undivided. A perspective matrix needs clip[3] to divide by, and a
    // test of rotations and moves can check that w stayed 1.
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
}

// With s = sin 45 = 0.70711 the x scale is 0.7 / s = 0.98995 and the y scale 0.7 / (0.75 * s) =
// 1.31993. Element 11 is -1, so clip w becomes -z, the distance in front of the eye.
TEST(MatrixStack, FrustumIsGlsForTheCamerasWindowOf800By600) {
    MatrixStack stack;
    const double s = std::sin(45.0 * 3.14159265358979323846 / 180.0);
    stack.frustum(-s, s, -s * 0.75, s * 0.75, 0.7, 250.0);
    const float* m = stack.top();
    const float expected[16] = {static_cast<float>(0.7 / s),
                                0,
                                0,
                                0,
                                0,
                                static_cast<float>(0.7 / (0.75 * s)),
                                0,
                                0,
                                0,
                                0,
                                static_cast<float>(-250.7 / 249.3),
                                -1,
                                0,
                                0,
                                static_cast<float>(-2.0 * 250.0 * 0.7 / 249.3),
                                0};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    // The near plane's corner lands on the corner of the view.
    const float corner[3] = {static_cast<float>(s), static_cast<float>(0.75 * s), -0.7f};
    // Traced: x is 0.98995 * 0.70711 = 0.7, z is 0.70393 - 1.40393 = -0.7 and w is 0.7, which
    // gives 1 and -1 after the division. z is a difference of larger terms, so it gets the wider
    // tolerance.
    float clip[4];
    apply(m, corner, clip);
    EXPECT_NEAR(clip[0] / clip[3], 1.0f, 1e-6f);
    EXPECT_NEAR(clip[1] / clip[3], 1.0f, 1e-6f);
    EXPECT_NEAR(clip[2] / clip[3], -1.0f, 1e-5f);
}

TEST(MatrixStack, TransformsComposeInTheOrderTheyAreCalled) {
    struct Case {
        const char* what;
        float angle;
        float axis[3];
        float point[3];
        float expected[3];
    };
    // The camera's view: pushed 100 away, then the turn about an axis.
    const Case cases[] = {
        {"a quarter turn about Y takes +x to -z", 90.0f, {0, 1, 0}, {1, 0, 0}, {0, 0, -101}},
        {"about X takes +y to +z", 90.0f, {1, 0, 0}, {0, 1, 0}, {0, 0, -99}},
        {"about Z takes +x to +y", 90.0f, {0, 0, 1}, {1, 0, 0}, {0, 1, -100}},
        {"an axis of any length", -90.0f, {0, 0, 5}, {1, 0, 0}, {0, -1, -100}},
        {"the start view's 50 degrees",
         50.0f,
         {1, 0, 0},
         {0, 0, 10},
         {0, -7.660444f, -100 + 6.427876f}},
    };
    for (const Case& c : cases) {
        MatrixStack stack;
        // The call made last acts on the point first: the turn, then the move. In the other order
        // the first case would give (-100, 0, -1) instead of (0, 0, -101).
        stack.translate(0.0f, 0.0f, -100.0f);
        stack.rotate(c.angle, c.axis[0], c.axis[1], c.axis[2]);
        float out[4];
        apply(stack.top(), c.point, out);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-4f) << c.what << " " << i;
        EXPECT_FLOAT_EQ(out[3], 1.0f) << c.what;
    }
}

TEST(MatrixStack, PushCopiesTheTopPopGoesBackAndBothStopAtTheEnds) {
    MatrixStack stack;
    // The last matrix cannot be popped, so top() still has one to give.
    EXPECT_FALSE(stack.pop());
    EXPECT_EQ(stack.size(), 1);
    stack.translate(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(stack.push());
    EXPECT_EQ(stack.top()[12], 1.0f);
    stack.loadIdentity();
    EXPECT_EQ(stack.top()[12], 0.0f);
    ASSERT_TRUE(stack.pop());
    EXPECT_EQ(stack.top()[13], 2.0f);
    // The stack holds one matrix here, so maxDepth - 1 pushes fill it. The refused push after them
    // must leave both size and top alone.
    for (int depth = 2; depth <= MatrixStack::maxDepth; ++depth) ASSERT_TRUE(stack.push());
    EXPECT_FALSE(stack.push());
    EXPECT_EQ(stack.size(), MatrixStack::maxDepth);
    EXPECT_EQ(stack.top()[14], 3.0f);
}

}  // namespace
