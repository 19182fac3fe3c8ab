// The headless window with no X server: its GL context and state, its window operations and its
// virtual time. The wall clock and the sleep are faked (FakeClock) and frozen, so any time a
// sketch sees can only come from the frames.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "Headless.h"
#include "ofAppEGLWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofGraphics.h"
#include "ofUtils.h"

namespace {

std::vector<double> doubles(GLenum name, int count) {
    std::vector<double> values(count);
    glGetDoublev(name, values.data());
    return values;
}

// Where a model point lands in GL window coordinates (y up) under the current matrices.
std::vector<double> project(double x, double y) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const std::vector<double> model = doubles(GL_MODELVIEW_MATRIX, 16);
    const std::vector<double> projection = doubles(GL_PROJECTION_MATRIX, 16);
    std::vector<double> out(3);
    gluProject(x, y, 0.0, model.data(), projection.data(), viewport, &out[0], &out[1], &out[2]);
    return out;
}

// ---- Context and graphic state --------------------------------------------------------------

TEST(HeadlessWindow, OpensACompatibilityContextWithoutAnXServer) {
    headless::open();
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr);
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("Compatibility Profile"), std::string::npos) << version;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(HeadlessWindow, AppliesTheGraphicDefaultsWhenItOpens) {
    headless::open();
    // Automatic clearing is on, so the grey background is only stored, not sent to GL.
    GLfloat clear[4], colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(clear[i], 0.0f) << i;
        EXPECT_EQ(colour[i], 1.0f) << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ofBgColorPtr()[i], 200.0f / 255.0f) << i;
    EXPECT_TRUE(ofbClearBg());
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST(HeadlessWindow, SetupScreenMapsPixelsFromTheTopLeftOfThePbuffer) {
    headless::open();
    glViewport(0, 0, 1024, 768);
    ofSetupScreen();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const struct {
        double x, y, wx, wy;
    } mappings[] = {{0, 0, 0, 768}, {1024, 768, 1024, 0}, {512, 192, 512, 576}};
    for (const auto& m : mappings) {
        const std::vector<double> window = project(m.x, m.y);
        EXPECT_NEAR(window[0], m.wx, 1e-3) << m.x << ", " << m.y;
        EXPECT_NEAR(window[1], m.wy, 1e-3) << m.x << ", " << m.y;
        EXPECT_NEAR(window[2], 10.0 / 11.0, 1e-5) << m.x << ", " << m.y;
    }
    // And drawing lands there: a 10-unit square at the origin covers the top-left 10x10 pixels.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ofSetColor(0, 0, 0);
    glRectf(0, 0, 10, 10);
    const glwindow::Image corner = headless::read(0, 0, 12, 12);
    EXPECT_EQ(corner.at(0, 0), 0x000000u);
    EXPECT_EQ(corner.at(9, 9), 0x000000u);
    EXPECT_EQ(corner.at(10, 10), 0xFFFFFFu);
}

// ---- Window operations ----------------------------------------------------------------------

TEST(HeadlessWindow, AnswersTheOffScreenSizeWhateverIsRequested) {
    ofAppEGLWindow& window = headless::open();
    auto expectSize = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(ofGetWidth(), 1024);
        EXPECT_EQ(ofGetHeight(), 768);
        EXPECT_EQ(window.getScreenSize().x, 1024.0f);
        EXPECT_EQ(window.getScreenSize().y, 768.0f);
        EXPECT_EQ(window.getWindowPosition().x, 0.0f);
        EXPECT_EQ(window.getWindowPosition().y, 0.0f);
    };
    expectSize("opening");
    ofSetWindowPosition(300, 200);
    ofSetWindowTitle("ignored");
    ofHideCursor();
    ofShowCursor();
    expectSize("position, title and cursor");
    ofSetWindowShape(640, 480);
    expectSize("a new shape");
    ofSetFullscreen(true);
    EXPECT_EQ(ofGetWindowMode(), OF_FULL_SCREEN);
    expectSize("full screen");
    ofToggleFullscreen();
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOWED);
    expectSize("windowed again");
}

