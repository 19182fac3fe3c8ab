#include "ofAppRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "ofConstants.h"
#include "ofExitPath.h"
#include "ofMath.h"
#include "ofRunOptions.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
ofAppBaseWindow* window = nullptr;  // set by ofSetupOpenGL; owned by main

// Settings made before ofSetupOpenGL, applied to the window as soon as it exists.
struct PendingSettings {
    bool bFrameRate = false;
    float frameRate = 0.0f;
    bool bTitle = false;
    std::string title;
    bool bShape = false;
    int width = 0, height = 0;
    bool bPosition = false;
    int x = 0, y = 0;
    bool bFullscreen = false;
    bool fullscreen = false;
};
PendingSettings pending;

// A setting goes to the window when there is one; before, it is kept for the window.
template <typename Forward, typename Keep>
void toWindowOrPending(Forward forward, Keep keep) {
    if (window) {
        forward(*window);
    } else {
        keep(pending);
    }
}

// Non-finite rates mean no limit, as 0 does, so no query ever returns NaN or an infinity.
float finiteRate(float rate) { return std::isfinite(rate) ? rate : 0.0f; }

}  // namespace

// ---- Running a sketch -----------------------------------------------------------------------

void ofSetupOpenGL(ofAppBaseWindow* newWindow, int width, int height, int screenMode) {
    // A shape or mode chosen before is what the window is created with, so it never shows
    // another first; game mode is chosen here and nowhere else.
    if (pending.bShape) {
        width = pending.width;
        height = pending.height;
    }
    if (pending.bFullscreen && screenMode != OF_GAME_SCREEN)
        screenMode = pending.fullscreen ? OF_FULL_SCREEN : OF_WINDOWED;
    // The environment may ask for another window or size (OF_HEADLESS, OF_SIZE ...), over what
    // the sketch's code chose.
    window = ofApplyRunOptions(newWindow, width, height);
    if (!window) return;
    window->setupOpenGL(width, height, screenMode);
    if (pending.bTitle) window->setWindowTitle(pending.title);
    if (pending.bPosition) window->setWindowPosition(pending.x, pending.y);
    if (pending.bFrameRate) window->setFrameRate(pending.frameRate);
    pending = PendingSettings();
    ofStartRunOutput(window);
}

namespace {

// What every form of ofRunApp does once the exit path holds the sketch.
void runAdopted(ofBaseApp* app) {
    if (app) {
        app->mouseX = 0;
        app->mouseY = 0;
    }
    atexit(ofExitCallback);
    // Without a window there is no loop to run: the sketch is ended as on any other way out, and
    // the status says the program did not run.
    if (!window) {
        ofLog(OF_ERROR,
              "ofRunApp: no window to run the sketch in; call ofSetupOpenGL(&window, width, "
              "height, OF_WINDOWED) first");
        fflush(stdout);  // before anything the exit sequence writes elsewhere
        ofExit(1);
    }
    ofInstallExitSignalHandlers();
    window->initializeWindow();
    ofSeedRandom();
    ofApplyRunSeed();  // OF_SEED, for runs that must repeat
    // Elapsed time counts from here, so the sketch's setup falls inside the first frame.
    ofResetElapsedTimeCounter();
    window->runAppViaInfiniteLoop(app);
}

}  // namespace

void ofRunApp(ofBaseApp* app) {
    ofAdoptSketch(app);
    runAdopted(app);
}

void ofRunApp(std::unique_ptr<ofBaseApp> app) { ofRunApp(app.release()); }

void ofRunApp(std::shared_ptr<ofBaseApp> app) {
    ofBaseApp* const running = app.get();
    // Moved, not copied: the parameter is never destroyed (the program ends in here), so a share
    // left in it would keep the sketch alive past the exit sequence.
    ofAdoptSketch(std::move(app));
    runAdopted(running);
}

// ---- Window queries -------------------------------------------------------------------------

// Truncated toward zero; saturated, since a resize callback may report any int and the float
// of a size near INT_MAX rounds past it.
int ofGetWidth() { return window ? ofTruncateToInt(window->getWindowSize().x) : 0; }

int ofGetHeight() { return window ? ofTruncateToInt(window->getWindowSize().y) : 0; }

void ofSetVerticalSync(bool sync) {
    if (window) window->setVerticalSync(sync);
}

// ---- Conveniences over the window -----------------------------------------------------------

int ofGetFrameNum() { return window ? window->getFrameNum() : 0; }

float ofGetFrameRate() {
    if (window) return window->getFrameRate();
    return pending.bFrameRate ? pending.frameRate : 0.0f;
}

double ofGetLastFrameTime() { return window ? window->getLastFrameTime() : 0.0; }

void ofSetFrameRate(float targetRate) {
    targetRate = finiteRate(targetRate);
    toWindowOrPending([&](ofAppBaseWindow& w) { w.setFrameRate(targetRate); },
                      [&](PendingSettings& p) {
                          p.bFrameRate = true;
                          p.frameRate = targetRate;
                      });
}

int ofGetWindowMode() {
    if (window) return window->getWindowMode();
    return pending.bFullscreen && pending.fullscreen ? OF_FULL_SCREEN : OF_WINDOWED;
}

void ofSetFullscreen(bool fullscreen) {
    toWindowOrPending([&](ofAppBaseWindow& w) { w.setFullscreen(fullscreen); },
                      [&](PendingSettings& p) {
                          p.bFullscreen = true;
                          p.fullscreen = fullscreen;
                      });
}

void ofToggleFullscreen() {
    if (window) {
        window->toggleFullscreen();
        return;
    }
    ofSetFullscreen(ofGetWindowMode() != OF_FULL_SCREEN);
}

void ofSetWindowShape(int width, int height) {
    toWindowOrPending([&](ofAppBaseWindow& w) { w.setWindowShape(width, height); },
                      [&](PendingSettings& p) {
                          p.bShape = true;
                          p.width = width;
                          p.height = height;
                      });
}

void ofSetWindowPosition(int x, int y) {
    toWindowOrPending([&](ofAppBaseWindow& w) { w.setWindowPosition(x, y); },
                      [&](PendingSettings& p) {
                          p.bPosition = true;
                          p.x = x;
                          p.y = y;
                      });
}

void ofSetWindowTitle(const std::string& title) {
    toWindowOrPending([&](ofAppBaseWindow& w) { w.setWindowTitle(title); },
                      [&](PendingSettings& p) {
                          p.bTitle = true;
                          p.title = title;
                      });
}

void ofHideCursor() {
    if (window) window->hideCursor();
}

void ofShowCursor() {
    if (window) window->showCursor();
}
