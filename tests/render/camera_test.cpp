/*
 * Checks the camera through the GL calls it issues, as recorded by glrec, and through its public
 * fields. Setters for the view store values without touching GL; applyView turns them into
 * modelview calls, while setProjection issues its projection calls at once. Both replace the top
 * matrix by a pop, a rebuild and a push, so each stack keeps a saved copy under the working one.
 * The tests hold the exact order of those calls, because later drawing relies on it.
 */
#include "render/camera.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/gl/recording_gl.h"

namespace {

using Texts = std::vector<std::string>;

// Spells a call with one enum as the recorder does, with the value in decimal: GL_MODELVIEW gives
// "glMatrixMode(5888)".
std::string mode(const char* name, GLenum value) {
    return std::string(name) + "(" + std::to_string(value) + ")";
}

const std::string projectionMode = mode("glMatrixMode", GL_PROJECTION);
const std::string modelviewMode = mode("glMatrixMode", GL_MODELVIEW);

// A target source for the camera to call. Its point differs from the target set by hand in
// ApplyViewByMode, so the result shows which of the two was used.
Vector3 sourcePoint() {
    return Vector3(1.0f, 2.0f, 3.0f);
}

class CameraTest : public ::testing::Test {
  protected:
    // Brings the matrix stacks back to their starting depth as well as emptying the log.
    void SetUp() override { glrec::reset(); }
};

TEST_F(CameraTest, ConstructsAtDistanceFortyInModeZeroWithoutGlCalls) {
    Camera camera;
    EXPECT_EQ(camera.position, Vector3(0.0f, 0.0f, 40.0f));
    EXPECT_EQ(camera.targetPoint, Vector3());
    EXPECT_EQ(camera.angles, Vector3());
    EXPECT_EQ(camera.followDistance, 0.0f);
    EXPECT_EQ(camera.viewMode, 0);
    EXPECT_EQ(camera.targetSource, nullptr);
    EXPECT_TRUE(glrec::calls().empty());
}

// The pop drops the previous projection and the push saves the new one. On the first call the
// stack holds one matrix, so the pop underflows and leaves it in place, and the push then makes it
// two deep. Modelview is selected last because applyView does not select a matrix mode itself.
TEST_F(CameraTest, ProjectionSequenceFor800By600) {
    Camera camera;
    camera.setProjection(800, 600);
    const Texts expected = {
        "glViewport(0, 0, 800, 600)",
        projectionMode,
        "glPopMatrix()",
        "glLoadIdentity()",
        "glFrustum(-0.707106781, 0.707106781, -0.530330086, 0.530330086, 0.7, 250)",
        "glPushMatrix()",
        modelviewMode,
    };
    EXPECT_EQ(glrec::texts(), expected);
    // Call 4, counted from 0, is glFrustum.
    const std::vector<double>& f = glrec::calls()[4].args;
    EXPECT_NEAR(f[0], -0.7071, 1e-4);
    EXPECT_NEAR(f[1], 0.7071, 1e-4);
    EXPECT_NEAR(f[2], -0.5303, 1e-4);
    EXPECT_NEAR(f[3], 0.5303, 1e-4);
}

TEST_F(CameraTest, HorizontalExtentIsFixedAndVerticalFollowsTheAspect) {
    struct Case {
        int width, height;
        double top;
    };
    // top = sin(45 degrees) * height / width, from integers in double precision.
    const Case cases[] = {
        {1920, 1080, 0.397747564},
        {1024, 768, 0.530330086},
        {200, 400, 1.41421356},
        {1, 1, 0.707106781},
    };
    for (const Case& c : cases) {
        glrec::reset();
        Camera().setProjection(c.width, c.height);
        const std::vector<double>& f = glrec::calls().at(4).args;
        // The horizontal extent is the same for all sizes, so it is held to nearly full double
        // precision. The vertical one is compared with table values of nine digits, hence the
        // wider 5e-9. For 1920 by 1080 it is 0.707106781 * 1080 / 1920 = 0.397747564.
        EXPECT_NEAR(f[0], -0.70710678118654746, 1e-15) << c.width << "x" << c.height;
        EXPECT_NEAR(f[1], 0.70710678118654746, 1e-15);
        EXPECT_NEAR(f[2], -c.top, 5e-9);
        EXPECT_NEAR(f[3], c.top, 5e-9);
        EXPECT_EQ(glrec::calls()[0].text(), "glViewport(0, 0, " + std::to_string(c.width) + ", " +
                                                std::to_string(c.height) + ")");
    }
}

// A height of 0 would put the frustum's top and bottom both at 0, which glFrustum rejects. The
// camera must return before its first GL call, since a pop without the matching push would upset
// the stack.
TEST_F(CameraTest, ZeroHeightLeavesTheProjectionAlone) {
    Camera camera;
    camera.setProjection(800, 600);
    // Empties the log but keeps the matrix stacks, so the depth of 2 checked below comes from the
    // first projection.
    glrec::clear();
    camera.setProjection(800, 0);
    camera.setProjection(0, 0);
    EXPECT_TRUE(glrec::calls().empty());
    EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), 2);
    // Restored: the next size change builds the projection again.
    camera.setProjection(640, 480);
    EXPECT_EQ(glrec::texts().size(), 7u);
    EXPECT_EQ(glrec::texts()[4],
              "glFrustum(-0.707106781, 0.707106781, -0.530330086, 0.530330086, 0.7, 250)");
}

