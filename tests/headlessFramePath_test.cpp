// The headless frame path allocates nothing, also while every frame goes to a video or a PNG:
// the frame is read back into one of the queue's buffers, all allocated when the output began,
// and a worker writes it to ffmpeg's pipe or encodes it. Counted by the replaced
// allocator, with no X server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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
    // The driver's first frames compile its pipelines.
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

// With a PNG every frame the workers' encoder allocates its working state per file; the drawing
// thread, which reads each frame back into the queue's buffers, still allocates nothing.
TEST(HeadlessFramePath, TheDrawingThreadAllocatesNothingWhileEveryFrameIsSavedAsAPng) {
    ofAppEGLWindow& window = headless::open();
    const std::string folder = ::testing::TempDir() + "framePath-" + std::to_string(getpid());
    ofRenderOutputSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.folder = folder;
    std::string error;
    ASSERT_TRUE(ofRenderOutputBegin(settings, error)) << error;
    window.setFrameCallback(saveFrame);
    window.initializeWindow();
    ofBaseApp app;
    ofAppEGLWindow::startApp(&app);
    for (int i = 0; i < 20; ++i) {
        ofAppEGLWindow::idle();
        ofAppEGLWindow::display();
    }
    const int64_t before = allocs::countOnThisThread();
    for (int i = 0; i < 100; ++i) {
        ofAppEGLWindow::idle();
        ofAppEGLWindow::display();
    }
    const int64_t made = allocs::countOnThisThread() - before;
    ASSERT_TRUE(ofRenderOutputEnd(error)) << error;
    std::filesystem::remove_all(folder);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ofRenderOutputFramesWritten(), 120);
}

}  // namespace
