// The frame loop as both windows run it: the order of the sketch's calls and the hub's events,
// the clearing rules, and saving the frame being drawn. Every case runs on the GLUT window (under
// the test display) and on the headless window (with DISPLAY removed first), each in a process
// of its own, and expects the same, apart from what the table says differs.
#include <GL/gl.h>
#include <Poco/Delegate.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "GlWindow.h"
#include "Headless.h"
#include "LogText.h"
#include "SwapProbe.h"
#include "ofAppEGLWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofFrameLoop.h"
#include "ofGraphics.h"
#include "ofPngFile.h"
#include "ofSaveScreen.h"
#include "ofTexture.h"
#include "ofUtils.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

std::vector<std::string> heard;

// Draws a black square at (100, 100) after running the test's probe; logs every call.
class ProbeApp : public ofBaseApp {
public:
    void (*beforeDrawing)() = nullptr;
    void setup() override { heard.push_back("setup"); }
    void update() override { heard.push_back("update"); }
    void draw() override {
        heard.push_back("draw");
        if (beforeDrawing) beforeDrawing();
        ofSetColor(0, 0, 0);
        glRectf(100, 100, 120, 120);
    }
    void windowResized(int w, int h) override {
        heard.push_back("windowResized " + std::to_string(w) + "x" + std::to_string(h));
    }
};

struct Hub {
    Hub() {
        ofEvents.setup += Poco::delegate(this, &Hub::onSetup);
        ofEvents.update += Poco::delegate(this, &Hub::onUpdate);
        ofEvents.draw += Poco::delegate(this, &Hub::onDraw);
        ofEvents.windowResized += Poco::delegate(this, &Hub::onResized);
    }
    ~Hub() {
        ofEvents.setup -= Poco::delegate(this, &Hub::onSetup);
        ofEvents.update -= Poco::delegate(this, &Hub::onUpdate);
        ofEvents.draw -= Poco::delegate(this, &Hub::onDraw);
        ofEvents.windowResized -= Poco::delegate(this, &Hub::onResized);
    }
    void onSetup(const void*, ofEventArgs&) { heard.push_back("hub setup"); }
    void onUpdate(const void*, ofEventArgs&) { heard.push_back("hub update"); }
    void onDraw(const void*, ofEventArgs&) { heard.push_back("hub draw"); }
    void onResized(const void*, ofResizeEventArgs& a) {
        heard.push_back("hub windowResized " + std::to_string(a.width) + "x" +
                        std::to_string(a.height));
    }
};

enum class Kind { Glut, Headless };
std::ostream& operator<<(std::ostream& out, Kind kind) {
    return out << (kind == Kind::Glut ? "Glut" : "Headless");
}

// What the headless window's latest frame showed, read back at its swap.
glwindow::Image headlessShown;
void captureHeadless(int) { headlessShown = headless::readWindow(); }

// One window of either kind, at the start of a sketch, driven frame by frame.
class WindowFixture : public ::testing::Test {
protected:
    virtual Kind kind() const = 0;

    void SetUp() override {
        heard.clear();
        if (kind() == Kind::Glut) {
            ofAppGlutWindow& window = glwindow::open();
            if (window.getFrameNum() != 0) GTEST_SKIP() << "needs a fresh process (run via ctest)";
            window.initializeWindow();
            ofResetElapsedTimeCounter();
            swapprobe::capture(true);
        } else {
            ofAppEGLWindow& window = headless::open();
            if (window.getFrameNum() != 0) GTEST_SKIP() << "needs a fresh process (run via ctest)";
            window.setFrameCallback(captureHeadless);
            window.initializeWindow();
            ofResetElapsedTimeCounter();
        }
    }
    void TearDown() override {
        swapprobe::capture(false);
        ofSetBackgroundAuto(true);
    }

