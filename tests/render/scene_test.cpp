/*
 * Checks the scene by driving its global state and reading back what the recorders kept of its GL
 * and host calls. Expected call lists are either written out or recorded by making the camera's
 * and the cloud's own calls directly, then compared in order with what a scene function issues.
 * Clouds are checked against a reference made from the same random seed. Because the view, the
 * held keys, the clock, the cloud and the screen layout are shared by the tests, the fixture puts
 * them in a known state before each one, and a test empties the recording just before the call it
 * examines.
 */
#include "render/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cloud/particle_cloud.h"
#include "core/random.h"
#include "render/camera.h"
#include "render/scene_input.h"
#include "render/scene_state.h"
#include "render/screen_layout.h"
#include "tests/gl/recording_gl.h"
#include "tests/host_services/recording_host.h"

namespace {

using Texts = std::vector<std::string>;

// Writes a call as the recorder does, with enumerators as decimal numbers: call("glEnable",
// {GL_BLEND}) gives "glEnable(3042)". The arguments are unsigned whole numbers, so calls with
// fractions or negative values are spelled out as literals in the tests.
std::string call(const char* name, std::initializer_list<GLenum> args) {
    std::string out = std::string(name) + "(";
    bool first = true;
    for (GLenum a : args) {
        if (!first) out += ", ";
        out += std::to_string(a);
        first = false;
    }
    return out + ")";
}

// The particles' state, for comparing a cloud with a reference made the same way.
struct Snapshot {
    float radius;
    int capacity;
    std::vector<float> values;
    // Floats are compared exactly, since both clouds come from the same arithmetic on the same
    // random numbers. A different particle count shows as a different length of values, which
    // holds seven floats for each particle.
    bool operator==(const Snapshot& o) const {
        return radius == o.radius && capacity == o.capacity && values == o.values;
    }
};

Snapshot snapshot(const ParticleCloud& cloud) {
    Snapshot s{cloud.radius, cloud.capacity, {}};
    for (int i = 0; i < cloud.particleCount; ++i) {
        const Particle& p = cloud.particles[i];
        // Equality speaks for these seven fields only. One field added here is compared in every
        // test that uses a snapshot.
        s.values.insert(s.values.end(), {float(p.lifeState), p.orbit.x, p.orbit.y, p.orbit.z,
                                         p.driftRate, p.spinSpeed, p.colour.red});
    }
    return s;
}

class SceneTest : public ::testing::Test {
  protected:
    // The scene's state is global and outlives a test, so whatever the last one left is
    // overwritten here: held keys, view, clock, layout and both recordings. The cloud's particles
    // are not cleared, so a test that needs particular ones seeds and generates them itself.
    void SetUp() override {
        glrec::reset();
        hostrec::reset();
        heldKeys = HeldKeys{0, 0, 0, 0, 0, 0, 0, 0};
        viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
        viewDistance = startDistance;
        regenElapsed = 0.0f;
        theCloud.radius = -1.0f;  // marks "not regenerated"
        theScreenLayout = ScreenLayout();
    }
    // One test draws with the reduced glows switched off and others set up two monitors. Undoing
    // both here rather than at the end of those tests means it also happens when an ASSERT leaves
    // a test early.
    void TearDown() override {
        theScreenLayout = ScreenLayout();
        sceneReduceGlows(true);
    }
};

TEST_F(SceneTest, ConstantsAndStartView) {
    EXPECT_EQ(viewDistance, 100.0f);
    EXPECT_EQ(zoomRate, 0.03f);
    EXPECT_EQ(turnRate, 0.03f);
    EXPECT_EQ(regenPeriod, 120000.0f);
    EXPECT_EQ(frameInterval, 22.2f);
    EXPECT_EQ(startTarget, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(startPosition, Vector3(0.0f, 0.0f, 50.0f));
}

TEST_F(SceneTest, InitSceneSetsFixedStateThenCameraThenFirstCloud) {
    randomSeed(4242);
    initScene(800, 600);
    const Texts expected = {
        "glClearColor(0, 0, 0, 0)",
        "glClearDepth(1)",
        call("glShadeModel", {GL_SMOOTH}),
        call("glFrontFace", {GL_CCW}),
        call("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}),
        call("glEnable", {GL_BLEND}),
        call("glEnable", {GL_FOG}),
        call("glFogi", {GL_FOG_MODE, GL_LINEAR}),
        call("glFogf", {GL_FOG_DENSITY, 1}),
        call("glFogf", {GL_FOG_START, 130}),
        call("glFogf", {GL_FOG_END, 230}),
        call("glEnable", {GL_POINT_SMOOTH}),
        call("glHint", {GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST}),
        call("glHint", {GL_POINT_SMOOTH_HINT, GL_FASTEST}),
        // The saved copy each stack's first pop takes.
        call("glMatrixMode", {GL_PROJECTION}),
        "glPushMatrix()",
        call("glMatrixMode", {GL_MODELVIEW}),
        "glPushMatrix()",
        "glViewport(0, 0, 800, 600)",
        call("glMatrixMode", {GL_PROJECTION}),
        "glPopMatrix()",
        "glLoadIdentity()",
        "glFrustum(-0.707106781, 0.707106781, -0.530330086, 0.530330086, 0.7, 250)",
        "glPushMatrix()",
        call("glMatrixMode", {GL_MODELVIEW}),
        // The sprites' atlas.
        "glGenTextures(1)",
        "glBindTexture(3553, 1)",
        "glTexImage2D(3553, 0, 32828, 256, 128, 0, 6406, 5121)",
        "glTexParameteri(3553, 10241, 9729)",
        "glTexParameteri(3553, 10240, 9729)",
        "glTexParameteri(3553, 10242, 10496)",
        "glTexParameteri(3553, 10243, 10496)",
        "glTexEnvi(8960, 8704, 8448)",
        // Did any call fail?
        "glGetError()",
    };
    // The whole list is compared, so an extra, missing or moved call fails. The frustum follows
    // the window: 0.707106781 / 0.530330086 is 4/3, as is 800 / 600. Its planes at 0.7 and 250
    // enclose the fog's range of 130 to 230.
    EXPECT_EQ(glrec::texts(), expected);
    EXPECT_EQ(glrec::pendingError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(theCamera.targetPoint, startTarget);
    EXPECT_EQ(theCamera.position, startPosition);
    EXPECT_EQ(theCamera.viewMode, 5);
    EXPECT_EQ(theCloud.spinRate, 0.005f);
    EXPECT_EQ(theCloud.driftRate, 0.005f);
    EXPECT_GT(theCloud.particleCount, 0);
}

TEST_F(SceneTest, FirstCloudComesFromTheOldSeedThenTheSourceIsReseededFromTheClock) {
    ParticleCloud reference;
    randomSeed(4242);
    // The first disc has radius 50, while those brought in by updates have 60. Equality with this
    // reference also shows that initScene takes no random number before it generates, as one extra
    // draw would shift all that follow.
    reference.generate(50.0f, 0.005f, 0.005f, 2000);

    randomSeed(4242);
    // The clock may tick while initScene runs, so the seed it took lies somewhere from before to
    // after. Both ends are tried below: with readings of 100 and 101, a match with either seed
    // passes.
    const std::time_t before = std::time(nullptr);
    initScene(640, 480);
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(snapshot(theCloud), snapshot(reference));
    EXPECT_EQ(theCloud.capacity, 2000);

    // Read before the loop, because each randomSeed there replaces the sequence initScene left
    // behind.
    const int next = randomNext();
    bool fromClock = false;
    for (std::time_t t = before; t <= after; ++t) {
        randomSeed(static_cast<std::uint32_t>(t));
        fromClock = fromClock || randomNext() == next;
    }
    EXPECT_TRUE(fromClock);
}

TEST_F(SceneTest, RegeneratesOnceThePeriodIsUsedUp) {
    struct Case {
        const char* name;
        float accumulated;
        float elapsed;
        bool regenerates;
        float accumulatedAfter;
    };
    const Case cases[] = {
        {"just short", 0.0f, 119999.0f, false, 119999.0f},
        {"exactly the period", 0.0f, 120000.0f, true, 0.0f},
        {"reaching it by steps", 119999.0f, 1.0f, true, 0.0f},
        {"after Insert, even with 0 ms", regenPeriod, 0.0f, true, 0.0f},
        {"excess dropped", 119000.0f, 5000.0f, true, 0.0f},
        {"nothing elapsed", 500.0f, 0.0f, false, 500.0f},
    };
    // The radius marker is put back for each case, since a regeneration in the one before leaves
    // 60. In the last but one case 119000 + 5000 = 124000 passes the period, and the clock
    // restarts at 0, not at the 4000 left over. The second shows that reaching 120000 exactly is
    // enough. Whole numbers of this size are exact in a float, so the clock can be compared with
    // EXPECT_EQ.
    for (const Case& c : cases) {
        theCloud.radius = -1.0f;
        regenElapsed = c.accumulated;
        updateScene(c.elapsed);
        EXPECT_EQ(theCloud.radius, c.regenerates ? 60.0f : -1.0f) << c.name;
        EXPECT_EQ(regenElapsed, c.accumulatedAfter) << c.name;
    }
}

TEST_F(SceneTest, ANewCloudIsAdvancedByTheSameElapsedTime) {
    ParticleCloud reference;
    randomSeed(99);
    reference.generate(60.0f, 0.005f, 0.005f, 2000);
    // The new disc gets the full 400 ms of the update. The clock below stands 1 ms short of the
    // period, so advancing only by the time left after the old disc's end would give 399 and a
    // different snapshot.
    reference.advance(400.0f);

    randomSeed(99);
    regenElapsed = regenPeriod - 1.0f;
    updateScene(400.0f);
    EXPECT_EQ(snapshot(theCloud), snapshot(reference));
}

TEST_F(SceneTest, HeldKeysTurnAndZoom) {
    // 10 ms at 0.03 per ms.
    const float d = 0.03f * 10.0f;
    struct Case {
        const char* name;
        HeldKeys keys;  // up, down, pageUp, home, left, right, plus, enter
        Vector3 angles;
        float distance;
    };
    // Each flag is compared with 1 rather than tested for being nonzero, which the last case pins
    // with 2 and 0xFF. With all eight held, each pair adds and subtracts the same 0.3, so the view
    // ends where it began.
    const Case cases[] = {
        {"up", {1, 0, 0, 0, 0, 0, 0, 0}, {50.0f - d, 0.0f, 0.0f}, 100.0f},
        {"down", {0, 1, 0, 0, 0, 0, 0, 0}, {50.0f + d, 0.0f, 0.0f}, 100.0f},
        {"pageUp", {0, 0, 1, 0, 0, 0, 0, 0}, {50.0f, 0.0f, -d}, 100.0f},
        {"home", {0, 0, 0, 1, 0, 0, 0, 0}, {50.0f, 0.0f, d}, 100.0f},
        {"left", {0, 0, 0, 0, 1, 0, 0, 0}, {50.0f, d, 0.0f}, 100.0f},
        {"right", {0, 0, 0, 0, 0, 1, 0, 0}, {50.0f, -d, 0.0f}, 100.0f},
        {"plus", {0, 0, 0, 0, 0, 0, 1, 0}, {50.0f, 0.0f, 0.0f}, 100.0f - d},
        {"enter", {0, 0, 0, 0, 0, 0, 0, 1}, {50.0f, 0.0f, 0.0f}, 100.0f + d},
        {"opposites cancel", {1, 1, 1, 1, 1, 1, 1, 1}, {50.0f, 0.0f, 0.0f}, 100.0f},
        {"only 1 counts as held", {2, 0, 0, 0, 0xFF, 0, 0, 0}, {50.0f, 0.0f, 0.0f}, 100.0f},
    };
    for (const Case& c : cases) {
        heldKeys = c.keys;
        viewAngles = Vector3(startAngleX, 0.0f, 0.0f);
        viewDistance = startDistance;
        updateScene(10.0f);
        // The tolerances follow the size of the values. Neighbouring floats near 50 and 100 lie
        // about 4e-6 and 8e-6 apart, so adding 0.3 there rounds more coarsely than it does from
        // zero, where y and z start.
        EXPECT_NEAR(viewAngles.x, c.angles.x, 1e-4f) << c.name;
        EXPECT_NEAR(viewAngles.y, c.angles.y, 1e-6f) << c.name;
        EXPECT_NEAR(viewAngles.z, c.angles.z, 1e-6f) << c.name;
        EXPECT_NEAR(viewDistance, c.distance, 1e-4f) << c.name;

        // No time, no movement.
        const Vector3 angles = viewAngles;
        const float distance = viewDistance;
        // The case's keys are still held, so it is the zero step alone that must leave the view as
        // it is, to the last bit.
        updateScene(0.0f);
        EXPECT_EQ(viewAngles, angles) << c.name;
        EXPECT_EQ(viewDistance, distance) << c.name;
    }
}

TEST_F(SceneTest, ZoomStopsAtFiveButNotOutwards) {
    heldKeys.plus = 1;
    viewDistance = 6.0f;
    // 100 ms at 0.03 per ms is 3, so 6 would become 3 and is held at 5. The longer step after it
    // starts on the bound and must stay there.
    updateScene(100.0f);  // would reach 3
    EXPECT_EQ(viewDistance, 5.0f);
    updateScene(1000.0f);
    EXPECT_EQ(viewDistance, 5.0f);

    // Plus is released first, as the two keys held together would cancel. Zooming out then goes
    // from 5 to 8, and from 1000000 to 1000030, with no bound on that side.
    heldKeys.plus = 0;
    heldKeys.enter = 1;
    updateScene(100.0f);
    EXPECT_FLOAT_EQ(viewDistance, 8.0f);
    viewDistance = 1.0e6f;
    updateScene(1000.0f);
    EXPECT_FLOAT_EQ(viewDistance, 1.00003e6f);
}

TEST_F(SceneTest, RenderFrameDrawsTheCloudUnderTheViewAndPresents) {
    theCamera.setProjection(800, 600);
    theCamera.setViewMode(5);
    randomSeed(7);
    theCloud.generate(50.0f, 0.005f, 0.005f, 20);
    // With no particles the comparisons of vertices below would pass without comparing anything.
    ASSERT_GT(theCloud.particleCount, 0);

    viewAngles = Vector3(12.5f, -30.0f, 7.0f);
    viewDistance = 80.0f;
    // The view's saved copy, and the underflow of the projection's first
    // pop taken, as initScene leaves them.
    glPushMatrix();
    glGetError();
    glrec::clear();
    hostrec::clearCalls();
    renderFrame();
    const Texts frame = glrec::texts();
    ASSERT_EQ(glrec::draws().size(), 1u);
    // A copy, because the recording is emptied before the cloud is drawn a second time.
    const std::vector<glrec::DrawnVertex> drawn = glrec::draws()[0].vertices;

    // The cloud drawn again under the view the frame left gives the same calls and vertices.
    glrec::clear();
    // Emptying the recording leaves GL's matrices alone, so this draw runs under the view
    // renderFrame set. Equal positions therefore show that the frame drew its particles under that
    // same view.
    theCloud.draw();
    const Texts particles = glrec::texts();
    ASSERT_FALSE(particles.empty());
    ASSERT_EQ(glrec::draws().size(), 1u);
    EXPECT_EQ(glrec::draws()[0].vertices.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size() && i < glrec::draws()[0].vertices.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(glrec::draws()[0].vertices[i].position[k], drawn[i].position[k]) << i;
        }
    }

    // The distance is applied first, then the angles in the order z, x, y. GL multiplies each new
    // matrix on the right, so a vertex is turned about y first, then x, then z, and moved back by
    // 80 last.
    Texts expected = {
        call("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}),
        "glPopMatrix()",
        "glLoadIdentity()",
        "glTranslatef(0, 0, -80)",
        "glRotatef(7, 0, 0, 1)",
        "glRotatef(12.5, 1, 0, 0)",
        "glRotatef(-30, 0, 1, 0)",
        "glPushMatrix()",
    };
    expected.insert(expected.end(), particles.begin(), particles.end());
    expected.push_back("glFinish()");
    // Once a frame: did any call fail?
    expected.push_back("glGetError()");
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(hostrec::calls(), std::vector<std::string>{"hostPresentFrame()"});
    // One matrix above the stack's base: the frame pops the saved copy and pushes a new one. An
    // unbalanced frame would change the depth each time and in the end overflow or underflow the
    // stack.
    EXPECT_EQ(glrec::stackDepth(GL_MODELVIEW), 2);
    EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), 2);
}

TEST_F(SceneTest, DrawSceneViewDrawsOverTheWholeDrawableAndLeavesPresentingToTheHost) {
    theCamera.setProjection(1824, 768);
    theCamera.setViewMode(5);
    randomSeed(7);
    theCloud.generate(50.0f, 0.005f, 0.005f, 20);
    viewAngles = Vector3(12.5f, -30.0f, 7.0f);
    viewDistance = 80.0f;
    // Monitors are the Windows host's: a view is the whole drawable whatever they hold.
    theScreenLayout.windowHeight = 768;
    theScreenLayout.viewCount = 2;
    theScreenLayout.views[0] = ScreenRect{1024, 0, 800, 600};
    theScreenLayout.views[1] = ScreenRect{0, 0, 1024, 768};
    // Records what the camera issues for a size on its own. It also leaves that projection set, so
    // the view recorded after it in the loop is drawn at the size drawSceneView will be given.
    const auto projection = [](int w, int h) {
        glrec::clear();
        theCamera.setProjection(w, h);
        return glrec::texts();
    };
    theCamera.setAngles(viewAngles);
    theCamera.setDistance(viewDistance);
    // The view's saved copy and no error left, as initScene leaves them.
    glPushMatrix();
    // GL can hold more than one error flag and each call returns and clears one, so it is asked
    // until none is left.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Drawn directly at both sizes: the reduced glows' frame is the glow
    // pass's (tests/cloud/glow_pass_test.cpp).
    sceneReduceGlows(false);
    for (const auto& [w, h] : {std::make_pair(640, 480), std::make_pair(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Texts fit = projection(w, h);
        glrec::clear();
        theCamera.applyView();
        theCloud.sprites.setView(theCamera.view());
        theCloud.draw();
        const Texts view = glrec::texts();
        const Snapshot before = snapshot(theCloud);

        glrec::clear();
        hostrec::clearCalls();
        drawSceneView(w, h);
        // Colour alone: no draw tests depth.
        Texts expected = {call("glClear", {GL_COLOR_BUFFER_BIT})};
        expected.insert(expected.end(), fit.begin(), fit.end());
        expected.insert(expected.end(), view.begin(), view.end());
        // Did any call fail? Then no glFinish and no present: the host
        // presents its surface.
        expected.push_back("glGetError()");
        EXPECT_EQ(glrec::texts(), expected);
        EXPECT_TRUE(hostrec::calls().empty());
        // Drawing must not move the disc on: only updates do, so a host may draw the same state as
        // often as it likes.
        EXPECT_EQ(snapshot(theCloud), before);
        EXPECT_EQ(glrec::stackDepth(GL_MODELVIEW), 2);
        EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), 2);
    }
}

TEST_F(SceneTest, TheWayInRaisesEachViewKeysFlagAndSetsTheView) {
    const struct {
        ViewKey key;
        unsigned char HeldKeys::*flag;
    } keys[] = {
        {ViewKey::up, &HeldKeys::up},         {ViewKey::down, &HeldKeys::down},
        {ViewKey::pageUp, &HeldKeys::pageUp}, {ViewKey::home, &HeldKeys::home},
        {ViewKey::left, &HeldKeys::left},     {ViewKey::right, &HeldKeys::right},
        {ViewKey::plus, &HeldKeys::plus},     {ViewKey::enter, &HeldKeys::enter},
    };
    // After each press all eight flags are checked, so a key wired to a second flag fails too.
    // That needs the release at the end of each pass, or the previous key's flag would still be 1.
    for (const auto& k : keys) {
        sceneViewKey(k.key, true);
        sceneViewKey(k.key, true);  // a repeat keeps it held
        for (const auto& other : keys)
            EXPECT_EQ(heldKeys.*other.flag, other.flag == k.flag ? 1 : 0)
                << static_cast<int>(k.key);
        sceneViewKey(k.key, false);
        EXPECT_EQ(heldKeys.*k.flag, 0) << static_cast<int>(k.key);
    }

    regenElapsed = 5.0f;
    sceneNewDisc();
    // A clock at the full period makes the next update bring a new disc, even one of 0 ms.
    EXPECT_EQ(regenElapsed, regenPeriod);
    viewAngles = Vector3(10.0f, 20.0f, 30.0f);
    viewDistance = 7.0f;
    heldKeys.up = 1;
    sceneStartView();
    EXPECT_EQ(viewAngles, Vector3(startAngleX, 0.0f, 0.0f));
    EXPECT_EQ(viewDistance, startDistance);
    EXPECT_EQ(heldKeys.up, 1);  // held keys go on acting from there

    glrec::clear();
    sceneViewResized(801, 451);
    const Texts resized = glrec::texts();
    glrec::clear();
    theCamera.setProjection(801, 451);
    EXPECT_EQ(resized, glrec::texts());
}

TEST_F(SceneTest, RenderFrameDrawsOneViewOnEachMonitor) {
    theCamera.setProjection(1824, 768);
    theCamera.setViewMode(5);
    randomSeed(7);
    theCloud.generate(50.0f, 0.005f, 0.005f, 20);
    // What one view draws, at the start view.
    theCamera.setAngles(viewAngles);
    theCamera.setDistance(viewDistance);
    glrec::clear();
    theCamera.applyView();
    theCloud.sprites.setView(theCamera.view());
    theCloud.draw();
    const Texts view = glrec::texts();
    const auto projectionAt = [](int x, int y, int w, int h) {
        glrec::clear();
        theCamera.setProjection(x, y, w, h);
        return glrec::texts();
    };
    // Layout rectangles count y from the window's top, GL from its bottom. In a window 768 high, a
    // view 600 high at y 0 has its lower edge at 768 - 0 - 600 = 168, and one 768 high comes to 0.
    // The x stays as it is.
    const Texts primary = projectionAt(1024, 168, 800, 600);
    const Texts secondary = projectionAt(0, 0, 1024, 768);
    const Snapshot before = snapshot(theCloud);

    // A larger monitor left of the primary, in window coordinates.
    theScreenLayout.windowHeight = 768;
    theScreenLayout.viewCount = 2;
    theScreenLayout.views[0] = ScreenRect{1024, 0, 800, 600};
    theScreenLayout.views[1] = ScreenRect{0, 0, 1024, 768};
    glGetError();
    glrec::clear();
    hostrec::clearCalls();
    renderFrame();

    Texts expected = {call("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}),
                      call("glEnable", {GL_SCISSOR_TEST})};
    // Each view sets its projection, then its scissor box, then draws. The test is enabled once
    // before the first view and disabled after the last, and the single clear comes before it so
    // that it covers the whole window.
    for (const auto& [projection, scissor] :
         {std::make_pair(primary, std::string("glScissor(1024, 168, 800, 600)")),
          std::make_pair(secondary, std::string("glScissor(0, 0, 1024, 768)"))}) {
        expected.insert(expected.end(), projection.begin(), projection.end());
        expected.push_back(scissor);
        expected.insert(expected.end(), view.begin(), view.end());
    }
    expected.push_back(call("glDisable", {GL_SCISSOR_TEST}));
    expected.push_back("glFinish()");
    expected.push_back("glGetError()");
    EXPECT_EQ(glrec::texts(), expected);
    // One present, and the disc drawn twice without moving on.
    EXPECT_EQ(hostrec::calls(), std::vector<std::string>{"hostPresentFrame()"});
    EXPECT_EQ(snapshot(theCloud), before);
    EXPECT_EQ(glrec::stackDepth(GL_MODELVIEW), 2);
    EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), 2);

    // A single view is drawn as with none: over the whole window.
    theScreenLayout.views[0] = ScreenRect{0, 0, 1824, 768};
    // No projection calls are expected here: with fewer than two views renderFrame leaves the
    // projection as it was last set. With a count of 0 the rectangle in views[0] has no effect.
    for (int views : {0, 1}) {
        theScreenLayout.viewCount = views;
        glrec::clear();
        renderFrame();
        Texts single = {call("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT})};
        single.insert(single.end(), view.begin(), view.end());
        single.push_back("glFinish()");
        single.push_back("glGetError()");
        EXPECT_EQ(glrec::texts(), single) << views << " views";
    }
}

// Every other program draws the same frame, neither finished nor presented:
// what renderFrame issues but glFinish, with no present asked of the host.
TEST_F(SceneTest, DrawSceneIsRenderFrameLeftToItsProgramToFinishAndPresent) {
    theCamera.setProjection(1824, 768);
    theCamera.setViewMode(5);
    randomSeed(7);
    theCloud.generate(50.0f, 0.005f, 0.005f, 20);
    ScreenLayout two;
    two.windowHeight = 768;
    two.viewCount = 2;
    two.views[0] = ScreenRect{1024, 0, 800, 600};
    two.views[1] = ScreenRect{0, 0, 1024, 768};
    // The view's saved copy, as initScene leaves it.
    glPushMatrix();
    for (const int views : {0, 2}) {
        sceneSetViews(views == 0 ? ScreenLayout() : two);
        glGetError();
        glrec::clear();
        hostrec::clearCalls();
        renderFrame();
        Texts expected = glrec::texts();
        ASSERT_EQ(hostrec::calls(), std::vector<std::string>{"hostPresentFrame()"}) << views;
        // Takes out just the first glFinish, so a second one in renderFrame would show up as a
        // difference from drawScene.
        expected.erase(std::find(expected.begin(), expected.end(), "glFinish()"));
        glrec::clear();
        hostrec::clearCalls();
        drawScene();
        EXPECT_EQ(glrec::texts(), expected) << views << " views";
        EXPECT_TRUE(hostrec::calls().empty()) << views << " views";
    }
}

// What the tools, the benchmark and the Windows desk set through the way in.
TEST_F(SceneTest, TheWayInSetsTheViewTheViewsAndTheStartState) {
    sceneSetViewAngles(Vector3(1.0f, -2.0f, 3.5f));
    EXPECT_EQ(viewAngles, Vector3(1.0f, -2.0f, 3.5f));
    EXPECT_EQ(viewDistance, startDistance);
    // Set as given, below the zoom's nearest too: only updates hold that bound.
    sceneSetViewDistance(2.5f);
    EXPECT_EQ(viewDistance, 2.5f);
    EXPECT_EQ(viewAngles, Vector3(1.0f, -2.0f, 3.5f));

    ScreenLayout desk;
    desk.windowHeight = 768;
    desk.viewCount = 2;
    desk.views[1] = ScreenRect{0, 0, 1024, 768};
    sceneSetViews(desk);
    EXPECT_EQ(theScreenLayout.viewCount, 2);
    EXPECT_EQ(theScreenLayout.windowHeight, 768);
    EXPECT_EQ(theScreenLayout.views[1].width, 1024);

    // Everything sceneReset covers is away from its start value by now: two keys and the clock
    // from these lines, the view and the layout from those above.
    sceneViewKey(ViewKey::left, true);
    sceneViewKey(ViewKey::enter, true);
    regenElapsed = 700.0f;
    sceneReset();
    const HeldKeys none = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&heldKeys, &none, sizeof none), 0);
    EXPECT_EQ(viewAngles, Vector3(startAngleX, 0.0f, 0.0f));
    EXPECT_EQ(viewDistance, startDistance);
    EXPECT_EQ(regenElapsed, 0.0f);
    EXPECT_EQ(theScreenLayout.viewCount, 0);
    EXPECT_EQ(theScreenLayout.windowHeight, 0);
}

// A call that fails leaves the frame it falls in wrong at most: by the next
// frame the scene has set its state again and draws exactly what it would have.
TEST_F(SceneTest, AFailedCallIsHealedByTheNextFrame) {
    // Runs the start and two frames, with the nth call of one function made to fail, and returns
    // the second frame's draws. Both recorders are reset so the count begins at initScene. The
    // fixed seed gives the same disc each time, and since no update runs, the reseeding from the
    // clock cannot alter it.
    const auto secondFrame = [](const char* function, std::size_t nth) {
        glrec::reset();
        hostrec::reset();
        if (function != nullptr) glrec::faults().arm(nth, function);
        randomSeed(4242);
        initScene(800, 600);
        renderFrame();
        glrec::clear();
        renderFrame();
        EXPECT_EQ(glrec::pendingError(), GLenum(GL_NO_ERROR));
        return glrec::draws();
    };
    const std::vector<glrec::Draw> whole = secondFrame(nullptr, 0);
    ASSERT_EQ(whole.size(), 1u);
    // The count runs through initScene into the first frame. The start enables blending, fog and
    // smooth points, so glEnable #2 is the fog there and #5 falls in the first frame. A call added
    // to or removed from initScene shifts these numbers.
    const struct {
        const char* function;
        std::size_t nth;
    } cases[] = {
        {"glBlendFunc", 1},   {"glEnable", 1},      // blending, at the start
        {"glFogf", 2},        {"glEnable", 2},      // the fog's start, fog itself
        {"glFrustum", 1},     {"glPushMatrix", 3},  // the projection and its saved copy
        {"glBindTexture", 1}, {"glTexImage2D", 1},
        {"glLoadMatrixf", 2},  // the projection put back after the first frame's sprites
        {"glEnable", 5},       // fog back on after them
        {"glMatrixMode", 8},   // and the return to the modelview
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.function << " #" << c.nth);
        const std::vector<glrec::Draw> healed = secondFrame(c.function, c.nth);
        // Shows that the armed call was reached. Without this a number too high would break
        // nothing and the case would still pass.
        EXPECT_EQ(glrec::faults().failed(), c.function);
        ASSERT_EQ(healed.size(), 1u);
        const glrec::Draw& d = healed[0];
        // GL's fog is off during the sprites' draw, so this state cannot reveal a lost fog start.
        // That value is asked of GL separately below.
        EXPECT_TRUE(d.state.blend && d.state.textureImage && d.textured && !d.state.fog);
        EXPECT_EQ(d.state.blendSource, GLenum(GL_SRC_ALPHA));
        // GL's fog law set again too (the sprites fog with the camera's).
        GLfloat fogStart = 0.0f;
        glGetFloatv(GL_FOG_START, &fogStart);
        EXPECT_EQ(fogStart, 130.0f);
        ASSERT_EQ(d.vertices.size(), whole[0].vertices.size());
        for (std::size_t i = 0; i < d.vertices.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(d.vertices[i].position[k], whole[0].vertices[i].position[k]) << i;
                ASSERT_EQ(d.vertices[i].colour[k], whole[0].vertices[i].colour[k]) << i;
            }
        }
    }
}

}  // namespace
