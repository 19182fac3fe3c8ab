// ofAppGlutWindow: the GLUT window, running the shared frame loop (ofFrameLoop).
//
// One GLUT window per process: all window state lives in the unit's file-level variables, shared
// by every instance, and constructing a window resets it (and the frame loop). The GLUT
// callbacks are public static members, so a harness can drive the window exactly as GLUT does.
//
// Each idle pass optionally sleeps to the target frame rate (usleep), then updates the sketch
// and posts a redisplay. Each frame applies a pending window-mode change, then runs the frame
// loop's display pass (viewport, clearing, pixel projection, draw, frame statistics) with
// glutSwapBuffers as its swap. Input callbacks store the window's size, then hand over to the
// frame loop's delivery; Escape then ends the program.
//
// Each input callback maps GLUT's codes into the frame loop's input record (special keys become
// OF_SPECIAL_KEY_BASE | GLUT's code, the pointer position of key callbacks is dropped). GLUT
// calls each one guarded: an exception escaping the sketch or a listener ends the program
// cleanly, with one OF_FATAL_ERROR line naming the callback, instead of unwinding through GLUT.
// A harness calling a callback gets the exception. A lost connection to the X server ends the
// program through the exit path (status 1).
//
// Window sizes stay within what the display allows: the screen, X's limit of 32767 and GL's
// GL_MAX_VIEWPORT_DIMS, and at least 2 pixels a side. A size asked at creation or through
// setWindowShape is clamped to that; a size the window system delivers larger than that is
// clamped and the window system told so, a negative one becomes 0; each clamp logs one
// OF_WARNING naming the size asked and the size given.
//
// setupOpenGL tunes glibc's allocator for GL work before the context exists, as the headless
// window does (ofKeepAllocator and OF_KEEP_ALLOCATOR in ofAppLoopWindow.h leave it alone).
//
// A window-mode change is carried out one at a time and counts as done once the window's
// geometry shows it (or after a second without it, for a window manager that refuses), so
// requests on consecutive frames always leave the window in the mode last asked for.
#pragma once

#include <string>

#include "ofAppLoopWindow.h"

class ofAppGlutWindow : public ofAppLoopWindow {
public:
    ofAppGlutWindow();
    ~ofAppGlutWindow() override;

    // ---- Set-up and frame loop ----
    // Without a display to open (DISPLAY unset, or naming no server that answers) one line on
    // standard error first says so and how to go on ("ofAppGlutWindow: no display (DISPLAY is not
    // set): set DISPLAY to a running X server, or render without one with OF_HEADLESS=1 (or
    // scripts/render)"); then freeglut reports "failed to open display" and ends the process with
    // status 1. The window never turns headless by itself.
    void setupOpenGL(int width, int height, int screenMode) override;
    void initializeWindow() override;
    // startApp(app), then GLUT's main loop, which does not return.
    void runAppViaInfiniteLoop(ofBaseApp* app) override;
    // Attaches app to the callbacks (null: none), runs its setup and first update, then notifies
    // the setup and update events. A harness that drives display() and idle_cb() itself, or pumps
    // glutMainLoopEvent(), starts the sketch with this instead of runAppViaInfiniteLoop.
    static void startApp(ofBaseApp* app);

    // Frame statistics, the frame rate and the size: the frame loop's (ofAppLoopWindow.h).
    ofPoint getWindowPosition() override;
    ofPoint getScreenSize() override;
    // Through whichever GLX swap-control extension the display offers; nothing without one.
    void setVerticalSync(bool sync) override;

    // ---- Window operations ----
    // The mode last asked for; the change itself is carried out at the next frames (above).
    int getWindowMode() override;
    // Ignored in game mode.
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    // Clamped to what the display allows (above); also the size leaving full screen restores.
    void setWindowShape(int width, int height) override;
    void setWindowPosition(int x, int y) override;
    // The arrow, or no cursor over the window.
    void showCursor() override;
    void hideCursor() override;
    void setWindowTitle(std::string title) override;

    // Logs the shut-down notice at OF_VERBOSE and ends the program with ofExit(0).
    static void exitApp();

    // ---- GLUT callbacks ----
    static void display();
    static void idle_cb();
    static void resize_cb(int width, int height);
    static void keyboard_cb(unsigned char key, int x, int y);
    static void keyboard_up_cb(unsigned char key, int x, int y);
    static void special_key_cb(int key, int x, int y);
    static void special_key_up_cb(int key, int x, int y);
    static void passive_motion_cb(int x, int y);
    static void motion_cb(int x, int y);
    static void mouse_cb(int button, int state, int x, int y);

    // A GLUT display string; when not empty, setupOpenGL uses it instead of the default mode
    // (double-buffered RGBA with alpha and depth).
    std::string displayString;
};
