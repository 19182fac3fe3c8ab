// The frame loop of the GLUT window on a real window: statistics, frame-rate limiting, clearing
// and the viewport. The clock and the sleep are faked (FakeClock); everything else is real.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "FakeClock.h"
#include "GlWindow.h"
#include "SwapProbe.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGraphics.h"
#include "ofUtils.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// A sketch whose draw runs a test's probe, then paints a black square at (100, 100).
class ProbeApp : public ofBaseApp {
public:
    std::function<void()> beforeDrawing;
    void draw() override {
        if (beforeDrawing) beforeDrawing();
        ofSetColor(0, 0, 0);
        glRectf(100, 100, 120, 120);
    }
};

// The one window, reset to a known frame state: a white background and a probe sketch attached.
class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        window = &glwindow::open();
        // Cases are meant to run one per process (ctest does that); a process that has already
        // run frames cannot give the first-frame cases their starting state.
        if (window->getFrameNum() != 0) GTEST_SKIP() << "needs a fresh process (run via ctest)";
        fakeclock::enable();
        ofResetElapsedTimeCounter();
        window->initializeWindow();
        ofAppGlutWindow::startApp(&app);
        ofBackground(255, 255, 255);
        swapprobe::capture(true);
    }
    void TearDown() override {
        swapprobe::capture(false);
        ofSetBackgroundAuto(true);
        fakeclock::disable();
    }

    // Fills the back buffer with red, so a clear is visible.
    static void paintRed() {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The pixel at (x, y) of what the latest swap put on screen.
    static uint32_t shown(int x, int y) { return swapprobe::lastShown().at(x, y); }

    // The pixel at (x, y) of the back buffer right now, top-left origin.
    static uint32_t backPixel(int x, int y) { return glwindow::read(x, y, 1, 1).at(0, 0); }

    ofAppGlutWindow* window = nullptr;
    ProbeApp app;
};

// ---- Frame statistics -----------------------------------------------------------------------

TEST_F(FrameLoop, FirstFrameMeasuresTheWholeTimeSinceTheClockReset) {
    fakeclock::advanceMillis(500);
    ofAppGlutWindow::display();
    EXPECT_EQ(window->getFrameNum(), 1);
    EXPECT_DOUBLE_EQ(window->getLastFrameTime(), 0.5);
    // The smoothed rate starts at 60: 0.9 * 60 + 0.1 * 2, in single precision.
    EXPECT_FLOAT_EQ(window->getFrameRate(), 0.9f * 60.0f + 0.1f * 2.0f);
    EXPECT_FLOAT_EQ(window->getFrameRate(), 54.2f);
}

TEST_F(FrameLoop, TwoFramesInOneMillisecondKeepTheRate) {
    fakeclock::advanceMillis(20);
    ofAppGlutWindow::display();
    const float rate = window->getFrameRate();
    fakeclock::advanceMicros(400);  // same millisecond on the runtime's clock
    ofAppGlutWindow::display();
    EXPECT_EQ(window->getFrameNum(), 2);
    EXPECT_EQ(window->getLastFrameTime(), 0.0);
    EXPECT_EQ(window->getFrameRate(), rate);
}

TEST_F(FrameLoop, FrameTimeIsTheSinglePrecisionDifferenceOfElapsedSeconds) {
    fakeclock::advanceMillis(1000);
    ofAppGlutWindow::display();
    fakeclock::advanceMillis(17);
    ofAppGlutWindow::display();
    const float then = 1.0f, now = 1.017f;
    EXPECT_EQ(window->getLastFrameTime(), static_cast<double>(now - then));
    const float fps = static_cast<float>(1.0 / static_cast<double>(now - then));
    const float first = 0.9f * 60.0f + 0.1f * 1.0f;
    EXPECT_FLOAT_EQ(window->getFrameRate(), 0.9f * first + 0.1f * fps);
}

// ---- Frame-rate limiting --------------------------------------------------------------------

