// A frame after which GL reports that it ran out of memory (as it does when the window system
// has made the window larger than GL can allocate): the frame loop does not swap, logs one fatal
// line and ends through the exit sequence with status 1, skipping the process's exit handlers,
// which would draw into the window once more. GL cannot be made to run out of memory on demand,
// so glGetError is wrapped at link time to report it once asked to; everything else is real.
#include <GL/gl.h>
#include <Poco/Delegate.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"

namespace {

bool bReportOutOfMemory = false;  // the next glGetError answers GL_OUT_OF_MEMORY

void say(const char* line) {
    fprintf(stderr, "%s\n", line);
    fflush(stderr);
}

}  // namespace

extern "C" {
GLenum __real_glGetError();
GLenum __wrap_glGetError() {
    if (bReportOutOfMemory) {
        bReportOutOfMemory = false;
        return GL_OUT_OF_MEMORY;
    }
    return __real_glGetError();
}
void __real_glutSwapBuffers();
void __wrap_glutSwapBuffers() {
    say("swap");
    __real_glutSwapBuffers();
}
}

namespace {

// Its second frame is the one after which GL reports running out of memory.
struct ReportingApp : ofBaseApp {
    int draws = 0;
    void draw() override {
        say("draw");
        if (++draws == 2) bReportOutOfMemory = true;
    }
    void exit() override { say("exit"); }
    ~ReportingApp() override { say("deleted"); }
};

struct ExitListener {
    void onExit(const void*, ofEventArgs&) { say("event exit"); }
};

TEST(GlOutOfMemory, EndsBeforeTheSwapThroughTheExitSequenceWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fflush(stdout);
            dup2(2, 1);  // the log, for the matcher
            static ExitListener listener;
            ofEvents.exit += Poco::delegate(&listener, &ExitListener::onExit);
            atexit([] { say("exit handlers ran"); });
            static ofAppGlutWindow window;
            ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
            ofRunApp(new ReportingApp());
        },
        ::testing::ExitedWithCode(1),
        ::testing::Eq("draw\nswap\ndraw\nOF_FATAL_ERROR: GL is out of memory drawing the 320x240 "
                      "window; the sketch ends\nexit\nevent exit\ndeleted\n"));
}

}  // namespace
