// The headless frame path allocates nothing, also while every frame goes to a video or a PNG:
// the frame is read back into one of the queue's buffers, all allocated when the output began,
// and a worker writes it to ffmpeg's pipe or encodes it. Counted by the replaced
// allocator, with no X server.
#include <gtest/gtest.h>

#include <string>

#include "AllocCounter.h"
#include "Headless.h"
#include "TempFolder.h"
#include "ofAppEGLWindow.h"
#include "ofBaseApp.h"
#include "ofRenderOutput.h"

namespace {

void saveFrame(int frame) { ofRenderOutputFrame(frame); }

// Draws count frames of the headless window's loop.
void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        ofAppEGLWindow::idle();
        ofAppEGLWindow::display();
    }
}

// Starts the headless window's frame loop on app, every frame going to the output that settings
// asks for, then draws the driver's first frames (they compile its pipelines).
void startRendering(ofRenderOutputSettings settings, ofBaseApp& app) {
    ofAppEGLWindow& window = headless::open();
    settings.width = 1024;
    settings.height = 768;
    std::string error;
    ASSERT_TRUE(ofRenderOutputBegin(settings, error)) << error;
    window.setFrameCallback(saveFrame);
    window.initializeWindow();
    ofAppEGLWindow::startApp(&app);
    runFrames(20);
}

TEST(HeadlessFramePath, FramesPipedToAVideoAllocateNothing) {
    TempFolder folder{"headlessFramePath"};
    ASSERT_TRUE(folder.made());
    ofRenderOutputSettings settings;
    settings.video = folder.file("frames.mp4");
    ofBaseApp app;
    ASSERT_NO_FATAL_FAILURE(startRendering(settings, app));
    allocs::Scope scope;
    runFrames(200);
    const int64_t made = scope.made();
    std::string error;
    ASSERT_TRUE(ofRenderOutputEnd(error)) << error;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ofRenderOutputFramesWritten(), 220);
}

// With a PNG every frame the workers' encoder allocates its working state per file; the drawing
// thread, which reads each frame back into the queue's buffers, still allocates nothing.
TEST(HeadlessFramePath, TheDrawingThreadAllocatesNothingWhileEveryFrameIsSavedAsAPng) {
    TempFolder folder{"headlessFramePath"};
    ASSERT_TRUE(folder.made());
    ofRenderOutputSettings settings;
    settings.folder = folder.file("frames");
    ofBaseApp app;
    ASSERT_NO_FATAL_FAILURE(startRendering(settings, app));
    const int64_t before = allocs::countOnThisThread();
    runFrames(100);
    const int64_t made = allocs::countOnThisThread() - before;
    std::string error;
    ASSERT_TRUE(ofRenderOutputEnd(error)) << error;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ofRenderOutputFramesWritten(), 120);
}

}  // namespace
