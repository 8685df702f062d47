/*
 * Takes single particles through initialise, advance and draw and pins the resulting numbers. The
 * orbit holds radius, angle in degrees and height in x, y and z; an advance works both speeds out
 * from the radius, moves radius and angle by them, then settles whether the particle is still
 * Live. The draw tests compare recorded GL calls, so they reset the recorder just before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cloud/particle.h"
#include "recording_gl.h"

namespace {

using Texts = std::vector<std::string>;

// Radius 0 does not make a new particle Gone; it takes an advance to put it out.
TEST(Particle, DefaultIsLiveAtTheOriginAndWhite) {
    const Particle p;
    EXPECT_EQ(p.getLifeState(), Live);
    EXPECT_EQ(p.orbit, Vector3());
    EXPECT_EQ(p.colour.alpha, 1.0f);
}

// The spin scale is 40 x 0.005 = 0.2. At radius 10 the speeds are 0.2 / 10 = 0.02 and 0.005 / 10 =
// 0.0005, so 100 units of time take 0.05 off the radius and 2 degrees off the angle.
TEST(Particle, InitialiseAndOneAdvanceOfTheWorkedExample) {
    Particle p;
    p.initialise(Vector3(10, 0, 0), Colour(), 0.005f, 0.005f);
    EXPECT_FLOAT_EQ(p.spinScale, 0.2f);
    EXPECT_FLOAT_EQ(p.spinSpeed, 0.02f);
    EXPECT_FLOAT_EQ(p.driftSpeed, 0.0005f);
    p.advance(100.0f);
    EXPECT_FLOAT_EQ(p.orbit.x, 9.95f);
    EXPECT_FLOAT_EQ(p.orbit.y, -2.0f);
    EXPECT_EQ(p.orbit.z, 0.0f);
    EXPECT_EQ(p.getLifeState(), Live);
}

TEST(Particle, SpeedsComeFromTheRadiusBeforeTheStep) {
    Particle p;
    p.initialise(Vector3(10, 0, 0), Colour(), 0.005f, 0.005f);
    p.advance(100.0f);  // radius now 9.95
    p.advance(100.0f);
    // The divisor is the radius at the start of the second step, although that step has since made
    // it smaller.
    EXPECT_EQ(p.driftSpeed, 0.005f / 9.95f);
    EXPECT_EQ(p.orbit.x, 9.95f - (0.005f / 9.95f) * 100.0f);
}

// An advance takes off a single 360, and only above 360 itself: 725 comes down to 365, not 5, and
// negative angles stay as they are.
TEST(Particle, AngleWrapsOnceAboveThreeSixty) {
    struct Case {
        float start;
        float expected;
    };
    // With spin rate 0 the angle does not turn, so only the wrap acts.
    for (const Case c : {Case{360.0f, 360.0f}, Case{360.5f, 0.5f}, Case{725.0f, 365.0f},
                         Case{-30.0f, -30.0f}, Case{-400.0f, -400.0f}}) {
        Particle p;
        p.initialise(Vector3(10, c.start, 0), Colour(), 0.005f, 0.0f);
        p.advance(1.0f);
        EXPECT_EQ(p.orbit.y, c.expected) << c.start;
    }
}

TEST(Particle, GoesOutAtTheAxis) {
    struct Case {
        const char* what;
        float radius;
        float driftRate;
        float elapsed;
        ParticleLife expected;
    };
    // The step is driftRate / radius x elapsed: 2 - 4 / 2 x 1 lands on 0, which already counts as
    // out. Radius 0 gives infinity x 0, a NaN, which must end as Gone too, so a plain "radius <=
    // 0" test would miss it. At -0.001 the speed is -5, and 100 units carry the radius to about
    // 500, Live because the state is judged after the move.
    const Case cases[] = {
        {"radius reaches exactly 0", 2.0f, 4.0f, 1.0f, Gone},
        {"step past the axis", 1.0f, 1.0f, 5.0f, Gone},
        {"short of the axis", 1.0f, 1.0f, 0.5f, Live},
        {"zero radius, zero step (NaN)", 0.0f, 0.005f, 0.0f, Gone},
        {"zero radius, any step (-inf)", 0.0f, 0.005f, 10.0f, Gone},
        {"negative radius stays below", -5.0f, 0.005f, 1.0f, Gone},
        {"negative radius carried above 0", -0.001f, 0.005f, 100.0f, Live},
        {"positive radius, zero step", 3.0f, 0.005f, 0.0f, Live},
    };
    for (const Case& c : cases) {
        Particle p;
        p.initialise(Vector3(c.radius, 0, 0), Colour(), c.driftRate, 0.005f);
        p.advance(c.elapsed);
        EXPECT_EQ(p.getLifeState(), c.expected) << c.what;
    }
}

TEST(Particle, NegativeRadiusDriftsOutwardAcrossTheAxis) {
    Particle p;
    p.initialise(Vector3(-0.001f, 0, 0), Colour(), 0.005f, 0.005f);
    p.advance(100.0f);
    EXPECT_FLOAT_EQ(p.orbit.x, -0.001f + 500.0f);
}

// The first step ends at 1 - 5 = -4. Were a Gone particle still moved, the next would add 0.25 x
// 100 and bring it back at radius 21.
TEST(Particle, GoneIsFinal) {
    Particle p;
    p.initialise(Vector3(1, 10, 0), Colour(), 1.0f, 0.005f);
    p.advance(5.0f);
    ASSERT_EQ(p.getLifeState(), Gone);
    const Vector3 at = p.orbit;
    p.advance(100.0f);
    EXPECT_EQ(p.getLifeState(), Gone);
    EXPECT_EQ(p.orbit, at);
}

TEST(Particle, ZeroStepChangesOnlyTheSpeeds) {
    Particle p;
    p.initialise(Vector3(4, 30, 1), Colour(), 0.005f, 0.005f);
    // Speeds kept from initialise would still be those of radius 4, half of what is expected here.
    p.orbit.x = 2.0f;  // as if moved since
    p.advance(0.0f);
    EXPECT_EQ(p.orbit, Vector3(2, 30, 1));
    EXPECT_EQ(p.driftSpeed, 0.005f / 2.0f);
    EXPECT_EQ(p.spinSpeed, 40.0f * 0.005f / 2.0f);
}

TEST(Particle, DrawsCoreThenGlowAndRestoresTheViewMatrix) {
    Particle p;
    p.initialise(Vector3(12.5f, 40, -1.5f), Colour(0.85f, 0, 0, 0.4f), 0.005f, 0.005f);
    glrec::reset();
    p.draw();
    // The rotation carries the angle, so the vertex needs just radius and height. The closing pop
    // and push drop the rotation and leave a fresh copy of the saved matrix for the next particle;
    // the caller must have pushed one beforehand.
    EXPECT_EQ(glrec::texts(), (Texts{
                                  "glRotatef(40, 0, 1, 0)",
                                  "glPointSize(1)",
                                  "glBegin(0)",
                                  "glColor3f(1, 1, 1)",
                                  "glVertex3f(12.5, -1.5, 0)",
                                  "glEnd()",
                                  "glPointSize(25)",
                                  "glBegin(0)",
                                  "glColor4f(0.850000024, 0, 0, 0.0900000036)",
                                  "glVertex3f(12.5, -1.5, 0)",
                                  "glEnd()",
                                  "glPopMatrix()",
                                  "glPushMatrix()",
                              }));
    // Drawing changes the particle: the glow's alpha replaces the 0.4 it was given.
    EXPECT_EQ(p.colour.alpha, 0.09f);
}

TEST(Particle, GoneDrawsNothing) {
    Particle p;
    p.initialise(Vector3(0, 0, 0), Colour(), 0.005f, 0.005f);
    p.advance(1.0f);
    glrec::reset();
    p.draw();
    EXPECT_TRUE(glrec::calls().empty());
}

}  // namespace
