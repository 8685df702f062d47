/*
 * Checks the arithmetic of Vector3 and the copying of Colour, and what both send to GL, read back
 * as text from the recorder. The recorder and the random source are shared, so a test resets or
 * seeds them before it uses them.
 */
#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/random.h"
#include "core/vector3.h"
#include "recording_gl.h"
#include "tests/core/forced_draws.h"

namespace {

using Texts = std::vector<std::string>;

TEST(Vector3, DefaultsAndArithmetic) {
    const Vector3 zero;
    EXPECT_EQ(zero, Vector3(0, 0, 0));
    const Vector3 a(1, 2, 3), b(0.5f, -1, 4);
    EXPECT_EQ(a + b, Vector3(1.5f, 1, 7));
    EXPECT_EQ(a - b, Vector3(0.5f, 3, -1));
    EXPECT_EQ(a, Vector3(1, 2, 3));  // operands unchanged
    // Equality goes by value, not by bits: 0 and -0 match.
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(-0.0f, 0, 0));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a != a);
}

TEST(Vector3, DistanceAndMoveToward) {
    const Vector3 v(1, 1, 1);
    EXPECT_EQ(v.distanceTo(1, 1, 1), 0.0f);
    EXPECT_EQ(v.distanceTo(4, 5, 1), 5.0f);
    EXPECT_EQ(v.moveToward(4, 5, 1, 0.0f), v);
    // The target is 5 away along (3, 4, 0), so 10 goes twice as far: the move passes the target
    // instead of stopping there.
    EXPECT_EQ(v.moveToward(4, 5, 1, 10.0f), Vector3(7, 9, 1));
    EXPECT_EQ(v, Vector3(1, 1, 1));
}

TEST(Vector3, RandomiseTakesThreeDrawsInOrder) {
    randomSeed(1);  // 41, 18467, 6334
    Vector3 v;
    v.randomise();
    // Each draw is divided in double and then narrowed; 32767 / 3276.7 makes 10 the top of the
    // range.
    EXPECT_EQ(v, Vector3(float(41 / 3276.7), float(18467 / 3276.7), float(6334 / 3276.7)));
    forced::nextIs(32767);
    v.randomise();
    // Only x is checked, since the forced value covers the first draw alone.
    EXPECT_EQ(v.x, 10.0f);
    forced::nextIs(0);
    v.randomise();
    EXPECT_EQ(v.x, 0.0f);
}

TEST(Vector3, EmitVertex) {
    glrec::reset();
    Vector3(1, -2, 3.5f).emitVertex();
    EXPECT_EQ(glrec::texts(), Texts{"glVertex3f(1, -2, 3.5)"});
}

TEST(Colour, DefaultIsOpaqueWhiteAndCopiesAllFour) {
    const Colour white;
    EXPECT_EQ(white.red, 1.0f);
    EXPECT_EQ(white.green, 1.0f);
    EXPECT_EQ(white.blue, 1.0f);
    EXPECT_EQ(white.alpha, 1.0f);
    Colour c;
    c.set(0.1f, 0.2f, 0.3f, 0.4f);
    Colour copy(c);
    Colour assigned;
    assigned = c;
    for (const Colour* x : {&copy, &assigned}) {
        EXPECT_EQ(x->red, 0.1f);
        EXPECT_EQ(x->green, 0.2f);
        EXPECT_EQ(x->blue, 0.3f);
        EXPECT_EQ(x->alpha, 0.4f);
    }
}

TEST(Colour, ApplySendsAlphaOnlyWithFourComponents) {
    const Colour c(0.25f, 0.5f, 0.75f, 0.125f);
    glrec::reset();
    c.apply(4);
    c.apply(3);
    // Even a count of 0 sends the three colour components.
    c.apply(0);
    EXPECT_EQ(glrec::texts(), (Texts{"glColor4f(0.25, 0.5, 0.75, 0.125)",
                                     "glColor3f(0.25, 0.5, 0.75)", "glColor3f(0.25, 0.5, 0.75)"}));
}

}  // namespace
