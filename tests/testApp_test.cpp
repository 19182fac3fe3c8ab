// testApp and Particle: the particle model (set-up draws, stepping, life and removal, spawning)
// and what the demo draws.
//
// The binary links with --wrap=rand: every rand() lands in __wrap_rand below, which returns the
// values a test scripted, in order, and the real generator's once the script has run out. The
// model cases need no window: ofGetWidth() and ofGetHeight() are 0 there, so births are at
// (0, 0). The cases that place births at a window's centre or look at the drawing open the
// process's real GLUT window (support/GlWindow.h) and need an X display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "GlWindow.h"
#include "testApp.h"

namespace {
std::deque<int> scriptedRand;  // what the next rand() calls return; empty: the real generator
int nDraws = 0;                // rand() calls so far
}  // namespace

extern "C" {
int __real_rand();
int __wrap_rand() {
    ++nDraws;
    if (scriptedRand.empty()) return __real_rand();
    const int value = scriptedRand.front();
    scriptedRand.pop_front();
    return value;
}
}

namespace {

// Generator values k * 2^28: ofRandom(lo, hi) then gives lo + (hi - lo) * k / 8, exact for
// the bounds below, and every draw of the script lands on a value of its own.
constexpr int kEighth = 1 << 28;
// One particle's six draws, in the order Particle::setup makes them.
const std::vector<int> kSetupScript = {1 * kEighth, 2 * kEighth, 3 * kEighth,
                                       5 * kEighth, 6 * kEighth, 7 * kEighth};
constexpr float kScriptedSize = 3.0f + 37.0f * 1 / 8;       // 7.625
constexpr float kScriptedShrinkRate = 0.1f + 0.3f * 2 / 8;  // 0.175
constexpr float kScriptedAccelerationY = -1.0f + 2.0f * 3 / 8;
constexpr float kScriptedAccelerationX = -1.0f + 2.0f * 5 / 8;
constexpr float kScriptedVelocityY = -1.0f + 2.0f * 6 / 8;
constexpr float kScriptedVelocityX = -1.0f + 2.0f * 7 / 8;

void script(const std::vector<int>& values) { scriptedRand.assign(values.begin(), values.end()); }

// A particle whose every field tells it apart, so that a record moved by the removal pass can
// be recognised whole. z = 1 in its position marks it as planted by the test: the app's own
// births have z = 0, and motion never changes z.
Particle planted(int id, bool flagged) {
    Particle p;
    p.position.set(static_cast<float>(id), 10.0f * id, 1.0f);
    p.velocity.set(100.0f * id, -100.0f * id, 0.0f);
    p.acceleration.set(0.5f * id, -0.5f * id, 0.0f);
    p.size = static_cast<float>(id);
    p.shrinkRate = 0.01f * id;
    p.bRemove = flagged;
    return p;
}

::testing::AssertionResult sameRecord(const Particle& a, const Particle& b) {
    const bool same = a.position.x == b.position.x && a.position.y == b.position.y &&
                      a.position.z == b.position.z && a.velocity.x == b.velocity.x &&
                      a.velocity.y == b.velocity.y && a.velocity.z == b.velocity.z &&
                      a.acceleration.x == b.acceleration.x &&
                      a.acceleration.y == b.acceleration.y &&
                      a.acceleration.z == b.acceleration.z && a.size == b.size &&
                      a.shrinkRate == b.shrinkRate && a.bRemove == b.bRemove;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "records differ (particle " << a.position.x << " vs " << b.position.x << ")";
}

// A long-lived planted particle that does not move: size 40, shrink rate 0.1.
Particle steady(int id) {
    Particle p;
    p.position.set(static_cast<float>(id), 0.0f, 1.0f);
    p.size = 40.0f;
    p.shrinkRate = 0.1f;
    return p;
}

// ---- Particle set-up ------------------------------------------------------------------------

TEST(ParticleSetup, DrawsSizeShrinkRateAccelerationYXThenVelocityYX) {
    Particle p;
    p.position.set(5.0f, 6.0f, 7.0f);
    p.acceleration.z = 9.0f;
    p.velocity.z = 9.0f;
    script(kSetupScript);
    nDraws = 0;

    p.setup();

    EXPECT_EQ(nDraws, 6);
    EXPECT_FLOAT_EQ(p.size, kScriptedSize);
    EXPECT_FLOAT_EQ(p.shrinkRate, kScriptedShrinkRate);
    EXPECT_FLOAT_EQ(p.acceleration.y, kScriptedAccelerationY);
    EXPECT_FLOAT_EQ(p.acceleration.x, kScriptedAccelerationX);
    EXPECT_EQ(p.acceleration.z, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, kScriptedVelocityY);
    EXPECT_FLOAT_EQ(p.velocity.x, kScriptedVelocityX);
    EXPECT_EQ(p.velocity.z, 0.0f);
    // The position is the app's business.
    EXPECT_EQ(p.position.x, 5.0f);
    EXPECT_EQ(p.position.y, 6.0f);
    EXPECT_EQ(p.position.z, 7.0f);
    EXPECT_FALSE(p.bRemove);
}

TEST(ParticleSetup, BoundsAreTheLowestAndHighestGeneratorValues) {
    Particle low;
    script(std::vector<int>(6, 0));
    low.setup();
    EXPECT_EQ(low.size, 3.0f);
    EXPECT_EQ(low.shrinkRate, 0.1f);
    EXPECT_EQ(low.acceleration.y, -1.0f);
    EXPECT_EQ(low.velocity.x, -1.0f);

    Particle high;
    script(std::vector<int>(6, 2147483647));
    high.setup();
    EXPECT_FLOAT_EQ(high.size, 40.0f);
    EXPECT_FLOAT_EQ(high.shrinkRate, 0.4f);
    EXPECT_FLOAT_EQ(high.acceleration.x, 1.0f);
    EXPECT_FLOAT_EQ(high.velocity.y, 1.0f);
}

// ---- Particle step --------------------------------------------------------------------------

TEST(ParticleStep, MovesByTheAcceleratedVelocityThenDampsIt) {
    Particle p;
    p.size = 10.0f;
    p.shrinkRate = 0.1f;
    p.acceleration.set(1.0f, 0.0f, 0.0f);

    p.update();
    EXPECT_EQ(p.position.x, 1.0f);
    EXPECT_EQ(p.velocity.x, 0.37f);

    p.update();
    // Single precision throughout: the velocity 0.37 + 1, the position 1 + 1.37, the damped
    // velocity 1.37 * 0.37, each rounded to float.
    const volatile float accelerated = 0.37f + 1.0f;
    const volatile float moved = 1.0f + accelerated;
    const volatile float damped = accelerated * 0.37f;
    EXPECT_EQ(p.position.x, moved);
    EXPECT_FLOAT_EQ(p.position.x, 2.37f);
    EXPECT_EQ(p.velocity.x, damped);
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_EQ(p.position.z, 0.0f);
    EXPECT_EQ(p.velocity.y, 0.0f);
}

// Size 3, shrink rate 0.25: 2.75, 2.5, ... 0.25 after updates 1..11, all exact in float; the
// 12th brings it to 0 exactly, which flags it, and the app removes it in that same update.
TEST(ParticleLife, SizeThreeShrinkingByAQuarterDiesInItsTwelfthUpdate) {
    Particle alone;
    alone.size = 3.0f;
    alone.shrinkRate = 0.25f;
    for (int update = 1; update <= 11; ++update) {
        alone.update();
        EXPECT_EQ(alone.size, 3.0f - 0.25f * update) << "after update " << update;
        EXPECT_FALSE(alone.bRemove) << "after update " << update;
    }
    alone.update();
    EXPECT_EQ(alone.size, 0.0f);
    EXPECT_TRUE(alone.bRemove);
    alone.update();  // a flagged particle stays flagged, and stops shrinking at 0 or below
    EXPECT_TRUE(alone.bRemove);

    // In the app, among the particles it keeps spawning.
    testApp app;
    Particle tracked;
    tracked.position.set(0.0f, 0.0f, 1.0f);
    tracked.size = 3.0f;
    tracked.shrinkRate = 0.25f;
    app.particles.push_back(tracked);
    for (int update = 1; update <= 12; ++update) {
        app.update();
        SCOPED_TRACE("after app update " + std::to_string(update));
        int found = 0;
        for (const Particle& p : app.particles) {
            EXPECT_GT(p.size, 0.0f) << "a particle of size <= 0 is still in the array";
            EXPECT_FALSE(p.bRemove);
            if (p.position.z == 1.0f) {
                ++found;
                EXPECT_EQ(p.size, 3.0f - 0.25f * update);
            }
        }
        EXPECT_EQ(found, update <= 11 ? 1 : 0);
    }
}

// ---- Removal --------------------------------------------------------------------------------

struct RemovalCase {
    const char* name;
    std::vector<bool> flagged;   // particle i + 1 is flagged
    std::vector<int> survivors;  // the ids left, in array order
};

class Removal : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(Removal, ErasesTheFlaggedAndKeepsEverySurvivorWhole) {
    const RemovalCase& c = GetParam();
    testApp app;
    std::vector<Particle> before;
    for (size_t i = 0; i < c.flagged.size(); ++i)
        before.push_back(planted(static_cast<int>(i) + 1, c.flagged[i]));
    app.particles = before;