TEST_F(CameraTest, ViewModeAboveTwentyIsIgnored) {
    struct Case {
        int requested;
        int expected;
    };
    // Each row starts from mode 5, so a refused request shows as 5. There is an upper bound and no
    // lower one: 21 is refused, while -3 and INT_MIN are stored.
    const Case cases[] = {{20, 20}, {21, 5}, {INT_MAX, 5}, {-3, -3}, {INT_MIN, INT_MIN}, {0, 0}};
    for (const Case& c : cases) {
        Camera camera;
        camera.setViewMode(5);
        camera.setViewMode(c.requested);
        EXPECT_EQ(camera.viewMode, c.expected) << c.requested;
    }
}

// Modes 1, 3 and 5 fetch the target from the source when there is one. Mode 5 also rotates, and
// mode 1 takes its distance from followDistance. The other modes listed keep the stored target and
// the distance of 40, even with a source set.
TEST_F(CameraTest, ApplyViewByMode) {
    const Texts rotations = {
        "glRotatef(30, 0, 0, 1)",
        "glRotatef(10, 1, 0, 0)",
        "glRotatef(20, 0, 1, 0)",
    };
    struct Case {
        int mode;
        bool withSource;
        float translateZ;  // of glTranslatef
        bool rotates;
        Vector3 targetAfter;
    };
    const Vector3 unchanged(7.0f, 8.0f, 9.0f);
    const Vector3 fromSource = sourcePoint();
    const Case cases[] = {
        {5, false, -40.0f, true, unchanged},  {5, true, -40.0f, true, fromSource},
        {1, false, -12.0f, false, unchanged},  // distance imposed by followDistance
        {1, true, -12.0f, false, fromSource}, {3, false, -40.0f, false, unchanged},
        {3, true, -40.0f, false, fromSource}, {0, true, -40.0f, false, unchanged},
        {2, true, -40.0f, false, unchanged},  {4, true, -40.0f, false, unchanged},
        {6, true, -40.0f, false, unchanged},  {20, true, -40.0f, false, unchanged},
        {-1, true, -40.0f, false, unchanged},
    };
    for (const Case& c : cases) {
        glrec::reset();
        Camera camera;
        camera.setViewMode(c.mode);
        camera.setTarget(unchanged);
        // Three different angles make the order visible: z (30) is applied first, then x (10),
        // then y (20).
        camera.setAngles(Vector3(10.0f, 20.0f, 30.0f));
        // Set for every mode, so that -12 in mode 1 and -40 elsewhere show which mode uses it.
        camera.followDistance = 12.0f;
        if (c.withSource) camera.setTargetSource(sourcePoint);
        camera.applyView();

        char translate[64];
        std::snprintf(translate, sizeof translate, "glTranslatef(0, 0, %.9g)", c.translateZ);
        Texts expected = {"glPopMatrix()", "glLoadIdentity()", translate};
        if (c.rotates) expected.insert(expected.end(), rotations.begin(), rotations.end());
        expected.push_back("glPushMatrix()");
        EXPECT_EQ(glrec::texts(), expected) << "mode " << c.mode << " source " << c.withSource;
        EXPECT_EQ(camera.targetPoint, c.targetAfter) << "mode " << c.mode;
    }
}

TEST_F(CameraTest, SettersStoreTheirValues) {
    Camera camera;
    camera.setPosition(Vector3(1.0f, 2.0f, 50.0f));
    camera.setDistance(80.0f);
    EXPECT_EQ(camera.position, Vector3(1.0f, 2.0f, 80.0f));  // only z follows the distance
    camera.setTargetSource(sourcePoint);
    camera.setTargetSource(nullptr);
    EXPECT_EQ(camera.targetSource, nullptr);
    // The setters wait for applyView to reach GL.
    EXPECT_TRUE(glrec::calls().empty());
}

// Guards against a pop or push without its partner, which would make a stack grow or underflow
// over the frames.
TEST_F(CameraTest, StacksStayTwoDeep) {
    Camera camera;
    camera.setViewMode(5);
    for (int frame = 0; frame < 5; ++frame) {
        camera.setProjection(800 + frame, 600);
        camera.applyView();
        // What the particle drawing does after changing the matrix.
        glRotatef(15.0f, 0.0f, 1.0f, 0.0f);
        // The pop throws the rotated matrix away and brings back the saved view; the push saves it
        // again for the next user.
        glPopMatrix();
        glPushMatrix();
        EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), 2);
        EXPECT_EQ(glrec::stackDepth(GL_MODELVIEW), 2);
        EXPECT_EQ(glrec::matrixMode(), static_cast<GLenum>(GL_MODELVIEW));
    }
}

}  // namespace
