#include "cloud/particle_cloud.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/random.h"
#include "recorded_view.h"
#include "recording_gl.h"

// Array allocations of this test binary pass through here, so a test can
// watch their order and make one fail.
namespace {
bool watchArrays = false;
bool failNextArray = false;
// How many array allocations that may fail still succeed before failNextArray acts.
int arraysBeforeFailing = 0;
std::vector<std::string> arrayEvents;

void* allocateArray(std::size_t size, bool mayFail) {
    if (watchArrays) arrayEvents.push_back("new[]");
    if (mayFail && failNextArray && arraysBeforeFailing-- <= 0) {
        failNextArray = false;
        arraysBeforeFailing = 0;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new[](std::size_t size) {
    if (void* p = allocateArray(size, false)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateArray(size, true);
}
void operator delete[](void* p) noexcept {
    if (watchArrays && p != nullptr) arrayEvents.push_back("delete[]");
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete[](p);
}

namespace {

int glCallsNamed(const char* name) {
    int n = 0;
    for (const glrec::Call& c : glrec::calls()) n += c.name == name;
    return n;
}

TEST(ParticleCloud, ConstructedCloudVisitsNothing) {
    ParticleCloud cloud;
    EXPECT_EQ(cloud.capacity, 1);
    EXPECT_EQ(cloud.particleCount, 0);
    cloud.advance(1000.0f);
    EXPECT_EQ(cloud.particles[0].getLifeState(), Live);  // a radius-0 particle would go out
    glrec::reset();
    cloud.draw();
    EXPECT_TRUE(glrec::calls().empty());
}

// The particles' array and the sprites' both go before either is made again.
TEST(ParticleCloud, RegenerationReleasesTheOldArraysFirst) {
    ParticleCloud cloud;
    randomSeed(3);
    cloud.generate(50, 0.005f, 0.005f, 100);
    arrayEvents.clear();
    watchArrays = true;
    cloud.generate(60, 0.005f, 0.005f, 200);
    watchArrays = false;
    EXPECT_EQ(arrayEvents, (std::vector<std::string>{"delete[]", "delete[]", "new[]", "new[]"}));
    EXPECT_EQ(cloud.sprites.room(), 200);
    EXPECT_EQ(cloud.capacity, 200);
    EXPECT_EQ(cloud.radius, 60.0f);
}

TEST(ParticleCloud, FailedAllocationLeavesAnEmptyCloud) {
    // The particles' array failing, then the sprites' after the particles' succeeded.
    for (int before : {0, 1}) {
        SCOPED_TRACE(before == 0 ? "particles" : "sprites");
        ParticleCloud cloud;
        randomSeed(3);
        cloud.generate(50, 0.005f, 0.005f, 2000);
        failNextArray = true;
        arraysBeforeFailing = before;
        cloud.generate(60, 0.005f, 0.005f, 2000);
        EXPECT_FALSE(failNextArray);
        EXPECT_EQ(cloud.particles, nullptr);
        EXPECT_EQ(cloud.capacity, 0);
        EXPECT_EQ(cloud.particleCount, 0);
        EXPECT_EQ(cloud.sprites.room(), 0);
        cloud.advance(10.0f);
        glrec::reset();
        cloud.draw();
        EXPECT_TRUE(glrec::calls().empty());
        // and the next generation recovers
        cloud.generate(60, 0.005f, 0.005f, 50);
        EXPECT_EQ(cloud.capacity, 50);
        EXPECT_EQ(cloud.sprites.room(), 50);
        EXPECT_GT(cloud.particleCount, 0);
    }
}

TEST(ParticleCloud, NegativeCapacityIsAnEmptyArray) {
    ParticleCloud cloud;
    cloud.generate(50, 0.005f, 0.005f, -5);
    EXPECT_EQ(cloud.capacity, 0);
    EXPECT_EQ(cloud.particleCount, 0);
}

// Finds a seed whose disc leaves some of the array unfilled.
int seedWithSpareRoom() {
    ParticleCloud probe;
    for (int seed = 0;; ++seed) {
        randomSeed(static_cast<std::uint32_t>(seed));
        probe.generate(50, 0.005f, 0.005f, 2000);
        if (probe.particleCount < probe.capacity) return seed;
    }
}

TEST(ParticleCloud, AdvanceAndDrawVisitOnlyTheInitialisedParticles) {
    ParticleCloud cloud;
    randomSeed(static_cast<std::uint32_t>(seedWithSpareRoom()));
    cloud.generate(50, 0.005f, 0.005f, 2000);
    ASSERT_LT(cloud.particleCount, cloud.capacity);

    cloud.advance(0.0f);  // retires the arm particles jittered to radius <= 0
    int live = 0;
    for (int i = 0; i < cloud.particleCount; ++i) live += cloud.particles[i].getLifeState() == Live;
    // Far enough away that no particle meets the near or far plane.
    glrec::reset();
    cloud.sprites.setView(recordedView(0, 0, 400, 300, 1000.0, 300.0f));
    cloud.draw();
    EXPECT_EQ(glCallsNamed("glDrawArrays"), 1);
    ASSERT_EQ(glrec::draws().size(), 1u);
    EXPECT_EQ(glrec::draws()[0].vertices.size(), 8u * static_cast<unsigned>(live));
    for (int i = cloud.particleCount; i < cloud.capacity; ++i) {
        // a default particle has radius 0: any advance would have put it out
        ASSERT_EQ(cloud.particles[i].getLifeState(), Live) << i;
    }
}

TEST(ParticleCloud, AllGoneStillKeepsItsCountAndDrawsNothing) {
    ParticleCloud cloud;
    randomSeed(11);
    cloud.generate(50, 0.005f, 0.005f, 2000);
    const int count = cloud.particleCount;
    for (int i = 0; i < count; ++i) cloud.particles[i].lifeState = Gone;
    cloud.advance(1000.0f);
    EXPECT_EQ(cloud.particleCount, count);
    glrec::reset();
    cloud.draw();
    EXPECT_TRUE(glrec::calls().empty());
}

TEST(ParticleCloud, DrawLeavesTheModelviewStackAsItFoundIt) {
    ParticleCloud cloud;
    randomSeed(5);
    cloud.generate(50, 0.005f, 0.005f, 300);
    glrec::reset();
    const SpriteView view = recordedView(0, 0, 64, 64, 300.0, 100.0f);
    cloud.sprites.setView(view);
    glPushMatrix();  // as the camera leaves it: two deep
    cloud.draw();
    ASSERT_EQ(glCallsNamed("glDrawArrays"), 1);
    EXPECT_EQ(glrec::stackDepth(GL_MODELVIEW), 2);
    EXPECT_EQ(glrec::stackDepth(GL_PROJECTION), 1);
    // The view matrix is back on top, as the camera set it.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(glrec::top(GL_MODELVIEW).m[i], view.modelview[i]) << i;
}

}  // namespace
