// Starting and ending a sketch for real: each case runs the whole program in a child process
// (ofSetupOpenGL, ofRunApp, GLUT's main loop, exit through the exit handlers) and reads the
// order of what happened from the child's standard error.
#include <GL/freeglut.h>
#include <Poco/Delegate.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "GlWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"

namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::StartsWith;

void say(const char* line) {
    fprintf(stderr, "%s\n", line);
    fflush(stderr);
}

// A sketch that reports each callback, and ends the program from its third draw.
class ReportingApp : public ofBaseApp {
public:
    int setupMillis = 0;  // how long setup takes, so the first frame can be seen to include it
    ~ReportingApp() override { say("deleted"); }
    void setup() override {
        say("setup");
        if (setupMillis) usleep(setupMillis * 1000);
    }
    void update() override { say("update"); }
    void draw() override {
        say("draw");
        if (++draws == 3) ::exit(0);
    }
    void exit() override { say("exit"); }
    int draws = 0;
};

// Hub listeners that report each event.
struct Listener {
    void onSetup(const void*, ofEventArgs&) { say("event setup"); }
    void onUpdate(const void*, ofEventArgs&) { say("event update"); }
    void onDraw(const void*, ofEventArgs&) {
        say("event draw");
        if (endOnDraw && ++draws == 2) exit(0);
    }
    void onExit(const void*, ofEventArgs&) { say("event exit"); }
    void attach() {
        ofEvents.setup += Poco::delegate(this, &Listener::onSetup);
        ofEvents.update += Poco::delegate(this, &Listener::onUpdate);
        ofEvents.draw += Poco::delegate(this, &Listener::onDraw);
        ofEvents.exit += Poco::delegate(this, &Listener::onExit);
    }
    bool endOnDraw = false;
    int draws = 0;
};

void runSketch(ofBaseApp* app, Listener* listener) {
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    if (listener) listener->attach();
    ofRunApp(app);
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Lifecycle, StartsWithSetupAndUpdateThenTheirEventsThenTheFrameLoop) {
    EXPECT_EXIT(
        {
            static Listener listener;
            runSketch(new ReportingApp(), &listener);
        },
        ::testing::ExitedWithCode(0),
        AllOf(StartsWith("setup\nupdate\nevent setup\nevent update\n"),
              // then the loop: idle passes and frames, each sketch first, hub second
              HasSubstr("\nupdate\nevent update\n"), HasSubstr("\ndraw\nevent draw\n")));
}

TEST_F(Lifecycle, EndsWithExitThenTheExitEventThenTheDeletion) {
    EXPECT_EXIT(
        {
            static Listener listener;
            runSketch(new ReportingApp(), &listener);
        },
        ::testing::ExitedWithCode(0), EndsWith("\ndraw\nexit\nevent exit\ndeleted\n"));
}

TEST_F(Lifecycle, WithoutASketchEveryEventIsStillNotified) {
    EXPECT_EXIT(
        {
            static Listener listener;
            listener.endOnDraw = true;
            runSketch(nullptr, &listener);
        },
        ::testing::ExitedWithCode(0),
        AllOf(StartsWith("event setup\nevent update\n"), HasSubstr("\nevent draw\n"),
              EndsWith("\nevent draw\nevent exit\n")));
}

TEST_F(Lifecycle, TheFirstFrameIncludesTheTimeOfSetup) {
    // The clock restarts just before setup, so a 300 ms setup shows in the first frame.
    struct SlowApp : ReportingApp {
        void draw() override {
            if (ofGetFrameNum() == 1) {
                fprintf(stderr, "first frame %s\n", ofGetLastFrameTime() >= 0.3 ? "long" : "short");
                ::exit(0);
            }
        }
    };
    EXPECT_EXIT(
        {
            auto* app = new SlowApp();
            app->setupMillis = 300;
            runSketch(app, nullptr);
        },
        ::testing::ExitedWithCode(0), "first frame long");
}

TEST_F(Lifecycle, TheRunnerResetsThePointerPositionAndOwnsTheSketch) {
    struct PointerApp : ofBaseApp {
        ~PointerApp() override { say("deleted"); }
        void setup() override {
            fprintf(stderr, "mouse %d %d\n", mouseX, mouseY);
            ::exit(0);
        }
    };
    EXPECT_EXIT(
        {
            auto* app = new PointerApp();
            app->mouseX = 5;
            app->mouseY = 7;
            runSketch(app, nullptr);
        },
        ::testing::ExitedWithCode(0), Eq("mouse 0 0\ndeleted\n"));
}