TEST(HeadlessWindow, RefusesSizesWithoutPixelsOrBeyondTheDisplay) {
    ofAppEGLWindow window;
    std::string error;
    EXPECT_EQ(window.open(0, 0, error), ofEGLOpenResult::BadSize);
    EXPECT_NE(error.find("0x0"), std::string::npos) << error;
    EXPECT_EQ(window.open(1 << 20, 16, error), ofEGLOpenResult::BadSize);
    EXPECT_NE(error.find("larger than this EGL display allows"), std::string::npos) << error;
}

// ---- Virtual time ---------------------------------------------------------------------------

// What the sketch saw, per call.
struct Seen {
    float setupSeconds = -1.0f;
    std::vector<float> updateSeconds;
    std::vector<int32_t> updateMillis;
    std::vector<int64_t> updateMicros;
    std::vector<float> drawSeconds;
};

class TimeApp : public ofBaseApp {
public:
    Seen seen;
    void setup() override {
        seen.setupSeconds = ofGetElapsedTimef();
        ofSetFrameRate(30);  // pacing has nothing to wait for here
    }
    void update() override {
        seen.updateSeconds.push_back(ofGetElapsedTimef());
        seen.updateMillis.push_back(ofGetElapsedTimeMillis());
        seen.updateMicros.push_back(ofGetElapsedTimeMicros());
    }
    void draw() override { seen.drawSeconds.push_back(ofGetElapsedTimef()); }
};

class VirtualTime : public ::testing::TestWithParam<double> {};

TEST_P(VirtualTime, EveryUpdateSeesExactlyItsFramesStart) {
    const double fps = GetParam();
    constexpr int kFrames = 120;
    ofAppEGLWindow& window = headless::open();
    fakeclock::enable();  // frozen: the wall clock does not move during the render
    window.setVirtualFrameRate(fps);
    window.initializeWindow();
    ofResetElapsedTimeCounter();
    TimeApp app;
    // As the window's loop runs: startApp's update comes before frame 1, an idle pass before
    // every later frame.
    ofAppEGLWindow::startApp(&app);
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame > 1) ofAppEGLWindow::idle();
        ofAppEGLWindow::display();
        // The statistics are exactly one frame period each time, the rate exactly the rate.
        ASSERT_EQ(window.getLastFrameTime(), 1.0 / fps) << frame;
        ASSERT_EQ(window.getFrameRate(), static_cast<float>(fps)) << frame;
        ASSERT_EQ(window.getFrameNum(), frame);
    }
    fakeclock::disable();

    EXPECT_EQ(app.seen.setupSeconds, 0.0f);
    ASSERT_EQ(app.seen.updateSeconds.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(app.seen.drawSeconds.size(), static_cast<size_t>(kFrames));
    for (int n = 1; n <= kFrames; ++n) {
        const double start = (n - 1) / fps;
        EXPECT_EQ(app.seen.updateSeconds[n - 1], static_cast<float>(start)) << "frame " << n;
        EXPECT_EQ(app.seen.drawSeconds[n - 1], static_cast<float>(start)) << "frame " << n;
        EXPECT_EQ(app.seen.updateMillis[n - 1], static_cast<int32_t>(std::floor(start * 1000.0)))
            << "frame " << n;
        // Whole microseconds of the frame's start, not the frozen wall clock.
        EXPECT_EQ(app.seen.updateMicros[n - 1],
                  static_cast<int64_t>(std::floor((n - 1) * 1e6 / fps)))
            << "frame " << n;
    }
    // Whole milliseconds come out whole: 3 frames at 60 are 50 ms, not 49.
    if (fps == 60.0) {
        EXPECT_EQ(app.seen.updateMillis[3], 50);
    }
    // The smoothed rate settles on the virtual one (the sketch's 30 only restarted it).
    EXPECT_NEAR(window.getFrameRate(), fps, fps * 1e-3);
    EXPECT_EQ(fakeclock::sleepCount(), 0) << "nothing sleeps in virtual time";
}

INSTANTIATE_TEST_SUITE_P(Rates, VirtualTime, ::testing::Values(60.0, 30.0, 24.0, 59.94, 1000.0));

}  // namespace
