// ofAppEGLWindow: a window without a display, for rendering frames off screen.
//
// It draws into an EGL pbuffer of the requested size with an OpenGL compatibility-profile
// context, so every drawing function works as it does on screen. No X server and no GLUT are
// involved. The display comes from Mesa's surfaceless platform, or else from the first EGL
// device that can serve one (a GPU); both go through the same path.
//
//     int main() {
//         ofAppEGLWindow window;
//         window.setFrameLimit(120);                 // then the normal exit path
//         ofSetupOpenGL(&window, 1024, 768, OF_WINDOWED);
//         ofRunApp(new mySketch());
//     }
//
// It runs the shared frame loop (ofFrameLoop) as the GLUT window does: setup and the first
// update, windowResized once with the size, then frame after frame an idle pass and a display
// pass with the same clearing rules, viewport, projection and statistics. The swap stands for
// presenting: it hands the finished frame to the frame callback (if any) and then advances the
// clock.
//
// Time is virtual: from the sketch's setup on, the elapsed-time counter reads frames / rate
// (ofSetVirtualFrameRate), so setup and the first update see 0, the update and draw of frame n
// (counting from 1) see (n - 1) / rate, and nothing ever sleeps. Frame-rate limiting
// (setFrameRate) is accepted but has nothing to pace.
//
// Input: an input callback (the runner plays the OF_INPUT script through it) is called frame by
// frame between the idle pass and the frame, and delivers into the frame loop as the GLUT
// window's callbacks do, so a sketch cannot tell it from real input. A scripted resize changes the
// size the sketch and the queries see while the drawing surface and the saved frames keep theirs;
// Escape ends the render as it ends a sketch on screen (unless ofSetEscapeQuitsApp(false)), with
// the frames so far kept.
//
// Opening it tunes glibc's allocator for GL work, as the GLUT window does (ofKeepAllocator and
// OF_KEEP_ALLOCATOR in ofAppLoopWindow.h leave it alone): a render's frames then reuse the
// memory Mesa freed the frame before instead of faulting in new pages.
//
// One headless window per process: its state lives in file-level variables.
#pragma once

#include <string>

#include "ofAppLoopWindow.h"

// The outcome of opening the off-screen surface.
enum class ofEGLOpenResult {
    Opened,
    BadSize,    // not positive, or larger than the display's largest pbuffer
    NoDisplay,  // no EGL display, config, surface or context could be had
};

class ofAppEGLWindow : public ofAppLoopWindow {
public:
    // Called with each finished frame's number (1, 2, ...) while its pixels are still in the
    // buffer and the clock still reads the frame's time; for saving it.
    using FrameCallback = void (*)(int frame);
    // Called once when the render ends (frame limit or interrupt), before the exit path; false
    // (an output that failed) makes the exit status 1.
    using EndCallback = bool (*)();
    // Called before each frame is drawn, after its idle pass, with the number of the frame about
    // to be drawn (1, 2, ...): where a window system would deliver input, so an input source
    // (an input script) delivers it here.
    using InputCallback = void (*)(int frame);

    ofAppEGLWindow();
    ~ofAppEGLWindow() override;

    // ---- Render settings (before ofRunApp) ----

    // Frames to render before ending through the normal exit path with status 0; 0 (the
    // default) renders until the sketch ends the program.
    void setFrameLimit(int frames);
    // The virtual frame rate, frames per second; 60 by default. Must be positive and finite.
    void setVirtualFrameRate(double framesPerSecond);
    double getVirtualFrameRate();
    void setFrameCallback(FrameCallback callback);
    void setEndCallback(EndCallback callback);
    void setInputCallback(InputCallback callback);

    // Opens the EGL display and a width x height pbuffer with a current context, and applies
    // the graphic defaults. On failure returns why, with a line for the user in error.
    ofEGLOpenResult open(int width, int height, std::string& error);

    // ---- Set-up and frame loop ----

    // open(); on failure writes the error line to standard error and ends the process, with
    // status 2 for a bad size and 1 when there is no EGL display.
    void setupOpenGL(int width, int height, int screenMode) override;
    void initializeWindow() override;
    // startApp(app), then idle() and display() in turn (no idle pass before the first frame,
    // whose update is startApp's); ends the process after the frame limit, or after the frame
    // during which SIGINT, SIGTERM or SIGHUP arrived (status 128 + signal; a second ends it at
    // once), through ofExit once the end callback has completed the output. An exception out of
    // the sketch ends it as on the GLUT window (ofExitPath.h): status 1, the frames so far kept.
    void runAppViaInfiniteLoop(ofBaseApp* app) override;

    // The loop's steps, public so that a harness can drive the window frame by frame as the
    // loop does. startApp: the sketch's setup and first update with their events, then
    // windowResized with the pbuffer's size, as a window system reports a new window's size
    // before its first frame.
    static void startApp(ofBaseApp* app);
    // The idle pass: update and its event; never waits.
    static void idle();
    // One frame: first the input callback (if any), then the frame loop's display pass, whose
    // swap hands the frame to the frame callback and advances virtual time by one frame.
    static void display();

    // Frame statistics, the frame rate and the size (the pbuffer's, or the latest scripted
    // resize): the frame loop's (ofAppLoopWindow.h). In virtual time the frame rate is exactly
    // the virtual rate and the last frame's time exactly 1 / rate.
    // The pbuffer's size, fixed when it opens (0 x 0 before): what every frame is drawn into and
    // handed to the frame callback at, whatever size scripted resizes have the sketch see.
    ofPoint getSurfaceSize();
    // Always (0, 0).
    ofPoint getWindowPosition() override;
    // The screen is the window: the same as getWindowSize().
    ofPoint getScreenSize() override;

    // ---- Window operations ----
    // Full screen and game mode are recorded as the mode; the size stays the pbuffer's.
    int getWindowMode() override;
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    // A pbuffer has a fixed size, no position, no cursor and no title: these do nothing.
    void setWindowShape(int width, int height) override;
    void setWindowPosition(int x, int y) override;
    void showCursor() override;
    void hideCursor() override;
    void setWindowTitle(std::string title) override;
};