struct SleepCase {
    int millisSincePreviousPass;
    int expectedSleeps;  // 0 or 1
    unsigned expectedMicros;
};
std::ostream& operator<<(std::ostream& out, const SleepCase& c) {
    return out << c.millisSincePreviousPass << "ms";
}

class FrameRateLimit : public FrameLoop, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(FrameRateLimit, SleepsWhatIsLeftOfTheSixteenMillisecondPeriod) {
    window->setFrameRate(60);    // 16 ms
    ofAppGlutWindow::display();  // a frame is complete, so the idle pass may sleep
    ofAppGlutWindow::idle_cb();  // the previous pass
    fakeclock::clearSleeps();

    fakeclock::advanceMillis(GetParam().millisSincePreviousPass);
    ofAppGlutWindow::idle_cb();
    ASSERT_EQ(fakeclock::sleepCount(), GetParam().expectedSleeps);
    if (GetParam().expectedSleeps) {
        EXPECT_EQ(fakeclock::sleepAt(0), GetParam().expectedMicros);
    }
}

INSTANTIATE_TEST_SUITE_P(Periods, FrameRateLimit,
                         ::testing::Values(SleepCase{10, 1, 6000}, SleepCase{0, 1, 16000},
                                           SleepCase{16, 1, 0}, SleepCase{17, 0, 0},
                                           SleepCase{20, 0, 0}));

TEST_F(FrameLoop, IdlePassMeasuresFromAfterThePreviousSleep) {
    window->setFrameRate(60);
    ofAppGlutWindow::display();
    ofAppGlutWindow::idle_cb();
    fakeclock::advanceMillis(10);
    ofAppGlutWindow::idle_cb();  // sleeps 6 ms, then takes the time again
    fakeclock::clearSleeps();
    fakeclock::advanceMillis(10);
    ofAppGlutWindow::idle_cb();
    ASSERT_EQ(fakeclock::sleepCount(), 1);
    EXPECT_EQ(fakeclock::sleepAt(0), 6000u);
}

TEST_F(FrameLoop, NeverSleepsBeforeTheFirstFrame) {
    window->setFrameRate(1);  // a 1000 ms period
    ofAppGlutWindow::idle_cb();
    fakeclock::advanceMillis(1);
    ofAppGlutWindow::idle_cb();
    EXPECT_EQ(fakeclock::sleepCount(), 0);
}

struct RateCase {
    float target;
    bool sleeps;
    unsigned periodMicros;  // the sleep of a pass that follows the previous one at once
    float frameRateAfter;
};
std::ostream& operator<<(std::ostream& out, const RateCase& c) { return out << c.target << "fps"; }

class SetFrameRate : public FrameLoop, public ::testing::WithParamInterface<RateCase> {};

