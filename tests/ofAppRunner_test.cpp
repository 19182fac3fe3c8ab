// Starting and ending a sketch for real: each case runs the whole program in a child process
// (ofSetupOpenGL, ofRunApp, GLUT's main loop, exit through the exit handlers) and reads the
// order of what happened from the child's standard error.
#include <GL/freeglut.h>
#include <Poco/Delegate.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"

namespace {

using ::testing::AllOf;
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

}  // namespace