TEST_F(Lifecycle, WindowQueriesBeforeAnyWindowAreSafe) {
    EXPECT_EQ(ofGetWidth(), 0);
    EXPECT_EQ(ofGetHeight(), 0);
    EXPECT_EQ(ofGetFrameNum(), 0);
    ofSetVerticalSync(true);  // no GL context: nothing happens
    ofSetFullscreen(true);
}

TEST_F(Lifecycle, ExitBeforeTheRunnerStartedNotifiesNothing) {
    EXPECT_EXIT(
        {
            static Listener listener;
            listener.attach();
            exit(0);
        },
        ::testing::ExitedWithCode(0), Eq(""));
}

TEST_F(Lifecycle, AWindowCreatedByTheRunnerGetsTheGraphicDefaults) {
    EXPECT_EXIT(
        {
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
            GLfloat colour[4];
            glGetFloatv(GL_CURRENT_COLOR, colour);
            fprintf(stderr, "size %dx%d colour %g %g %g %g background %g\n", ofGetWidth(),
                    ofGetHeight(), colour[0], colour[1], colour[2], colour[3],
                    ofBgColorPtr()[0] * 255.0f);
            exit(0);
        },
        ::testing::ExitedWithCode(0), "size 320x240 colour 1 1 1 1 background 200");
}

TEST_F(Lifecycle, GameModeWithAnImpossibleFormatLogsOneErrorAndEntersAnyway) {
    EXPECT_EXIT(
        {
            static ofAppGlutWindow window;
            // stdout is where the log goes; send it to stderr for the matcher.
            fflush(stdout);
            dup2(2, 1);
            ofSetupOpenGL(&window, 12345, 678, OF_GAME_SCREEN);
            fflush(stdout);
            fprintf(stderr, "mode %d active %d background %g %g\n", window.getWindowMode(),
                    glutGameModeGet(GLUT_GAME_MODE_ACTIVE), ofBgColorPtr()[0], ofBgColorPtr()[3]);
            window.setFullscreen(false);
            window.toggleFullscreen();
            fprintf(stderr, "after requests %d\n", window.getWindowMode());
            exit(0);
        },
        ::testing::ExitedWithCode(0),
        AllOf(HasSubstr("OF_ERROR: game mode error: selected format (12345x678:32@60) not "
                        "available \n\nmode 2 active "),
              // no graphic defaults: the background is still all zero
              EndsWith(" background 0 0\nafter requests 2\n")));
}

// ---- Before the window exists ---------------------------------------------------------------

// The log goes to standard output; the death-test matchers read standard error.
void logToStderr() {
    fflush(stdout);
    dup2(2, 1);
}

// It does not return: the program did not run, so it ends with status 1 after the sequence.
TEST_F(Lifecycle, RunAppWithoutAWindowSaysWhatToCallFirstAndStillReleasesTheSketch) {
    EXPECT_EXIT(
        {
            logToStderr();
            ofRunApp(new ReportingApp());
            fflush(stdout);
            say("returned");
            exit(0);
        },
        ::testing::ExitedWithCode(1),
        Eq("OF_ERROR: ofRunApp: no window to run the sketch in; call ofSetupOpenGL(&window, "
           "width, height, OF_WINDOWED) first\nexit\ndeleted\n"));
}

// Frame rate, title, shape and full screen set before ofSetupOpenGL are what the first frame
// has: the rate restarted from the target, the title on the X window, the size and the mode.
TEST_F(Lifecycle, SettingsMadeBeforeTheWindowAreInForceOnTheFirstFrame) {
    struct FirstFrameApp : ofBaseApp {
        void draw() override {
            fprintf(stderr, "rate %g title %s size %dx%d mode %d\n", ofGetFrameRate(),
                    glwindow::currentWindowTitle().c_str(), ofGetWidth(), ofGetHeight(),
                    ofGetWindowMode());
            ::exit(0);
        }
    };
    EXPECT_EXIT(
        {
            ofSetFrameRate(30);
            ofSetWindowTitle("before the window");
            ofSetWindowShape(400, 300);
            ofSetWindowPosition(10, 20);
            fprintf(stderr, "kept: rate %g mode %d\n", ofGetFrameRate(), ofGetWindowMode());
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
            ofRunApp(new FirstFrameApp());
        },
        ::testing::ExitedWithCode(0),
        Eq("kept: rate 30 mode 0\nrate 30 title before the window size 400x300 mode 0\n"));
}