    app.removeFlagged();

    std::vector<int> ids;
    for (const Particle& p : app.particles) ids.push_back(static_cast<int>(p.position.x));
    EXPECT_EQ(ids, c.survivors);
    for (const Particle& p : app.particles)
        EXPECT_TRUE(sameRecord(p, before[static_cast<size_t>(p.position.x) - 1]));
}

// The two-ended swap moves a survivor met by the front scan towards the back, so the order of
// the survivors is the scheme's, not the original one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Removal,
    ::testing::Values(
        RemovalCase{"SecondAndFourthOfFive", {false, true, false, true, false}, {3, 1, 5}},
        RemovalCase{"OnlyTheLastOfThree", {false, false, true}, {2, 1}},
        RemovalCase{"OnlyTheFirstOfThree", {true, false, false}, {2, 3}},
        RemovalCase{"NoneFlagged", {false, false, false, false}, {1, 2, 3, 4}},
        RemovalCase{"AllFlagged", {true, true, true}, {}}, RemovalCase{"Empty", {}, {}}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

// ---- Spawning -------------------------------------------------------------------------------

struct SpawnCase {
    int before;  // planted particles when the update starts
    int after;
};

class Spawning : public ::testing::TestWithParam<SpawnCase> {};

// At most one birth per update, and none once 200 live; every particle, the newborn too, is
// stepped once in the update.
TEST_P(Spawning, AddsOneStepsEveryParticleAndStopsAtTwoHundred) {
    const SpawnCase& c = GetParam();
    testApp app;
    for (int i = 0; i < c.before; ++i) app.particles.push_back(steady(i));
    script(kSetupScript);

    app.update();

    ASSERT_EQ(static_cast<int>(app.particles.size()), c.after);
    for (int i = 0; i < c.before; ++i) {
        EXPECT_EQ(app.particles[i].position.x, static_cast<float>(i)) << "order changed";
        EXPECT_EQ(app.particles[i].size, 40.0f - 0.1f) << "particle " << i << " not stepped once";
    }
    if (c.after > c.before) {
        const Particle& born = app.particles.back();
        EXPECT_EQ(born.position.z, 0.0f) << "the newborn is not at the end";
        EXPECT_FLOAT_EQ(born.size, kScriptedSize - kScriptedShrinkRate) << "not stepped once";
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, Spawning,
                         ::testing::Values(SpawnCase{0, 1}, SpawnCase{199, 200},
                                           SpawnCase{200, 200}),
                         [](const ::testing::TestParamInfo<SpawnCase>& info) {
                             return "From" + std::to_string(info.param.before);
                         });

// ---- With the real window -------------------------------------------------------------------

class WithWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "needs an X display (the test scripts run ctest under Xvfb)";
        glwindow::open();
    }
};

struct BirthCase {
    int width;
    int height;
    float birthX;  // width / 2 and height / 2, truncated
    float birthY;
};

class Birth : public WithWindow, public ::testing::WithParamInterface<BirthCase> {};

// The first update gives exactly one particle, born at the centre and stepped once already:
// moved by velocity + acceleration = (0.75 + 0.25, 0.5 - 0.25) from the integer centre.
TEST_P(Birth, FirstUpdateGivesOneParticleSteppedOnceFromTheIntegerCentre) {
    const BirthCase& c = GetParam();
    ofAppGlutWindow::resize_cb(c.width, c.height);
    ASSERT_EQ(ofGetWidth(), c.width);
    testApp app;
    script(kSetupScript);

    app.update();

    ASSERT_EQ(app.particles.size(), 1u);
    const Particle& p = app.particles[0];
    EXPECT_EQ(p.position.x, c.birthX + (kScriptedVelocityX + kScriptedAccelerationX));
    EXPECT_EQ(p.position.y, c.birthY + (kScriptedVelocityY + kScriptedAccelerationY));
    EXPECT_EQ(p.position.z, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 1.0f * 0.37f);
    EXPECT_FLOAT_EQ(p.velocity.y, 0.25f * 0.37f);
    EXPECT_FLOAT_EQ(p.size, kScriptedSize - kScriptedShrinkRate);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Birth,
                         ::testing::Values(BirthCase{1024, 768, 512.0f, 384.0f},
                                           BirthCase{1023, 768, 511.0f, 384.0f},
                                           BirthCase{1024, 767, 512.0f, 383.0f}),
                         [](const ::testing::TestParamInfo<BirthCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// One frame's drawing on a white background, read back from the back buffer.
template <typename Draw>
glwindow::Image drawn(Draw draw) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetupScreen();
    draw();
    return glwindow::readWindow();
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

using AppDrawing = WithWindow;

TEST_F(AppDrawing, NoParticlesDrawOnlyTheStatusLineWithCountZero) {
    testApp app;
    const glwindow::Image fromApp = drawn([&] { app.draw(); });
    const auto text = [](const char* status) {
        return drawn([&] {
            ofSetColor(0, 0, 0);
            ofDrawBitmapString(status, 20, 20);
        });
    };
    const glwindow::Image zero = text("Particle Size: 0");
    ASSERT_GT(zero.count(kBlack), 0) << "the font drew nothing: the comparison would be empty";
    ASSERT_NE(zero.rgb, text("Particle Size: 1").rgb) << "the digits draw alike";

    EXPECT_EQ(fromApp.count(kBlack), zero.count(kBlack));
    EXPECT_TRUE(fromApp.rgb == zero.rgb) << "the app's frame is not just \"Particle Size: 0\"";
}

TEST_F(AppDrawing, ParticlesAreFilledBlackCirclesOfTheirSizeAtTheirPosition) {
    testApp app;
    Particle small;
    small.position.set(300.0f, 200.0f, 0.0f);
    small.size = 10.0f;
    Particle large;
    large.position.set(700.0f, 500.0f, 50.0f);  // z plays no part
    large.size = 30.0f;
    app.particles = {small, large};

    const glwindow::Image frame = drawn([&] { app.draw(); });

    struct Probe {
        int x;
        int y;
        uint32_t colour;
    };
    // Inside: the centre and two pixels within the rim; outside: two pixels beyond it. The
    // 22-point polygon's edges come within 1% of the radius.
    const Probe probes[] = {
        {300, 200, kBlack}, {308, 200, kBlack}, {300, 192, kBlack}, {312, 200, kWhite},
        {300, 188, kWhite}, {200, 300, kWhite}, {700, 500, kBlack}, {727, 500, kBlack},
        {700, 527, kBlack}, {733, 500, kWhite}, {700, 467, kWhite}, {500, 700, kWhite},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(frame.at(probe.x, probe.y), probe.colour)
            << "at (" << probe.x << ", " << probe.y << ")";
    }
}

}  // namespace