    void start() {
        if (kind() == Kind::Glut) {
            ofAppGlutWindow::startApp(&app);
        } else {
            ofAppEGLWindow::startApp(&app);
        }
        ofBackground(255, 255, 255);
    }
    void idle() {
        if (kind() == Kind::Glut) {
            ofAppGlutWindow::idle_cb();
        } else {
            ofAppEGLWindow::idle();
        }
    }
    void display() {
        if (kind() == Kind::Glut) {
            ofAppGlutWindow::display();
        } else {
            ofAppEGLWindow::display();
        }
    }
    uint32_t shown(int x, int y) const {
        return kind() == Kind::Glut ? swapprobe::lastShown().at(x, y) : headlessShown.at(x, y);
    }

    static void paintRed() {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Hub hub;
    ProbeApp app;
};

class BothWindows : public WindowFixture, public ::testing::WithParamInterface<Kind> {
protected:
    Kind kind() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Windows, BothWindows, ::testing::Values(Kind::Glut, Kind::Headless),
                         ::testing::PrintToStringParamName());

// ---- What draw leaves open ------------------------------------------------------------------

TEST_P(BothWindows, ATextureBatchLeftOpenByDrawIsEndedWithOneWarning) {
    start();
    app.beforeDrawing = [] { ofBeginTextureBatch(); };
    ::testing::internal::CaptureStdout();
    display();
    const std::string log = ::testing::internal::GetCapturedStdout();
    app.beforeDrawing = nullptr;
    EXPECT_FALSE(ofInTextureBatch());
    EXPECT_EQ(countWarnings(log), 1) << log;
    ::testing::internal::CaptureStdout();
    display();
    EXPECT_EQ(countWarnings(::testing::internal::GetCapturedStdout()), 0);
}

// ---- Order ----------------------------------------------------------------------------------

TEST_P(BothWindows, StartIdleAndFrameCallTheSketchBeforeTheHub) {
    start();
    std::vector<std::string> expected = {"setup", "update", "hub setup", "hub update"};
    // The headless window reports its size before the first frame, as a window system reports a
    // new window's; GLUT does that from its event loop, which this harness does not run.
    if (kind() == Kind::Headless) {
        expected.insert(expected.end(), {"windowResized 1024x768", "hub windowResized 1024x768"});
    }
    EXPECT_EQ(heard, expected);

    heard.clear();
    display();
    idle();
    display();
    EXPECT_EQ(heard, (std::vector<std::string>{"draw", "hub draw", "update", "hub update", "draw",
                                               "hub draw"}));
    EXPECT_EQ(ofGetFrameNum(), 2);
}

// What the runner and a panel hand down: a hook right after setup, and an overlay that hears
// input before the sketch (taking presses only) and draws after the draw event.
void hookAfterSetup() { heard.push_back("after setup"); }
bool overlayInput(const ofInput& input) {
    heard.push_back("overlay input " + std::to_string(static_cast<int>(input.kind)));
    return input.kind == ofInputKind::mousePressed;
}
void overlayDraw() { heard.push_back("overlay draw"); }

TEST_P(BothWindows, TheHookRunsAfterSetupAndTheOverlayHearsInputFirstAndDrawsLast) {
    ofFrameLoop::setAfterSetup(hookAfterSetup);
    ofFrameLoop::Overlay overlay;
    overlay.takesInput = overlayInput;
    overlay.drawOver = overlayDraw;
    ofFrameLoop::setOverlay(overlay);
    start();
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 3),
              (std::vector<std::string>{"setup", "after setup", "update"}));
    display();
    heard.clear();
    ofInput press;
    press.kind = ofInputKind::mousePressed;
    ofFrameLoop::deliver(press);  // taken: the sketch and the hub never hear it
    ofInput resize;
    resize.kind = ofInputKind::windowResized;
    resize.x = 64;
    resize.y = 48;
    ofFrameLoop::deliver(resize);  // never offered
    ofInput key;
    key.kind = ofInputKind::keyReleased;
    key.key = 'a';
    ofFrameLoop::deliver(key);  // offered, not taken
    display();
    EXPECT_EQ(heard, (std::vector<std::string>{"overlay input 1", "windowResized 64x48",
                                               "hub windowResized 64x48", "overlay input 5",
                                               "draw", "hub draw", "overlay draw"}));
    ofFrameLoop::setOverlay(ofFrameLoop::Overlay());
    ofFrameLoop::setAfterSetup(nullptr);
    heard.clear();
    display();
    EXPECT_EQ(heard, (std::vector<std::string>{"draw", "hub draw"}));
}