TEST_F(Lifecycle, FullScreenChosenBeforeTheWindowIsTheModeItStartsIn) {
    EXPECT_EXIT(
        {
            ofSetFullscreen(true);
            fprintf(stderr, "kept: mode %d\n", ofGetWindowMode());
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
            fprintf(stderr, "created: mode %d\n", ofGetWindowMode());
            exit(0);
        },
        ::testing::ExitedWithCode(0), Eq("kept: mode 1\ncreated: mode 1\n"));
}

// freeglut's messages and the window's class name the program by its own name.
TEST_F(Lifecycle, GlutAndXKnowTheProgramByItsOwnName) {
    EXPECT_EXIT(
        {
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
            fprintf(stderr, "class %s\n", glwindow::currentWindowClass().c_str());
            glutGet(static_cast<GLenum>(0x7fff));  // an enum freeglut does not know: it warns
            exit(0);
        },
        ::testing::ExitedWithCode(0),
        AllOf(StartsWith("class test_ofAppRunner/test_ofAppRunner\n"),
              HasSubstr("freeglut (test_ofAppRunner): ")));
}

// ---- Window sizes at creation ---------------------------------------------------------------

struct SizeCase {
    const char* name;
    int width, height;            // asked
    int givenWidth, givenHeight;  // -1: the screen's
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class CreationSize : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Sizes the display cannot have are clamped to the screen (which is within X's and GL's limits)
// and to at least 2, with one warning naming both; the window then draws and swaps.
TEST_P(CreationSize, IsClampedToWhatTheDisplayAllowsWithOneWarning) {
    const SizeCase c = GetParam();
    EXPECT_EXIT(
        {
            logToStderr();
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, c.width, c.height, OF_WINDOWED);
            fflush(stdout);
            window.initializeWindow();
            const int w = c.givenWidth < 0 ? glutGet(GLUT_SCREEN_WIDTH) : c.givenWidth;
            const int h = c.givenHeight < 0 ? glutGet(GLUT_SCREEN_HEIGHT) : c.givenHeight;
            ofAppGlutWindow::display();
            for (int i = 0; i < 3; ++i) glutMainLoopEvent();
            ofAppGlutWindow::display();
            const bool bAsExpected = glutGet(GLUT_WINDOW_WIDTH) == w &&
                                     glutGet(GLUT_WINDOW_HEIGHT) == h && ofGetWidth() == w &&
                                     ofGetHeight() == h;
            fprintf(stderr, "expected %dx%d: window %dx%d cached %dx%d %s\n", w, h,
                    glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), ofGetWidth(),
                    ofGetHeight(), bAsExpected ? "as expected" : "WRONG");
            exit(0);
        },
        ::testing::ExitedWithCode(0),
        ContainsRegex("^OF_WARNING: ofSetupOpenGL: a window of " + std::to_string(c.width) + "x" +
                      std::to_string(c.height) +
                      " is beyond what this display allows; it is [0-9]+x[0-9]+\nexpected "
                      "[0-9x]+: .* as expected\n$"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CreationSize,
                         ::testing::Values(SizeCase{"IntMax", INT_MAX, INT_MAX, -1, -1},
                                           // X keeps 16 bits: 100000 would wrap to 34464
                                           SizeCase{"HundredThousand", 100000, 100000, -1, -1},
                                           SizeCase{"WiderThanTheScreen", 5000, 200, -1, 200},
                                           // freeglut would make these 300x300
                                           SizeCase{"Zero", 0, 0, 2, 2},
                                           SizeCase{"Negative", -5, 300, 2, 300},
                                           SizeCase{"OnePixel", 1, 1, 2, 2}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Exceptions -----------------------------------------------------------------------------

// Only what GLUT calls is guarded: a harness calling a callback itself gets the exception.
TEST_F(Lifecycle, AHarnessCallingACallbackGetsTheExceptionAsThrown) {
    EXPECT_EXIT(
        {
            struct ThrowingApp : ofBaseApp {
                void draw() override { throw std::runtime_error("from draw"); }
                void keyPressed(int) override { throw std::logic_error("from keyPressed"); }
            };
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
            static ThrowingApp app;
            ofAppGlutWindow::startApp(&app);
            try {
                ofAppGlutWindow::display();
            } catch (const std::runtime_error& error) {
                fprintf(stderr, "caught %s\n", error.what());
            }
            try {
                ofAppGlutWindow::keyboard_cb('a', 0, 0);
            } catch (const std::logic_error& error) {
                fprintf(stderr, "caught %s\n", error.what());
            }
            ofAppGlutWindow::startApp(nullptr);
            exit(0);
        },
        ::testing::ExitedWithCode(0), Eq("caught from draw\ncaught from keyPressed\n"));
}

}  // namespace
