#include "ofAppRunner.h"

#include <cstdlib>

#include "ofEvents.h"
#include "ofMath.h"
#include "ofPlatformX11.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
ofAppBaseWindow* window = nullptr;  // set by ofSetupOpenGL; owned by main
ofBaseApp* OFSAptr = nullptr;       // the sketch, owned from ofRunApp on
}  // namespace

// ---- Running a sketch -----------------------------------------------------------------------

void ofSetupOpenGL(ofAppBaseWindow* newWindow, int width, int height, int screenMode) {
    window = newWindow;
    if (window) window->setupOpenGL(width, height, screenMode);
}

void ofRunApp(ofBaseApp* app) {
    OFSAptr = app;
    if (OFSAptr) {
        OFSAptr->mouseX = 0;
        OFSAptr->mouseY = 0;
    }
    atexit(ofExitCallback);
    // Without a window there is no loop to run: the sketch is released at exit as usual.
    if (!window) return;
    window->initializeWindow();
    ofSeedRandom();
    // Elapsed time counts from here, so the sketch's setup falls inside the first frame.
    ofResetElapsedTimeCounter();
    window->runAppViaInfiniteLoop(OFSAptr);
}

void ofExitCallback() {
    if (OFSAptr) OFSAptr->exit();
    ofEvents.exit.notify(nullptr, voidEventArgs);
    // Cleared before the delete, so a second exit path (exit() called from a destructor or a
    // second registration) cannot delete the sketch twice.
    ofBaseApp* app = OFSAptr;
    OFSAptr = nullptr;
    delete app;
}

// ---- Window queries -------------------------------------------------------------------------

// Truncated toward zero; saturated, since a resize callback may report any int and the float
// of a size near INT_MAX rounds past it.
int ofGetWidth() { return window ? ofTruncateToInt(window->getWindowSize().x) : 0; }

int ofGetHeight() { return window ? ofTruncateToInt(window->getWindowSize().y) : 0; }

void ofSetVerticalSync(bool sync) { ofPlatformSetSwapInterval(sync ? 1 : 0); }

// ---- Conveniences over the window -----------------------------------------------------------

int ofGetFrameNum() { return window ? window->getFrameNum() : 0; }

float ofGetFrameRate() { return window ? window->getFrameRate() : 0.0f; }

double ofGetLastFrameTime() { return window ? window->getLastFrameTime() : 0.0; }

void ofSetFrameRate(float targetRate) {
    if (window) window->setFrameRate(targetRate);
}

int ofGetWindowMode() { return window ? window->getWindowMode() : OF_WINDOWED; }

void ofSetFullscreen(bool fullscreen) {
    if (window) window->setFullscreen(fullscreen);
}

void ofToggleFullscreen() {
    if (window) window->toggleFullscreen();
}

void ofSetWindowShape(int width, int height) {
    if (window) window->setWindowShape(width, height);
}

void ofSetWindowPosition(int x, int y) {
    if (window) window->setWindowPosition(x, y);
}

void ofSetWindowTitle(const std::string& title) {
    if (window) window->setWindowTitle(title);
}

void ofHideCursor() {
    if (window) window->hideCursor();
}

void ofShowCursor() {
    if (window) window->showCursor();
}