TEST_P(SetFrameRate, SetsThePeriodAndRestartsTheSmoothedRate) {
    const RateCase& c = GetParam();
    window->setFrameRate(c.target);
    EXPECT_EQ(window->getFrameRate(), c.frameRateAfter);
    ofAppGlutWindow::display();
    ofAppGlutWindow::idle_cb();
    fakeclock::clearSleeps();
    ofAppGlutWindow::idle_cb();  // no time has passed
    ASSERT_EQ(fakeclock::sleepCount(), c.sleeps ? 1 : 0);
    if (c.sleeps) {
        EXPECT_EQ(fakeclock::sleepAt(0), c.periodMicros);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, SetFrameRate,
    ::testing::Values(RateCase{60, true, 16000, 60}, RateCase{30, true, 33000, 30},
                      RateCase{1000, true, 1000, 1000},
                      // above 1000 the period truncates to 0: a zero-length sleep
                      RateCase{2000, true, 0, 2000},
                      // a negative period never sleeps; the rate restarts from the target
                      RateCase{-10, false, 0, -10},
                      // a period beyond the int range saturates instead of overflowing; its
                      // wait is slept a 100 ms slice at a time
                      RateCase{1e-30f, true, 100000u, 1e-30f}));

TEST_F(FrameLoop, RateZeroTurnsLimitingOffAndKeepsTheSmoothedRate) {
    window->setFrameRate(60);
    fakeclock::advanceMillis(100);
    ofAppGlutWindow::display();
    const float rate = window->getFrameRate();
    window->setFrameRate(0);
    EXPECT_EQ(window->getFrameRate(), rate);
    ofAppGlutWindow::idle_cb();
    fakeclock::clearSleeps();
    ofAppGlutWindow::idle_cb();
    EXPECT_EQ(fakeclock::sleepCount(), 0);
}

// NaN and the infinities are no rate: limiting goes off, as for 0, and no query returns them.
TEST_F(FrameLoop, NonFiniteRatesTurnLimitingOffAndKeepTheSmoothedRate) {
    const float rates[] = {std::nanf(""), INFINITY, -INFINITY};
    window->setFrameRate(60);
    ofAppGlutWindow::display();
    for (const float rate : rates) {
        SCOPED_TRACE(rate);
        window->setFrameRate(60);
        const float before = window->getFrameRate();
        window->setFrameRate(rate);
        ofSetFrameRate(rate);
        EXPECT_EQ(window->getFrameRate(), before);
        EXPECT_EQ(ofGetFrameRate(), before);
        ofAppGlutWindow::idle_cb();
        fakeclock::clearSleeps();
        ofAppGlutWindow::idle_cb();
        EXPECT_EQ(fakeclock::sleepCount(), 0);
    }
}

// A period longer than a slice is slept one slice per idle pass, the sketch updated only once it
// is over, so input and exit requests are looked at every 100 ms however low the rate.
TEST_F(FrameLoop, ALongPeriodIsSleptInSlicesAndUpdatesOnlyAtItsEnd) {
    struct CountingApp : ofBaseApp {
        int updates = 0;
        void update() override { ++updates; }
    } counting;
    ofAppGlutWindow::startApp(&counting);
    window->setFrameRate(2.0f);  // 500 ms
    ofAppGlutWindow::display();
    // The previous pass: it too waits out its period, until it updates.
    for (int pass = 0; pass < 10 && counting.updates == 0; ++pass) ofAppGlutWindow::idle_cb();
    ASSERT_EQ(counting.updates, 1);
    counting.updates = 0;
    fakeclock::clearSleeps();
    fakeclock::advanceMillis(30);  // 470 ms left: four slices, then the last 70 ms
    for (int pass = 0; pass < 5; ++pass) ofAppGlutWindow::idle_cb();
    ASSERT_EQ(fakeclock::sleepCount(), 5);
    for (int slice = 0; slice < 4; ++slice) EXPECT_EQ(fakeclock::sleepAt(slice), 100000u);
    EXPECT_EQ(fakeclock::sleepAt(4), 70000u);
    EXPECT_EQ(counting.updates, 1);
    ofAppGlutWindow::startApp(&app);
}

// ---- Clearing -------------------------------------------------------------------------------

TEST_F(FrameLoop, AutomaticClearingClearsBeforeDrawingAndNeverAfter) {
    for (int frame = 0; frame < 5; ++frame) {
        paintRed();
        uint32_t seenByDraw = 0;
        app.beforeDrawing = [&] { seenByDraw = backPixel(10, 10); };
        ofAppGlutWindow::display();
        EXPECT_EQ(seenByDraw, kWhite) << "frame " << frame;
        EXPECT_EQ(shown(110, 110), kBlack) << "frame " << frame;
        EXPECT_EQ(shown(10, 10), kWhite) << "frame " << frame;
    }
}

TEST_F(FrameLoop, WithoutAutomaticClearingOnlyTheFirstThreeFramesStartCleared) {
    ofSetBackgroundAuto(false);
    for (int frame = 0; frame < 5; ++frame) {
        paintRed();
        uint32_t seenByDraw = 0;
        app.beforeDrawing = [&] { seenByDraw = backPixel(10, 10); };
        ofAppGlutWindow::display();
        EXPECT_EQ(seenByDraw, frame <= 2 ? kWhite : kRed) << "frame " << frame;
    }
}

TEST_F(FrameLoop, WithoutAutomaticClearingThreeFramesAfterAResizeShowOnlyTheBackground) {
    ofSetBackgroundAuto(false);
    auto showsDrawing = [&] {
        ofAppGlutWindow::display();
        return shown(110, 110) == kBlack;
    };
    // initializeWindow counts as a resize.
    EXPECT_FALSE(showsDrawing());
    EXPECT_FALSE(showsDrawing());
    EXPECT_FALSE(showsDrawing());
    EXPECT_TRUE(showsDrawing());
    ofAppGlutWindow::resize_cb(1024, 768);
    EXPECT_FALSE(showsDrawing());
    EXPECT_FALSE(showsDrawing());
    EXPECT_FALSE(showsDrawing());
    EXPECT_TRUE(showsDrawing());
    EXPECT_EQ(shown(10, 10), kWhite);
}

TEST_F(FrameLoop, ClearsWithTheBackgroundColourOfTheMoment) {
    ofBackground(0, 0, 255);
    ofAppGlutWindow::display();
    EXPECT_EQ(shown(10, 10), 0x0000FFu);
}

// ---- Viewport, projection and window size ---------------------------------------------------

struct ViewportCase {
    int width, height;
    GLint expected[4];
};
std::ostream& operator<<(std::ostream& out, const ViewportCase& c) {
    return out << c.width << "x" << c.height;
}

class Viewport : public FrameLoop, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(Viewport, FollowsTheCachedSizeWithHeightAtLeastOne) {
    const ViewportCase& c = GetParam();
    ofAppGlutWindow::resize_cb(c.width, c.height);
    ofAppGlutWindow::display();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], c.expected[i]) << "component " << i;
    ofAppGlutWindow::resize_cb(1024, 768);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Viewport,
                         ::testing::Values(ViewportCase{1024, 768, {0, 0, 1024, 768}},
                                           ViewportCase{1024, 0, {0, 0, 1024, 1}},
                                           ViewportCase{0, 768, {0, 0, 0, 768}},
                                           ViewportCase{640, 480, {0, 0, 640, 480}}));

