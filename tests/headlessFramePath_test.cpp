// The headless frame path allocates nothing, also while every frame goes to a video: the frame
// is read back into one of the queue's buffers, which were allocated with the first frames, and
// the worker writes it to ffmpeg's pipe. Counted by the replaced allocator, with no X server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "AllocCounter.h"
#include "Headless.h"
#include "ofAppEGLWindow.h"
#include "ofBaseApp.h"
#include "ofRenderOutput.h"

namespace {

void saveFrame(int frame) { ofRenderOutputFrame(frame); }

TEST(HeadlessFramePath, FramesPipedToAVideoAllocateNothing) {
    ofAppEGLWindow& window = headless::open();
    const std::string video =
        ::testing::TempDir() + "framePath-" + std::to_string(getpid()) + ".mp4";
    ofRenderOutputSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.video = video;
    std::string error;
    ASSERT_TRUE(ofRenderOutputBegin(settings, error)) << error;
    window.setFrameCallback(saveFrame);
    window.initializeWindow();
    ofBaseApp app;
    ofAppEGLWindow::startApp(&app);
    // Every buffer of the queue gets used (and allocated) within the first frames.
    for (int i = 0; i < 20; ++i) {
        ofAppEGLWindow::idle();
        ofAppEGLWindow::display();
    }
    allocs::Scope scope;
    for (int i = 0; i < 200; ++i) {
        ofAppEGLWindow::idle();
        ofAppEGLWindow::display();
    }
    const int64_t made = scope.made();
    ASSERT_TRUE(ofRenderOutputEnd(error)) << error;
    std::remove(video.c_str());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ofRenderOutputFramesWritten(), 220);
}

}  // namespace
