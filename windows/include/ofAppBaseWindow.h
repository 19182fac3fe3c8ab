// ofAppBaseWindow: the abstract window interface that the runner drives.
//
// Every operation has a harmless default (nothing, or zero), so a window implements only what
// it supports. The windows this runtime ships (ofAppGlutWindow on screen, ofAppEGLWindow without a
// display) derive from ofAppLoopWindow, which answers the frame loop's part once for both.
#pragma once

#include <string>

#include "ofTypes.h"

class ofBaseApp;

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() {}

    // Creates the window (or enters game mode) with its GL context; screenMode is OF_WINDOWED,
    // OF_FULL_SCREEN or OF_GAME_SCREEN.
    virtual void setupOpenGL(int width, int height, int screenMode) {
        (void)width, (void)height, (void)screenMode;
    }
    // Registers the window-system callbacks.
    virtual void initializeWindow() {}
    // Runs the sketch: its setup and first update, then the frame loop, which does not return.
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) { (void)app; }

    virtual void hideCursor() {}
    virtual void showCursor() {}
    virtual void setWindowPosition(int x, int y) { (void)x, (void)y; }
    // Also the size that leaving full screen restores.
    virtual void setWindowShape(int width, int height) { (void)width, (void)height; }

    // Frames completed so far.
    virtual int getFrameNum() { return 0; }
    // Smoothed frames per second.
    virtual float getFrameRate() { return 0.0f; }
    // Duration of the latest frame in seconds.
    virtual double getLastFrameTime() { return 0.0; }

    // (x, y, 0) in pixels.
    virtual ofPoint getWindowPosition() { return ofPoint(); }
    virtual ofPoint getWindowSize() { return ofPoint(); }
    virtual ofPoint getScreenSize() { return ofPoint(); }

    // Limits the frame rate to targetRate frames per second; 0 turns the limit off.
    virtual void setFrameRate(float targetRate) { (void)targetRate; }
    // NOLINTNEXTLINE(performance-unnecessary-value-param): by value, so a window may keep it
    virtual void setWindowTitle(std::string title) { (void)title; }

    virtual int getWindowMode() { return 0; }
    // Requests full screen or windowed; the next frame applies it.
    virtual void setFullscreen(bool fullscreen) { (void)fullscreen; }
    virtual void toggleFullscreen() {}

    // Vertical sync: swaps wait for the display's vertical blank (true) or not, where the
    // window system can switch it.
    virtual void setVerticalSync(bool sync) { (void)sync; }

    // Whether the frame loop sets up the pixel projection before each draw (on by default).
    virtual void enableSetupScreen() {}
    virtual void disableSetupScreen() {}
};