// ---- Clearing -------------------------------------------------------------------------------

uint32_t seenByDraw;
void lookUnderTheSquare() { seenByDraw = headless::read(10, 10, 1, 1).at(0, 0); }

struct ClearCase {
    const char* name;
    bool automatic;
    // Per frame 0..4, after painting the buffer red: what draw finds under the square, whether
    // the frame shows the drawing, and what it shows beside it.
    uint32_t drawFinds[5];
    bool showsDrawing[5];
    uint32_t besideDrawing[5];
};

std::ostream& operator<<(std::ostream& out, const ClearCase& c) { return out << c.name; }

const ClearCase clearCases[] = {
    // Automatic clearing: one clear per frame, before drawing, never after.
    {"Automatic",
     true,
     {kWhite, kWhite, kWhite, kWhite, kWhite},
     {true, true, true, true, true},
     {kWhite, kWhite, kWhite, kWhite, kWhite}},
    // Without it: the first three frames start cleared, and the three frames after the window's
    // initialisation (which counts as a resize) are cleared again after drawing; later frames
    // keep what was there (the red).
    {"Manual",
     false,
     {kWhite, kWhite, kWhite, kRed, kRed},
     {false, false, false, true, true},
     {kWhite, kWhite, kWhite, kRed, kRed}},
};

class Clearing : public WindowFixture,
                 public ::testing::WithParamInterface<std::tuple<Kind, ClearCase>> {
protected:
    Kind kind() const override { return std::get<0>(GetParam()); }
};

TEST_P(Clearing, FollowsTheSameRulesOnEveryWindow) {
    const ClearCase& c = std::get<1>(GetParam());
    start();
    ofSetBackgroundAuto(c.automatic);
    app.beforeDrawing = lookUnderTheSquare;
    for (int frame = 0; frame < 5; ++frame) {
        paintRed();
        display();
        EXPECT_EQ(seenByDraw, c.drawFinds[frame]) << "frame " << frame;
        EXPECT_EQ(shown(110, 110) == kBlack, c.showsDrawing[frame]) << "frame " << frame;
        EXPECT_EQ(shown(10, 10), c.besideDrawing[frame]) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Clearing,
                         ::testing::Combine(::testing::Values(Kind::Glut, Kind::Headless),
                                            ::testing::ValuesIn(clearCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, ClearCase>>& info) {
                             return ::testing::PrintToString(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

TEST_P(BothWindows, ViewportCoversTheWindow) {
    start();
    display();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    EXPECT_EQ(shown(110, 110), kBlack) << "the pixel projection puts (100, 100) from the top left";
}

// ---- Saving the frame being drawn ----------------------------------------------------------

std::string savedPath;
bool saved;
void drawCornersAndSave() {
    ofSetColor(255, 0, 0);
    glRectf(0, 0, 10, 10);  // top left
    ofSetColor(0, 0, 255);
    glRectf(1014, 758, 1024, 768);  // bottom right
    saved = ofSaveScreen(savedPath);
}

TEST_P(BothWindows, SaveScreenInDrawWritesTheFrameTopRowFirst) {
    savedPath = ::testing::TempDir() + "saveScreen-" + std::to_string(getpid()) + ".png";
    start();
    app.beforeDrawing = drawCornersAndSave;
    display();
    ASSERT_TRUE(saved);
    ofPixels png;
    std::string error;
    ASSERT_TRUE(ofLoadPng(savedPath, png, error)) << error;
    std::remove(savedPath.c_str());
    ASSERT_EQ(png.width, 1024);
    ASSERT_EQ(png.height, 768);
    ASSERT_EQ(png.channels, 3);
    auto at = [&](int x, int y) {
        const unsigned char* p = &png.data[(static_cast<size_t>(y) * 1024 + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(1019, 763), 0x0000FFu);
    EXPECT_EQ(at(512, 384), kWhite);
    // Saved during draw: the square the sketch draws afterwards is not in it.
    EXPECT_EQ(at(110, 110), kWhite);
}

}  // namespace