TEST_F(FrameLoop, WindowSizeIsTheCachedSizeNotALiveQuery) {
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 768);
    ofAppGlutWindow::resize_cb(800, 600);
    EXPECT_EQ(ofGetWidth(), 800);
    EXPECT_EQ(ofGetHeight(), 600);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024);
    ofAppGlutWindow::resize_cb(1024, 768);
}

TEST_F(FrameLoop, SetupScreenRunsBeforeDrawUnlessDisabled) {
    GLdouble seen[16];
    app.beforeDrawing = [&] { glGetDoublev(GL_MODELVIEW_MATRIX, seen); };
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ofAppGlutWindow::display();
    EXPECT_DOUBLE_EQ(seen[5], -1.0) << "the pixel projection flips y";

    window->disableSetupScreen();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ofAppGlutWindow::display();
    EXPECT_DOUBLE_EQ(seen[5], 1.0) << "the matrices are left as the sketch set them";
    window->enableSetupScreen();
}

TEST_F(FrameLoop, TheFirstFrameKeepsTheGrantedSizeAndPosition) {
    const int x = glutGet(GLUT_WINDOW_X), y = glutGet(GLUT_WINDOW_Y);
    ofAppGlutWindow::display();  // applies the pending windowed mode
    glutMainLoopEvent();
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 768);
    EXPECT_EQ(glutGet(GLUT_WINDOW_X), x);
    EXPECT_EQ(glutGet(GLUT_WINDOW_Y), y);
}

}  // namespace
