#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <errno.h>
#include <unistd.h>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofExitPath.h"
#include "ofGraphics.h"
#include "ofInputState.h"
#include "ofMath.h"
#include "ofPlatformX11.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// One GLUT window per process: the callbacks are plain functions, so the window's state lives
// here, shared by every instance. The constructor resets it.

namespace {

// clang-format off
int windowMode;                 // OF_WINDOWED, OF_FULL_SCREEN or OF_GAME_SCREEN
bool bNewScreenMode;            // a mode change waits for the next frame
float timeThen;                 // elapsed seconds at the end of the previous frame
float timeNow;                  // elapsed seconds at the end of the latest frame
float fps;                      // rate of the latest measured frame
float frameRate;                // smoothed rate, what getFrameRate returns
double lastFrameTime;           // duration of the latest frame in seconds
int nFrameCount;                // frames completed; mouse input waits for the first
int nFramesSinceWindowResized;  // swaps since the last resize (or initializeWindow)
bool bEnableSetupScreen;        // set up the pixel projection before each draw
bool bFrameRateSet;             // frame-rate limiting is on
int millisForFrame;             // target frame period in ms
int prevMillis;                 // elapsed ms at the end of the previous idle pass
int diffMillis;                 // ms between the previous and the current idle pass
int buttonInUse;                // button of the latest mouse-button callback
int requestedWidth;             // size to restore when leaving full screen
int requestedHeight;
int nonFullScreenX;             // position to restore when leaving full screen
int nonFullScreenY;
int windowW;                    // current size in pixels, cached at creation and on resize
int windowH;
ofBaseApp* ofAppPtr;            // the sketch the callbacks call; may be null
bool bLeavingFullScreen;        // GLUT is leaving full screen; the windowed shape comes next
int modeInTransit;              // the mode being entered until the geometry shows it; -1: none
int transitStartMillis;         // elapsed ms when that transition began
int transitFrames;              // frames since it began
int maxWindowWidth;             // the largest window the display and GL allow; 0: not known
int maxWindowHeight;
// clang-format on

// X keeps window sizes in 16 bits and the server refuses anything above this.
constexpr int kXMaxWindowSide = 32767;
// freeglut never draws into a window 1 pixel wide or high.
constexpr int kMinWindowSide = 2;
// Longest sleep of the frame-rate wait before the loop looks at input and exit requests again.
constexpr int64_t kWaitSliceMicros = 100 * 1000;
// A window-mode change the geometry never confirms (a window manager that refuses full screen,
// or grants another size) is given up after this long, so later changes are not held forever.
constexpr int kTransitMaxMillis = 1000;
constexpr int kTransitMaxFrames = 600;

// GLUT keeps a pointer to argv for the life of the process; it names the program in its
// messages and in the window's class, so it is this program's own name.
char programName[256];
char* glutArgv[] = {programName, nullptr};

void setProgramName() {
    const char* name = program_invocation_short_name;
    snprintf(programName, sizeof programName, "%s", name && *name ? name : "ofruntime");
}

void clearWindow(const float* colour) {
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// ---- Window sizes ----

// The window-system part of the size limit: the screen and X's own limit.
void limitToScreen() {
    const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
    const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
    maxWindowWidth = screenWidth > 0 ? std::min(screenWidth, kXMaxWindowSide) : kXMaxWindowSide;
    maxWindowHeight = screenHeight > 0 ? std::min(screenHeight, kXMaxWindowSide) : kXMaxWindowSide;
}

// The GL part, once a context exists: a drawable larger than the viewport can address is one GL
// may fail to allocate.
void limitToViewport() {
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    if (dims[0] > 0) maxWindowWidth = std::min(maxWindowWidth, static_cast<int>(dims[0]));
    if (dims[1] > 0) maxWindowHeight = std::min(maxWindowHeight, static_cast<int>(dims[1]));
}

int clampSide(int side, int largest) {
    if (largest > 0) side = std::min(side, largest);
    return std::max(side, kMinWindowSide);
}

// A size asked of the window system, within what the display allows; warns when it differs.
void clampRequestedSize(const char* who, int& width, int& height) {
    const int askedWidth = width;
    const int askedHeight = height;
    width = clampSide(width, maxWindowWidth);
    height = clampSide(height, maxWindowHeight);
    if (width != askedWidth || height != askedHeight) {
        ofLog(OF_WARNING, "%s: a window of %dx%d is beyond what this display allows; it is %dx%d",
              who, askedWidth, askedHeight, width, height);
    }
}

// A size the window system delivered. Larger than the display allows: the window system is told
// the size it may have, and the frame loop uses that. Negative (no window system sends one, a
// harness might): 0. Below 2 pixels is left alone, as a minimised window reports it.
void clampDeliveredSize(int& width, int& height) {
    const int askedWidth = width;
    const int askedHeight = height;
    const bool bTooLarge = (maxWindowWidth > 0 && width > maxWindowWidth) ||
                           (maxWindowHeight > 0 && height > maxWindowHeight);
    if (maxWindowWidth > 0) width = std::min(width, maxWindowWidth);
    if (maxWindowHeight > 0) height = std::min(height, maxWindowHeight);
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == askedWidth && height == askedHeight) return;
    ofLog(OF_WARNING, "the window system gave a window of %dx%d; it is %dx%d", askedWidth,
          askedHeight, width, height);
    if (bTooLarge)
        glutReshapeWindow(std::max(width, kMinWindowSide), std::max(height, kMinWindowSide));
}

// ---- Window modes ----
// One transition at a time: a change begins at the start of a frame and is done only once the
// window's geometry shows it (or the window system has had long enough); requests made meanwhile
// wait for the next frame after that. So a sketch toggling every frame never has GLUT carry out
// one change on top of another, and the window always ends in the mode last asked for.

bool geometryShows(int mode, int width, int height) {
    if (mode == OF_FULL_SCREEN)
        return width == glutGet(GLUT_SCREEN_WIDTH) && height == glutGet(GLUT_SCREEN_HEIGHT);
    return !bLeavingFullScreen && width == requestedWidth && height == requestedHeight;
}

void reshapeToWindowed() {
    glutReshapeWindow(requestedWidth, requestedHeight);
    // Before the first frame the window is where the window system put it.
    if (nFrameCount > 0) glutPositionWindow(nonFullScreenX, nonFullScreenY);
    ofPlatformSetSystemUIHidden(false);
}

void beginTransition(int mode) {
    modeInTransit = mode;
    transitStartMillis = ofGetElapsedTimeMillis();
    transitFrames = 0;
    if (mode == OF_FULL_SCREEN) {
        bLeavingFullScreen = false;
        // Remember where the window was at the moment of the switch.
        nonFullScreenX = glutGet(GLUT_WINDOW_X);
        nonFullScreenY = glutGet(GLUT_WINDOW_Y);
        glutFullScreen();
        // Without a window manager, GLUT moves a full-screen window by minus its old position
        // instead of to the origin; with one, the full-screen state puts it there anyway.
        glutPositionWindow(0, 0);
        ofPlatformSetSystemUIHidden(true);
        return;
    }
    if (glutGet(GLUT_FULL_SCREEN)) {
        // GLUT answers a reshape of a full-screen window by restoring the shape the window had
        // when it entered, not the size asked for. So leave first, and reshape once GLUT has
        // carried the leave out.
        glutLeaveFullScreen();
        bLeavingFullScreen = true;
        return;
    }
    bLeavingFullScreen = false;
    const bool bSameSize = glutGet(GLUT_WINDOW_WIDTH) == requestedWidth &&
                           glutGet(GLUT_WINDOW_HEIGHT) == requestedHeight;
    reshapeToWindowed();
    // A reshape to the size the window has already changes no geometry: nothing to wait for.
    if (bSameSize) modeInTransit = -1;
}

// Whether the transition under way has finished (or been given up); moves a leave from full
// screen on to its reshape once GLUT has left.
bool transitionOver() {
    ++transitFrames;
    if (modeInTransit == OF_WINDOWED && bLeavingFullScreen && !glutGet(GLUT_FULL_SCREEN)) {
        bLeavingFullScreen = false;
        reshapeToWindowed();
    } else if (geometryShows(modeInTransit, glutGet(GLUT_WINDOW_WIDTH),
                             glutGet(GLUT_WINDOW_HEIGHT))) {
        return true;
    }
    const int waited = ofGetElapsedTimeMillis() - transitStartMillis;
    return waited >= kTransitMaxMillis || transitFrames >= kTransitMaxFrames;
}

// At the start of a frame: finishes the transition under way, then begins the one asked for.
void applyWindowMode() {
    if (modeInTransit != -1) {
        if (!transitionOver()) return;
        modeInTransit = -1;
    }
    if (!bNewScreenMode) return;
    bNewScreenMode = false;
    if (windowMode == OF_FULL_SCREEN || windowMode == OF_WINDOWED) beginTransition(windowMode);
}

// GL reports running out of memory: it could not allocate the drawable (the window system made
// the window larger than GL can hold). Reads every pending error; only this one matters here.
bool glOutOfMemory() {
    bool outOfMemory = false;
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    }
    return outOfMemory;
}

// Sleeps out what is left of the frame period; true once it is over. The difference is taken
// modulo 2^32, like the clock it comes from, so a wrap is not undefined behaviour. What is left
// is slept in one piece when it is at most a slice; a longer wait sleeps one slice and returns
// false, so the loop takes in input and exit requests before the next idle pass waits on.
bool waitForFramePeriod() {
    const int32_t now = ofGetElapsedTimeMillis();
    diffMillis =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(prevMillis));
    if (diffMillis > millisForFrame) return true;
    const int64_t micros = (static_cast<int64_t>(millisForFrame) - diffMillis) * 1000;
    if (micros > kWaitSliceMicros) {
        usleep(static_cast<useconds_t>(kWaitSliceMicros));
        return false;
    }
    usleep(static_cast<useconds_t>(micros));
    return true;
}

// A key press or release: the sketch first, then the hub with the calling callback's record.
void deliverKey(ofKeyEventArgs& record, int code, bool pressed) {
    ofNoteKey(code, pressed);
    if (ofAppPtr) {
        if (pressed) {
            ofAppPtr->keyPressed(code);
        } else {
            ofAppPtr->keyReleased(code);
        }
    }
    record.key = code;
    (pressed ? ofEvents.keyPressed : ofEvents.keyReleased).notify(nullptr, record);
}

void updateFrameStatistics() {
    const float t = ofGetElapsedTimef();
    timeNow = t;
    const double frameTime = static_cast<double>(t - timeThen);  // float difference, widened
    // Two frames within one clock millisecond measure 0: keep the rates as they were.
    if (frameTime > 0.00001) {
        fps = static_cast<float>(1.0 / frameTime);
        frameRate = 0.9f * frameRate + 0.1f * fps;
    }
    lastFrameTime = frameTime;
    timeThen = t;
    ++nFrameCount;
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

ofAppGlutWindow::ofAppGlutWindow() {
    windowMode = OF_WINDOWED;
    bNewScreenMode = true;
    timeThen = 0.0f;
    timeNow = 0.0f;
    fps = 60.0f;
    frameRate = 60.0f;
    lastFrameTime = 0.0;
    nFrameCount = 0;
    nFramesSinceWindowResized = 0;
    bEnableSetupScreen = true;
    bFrameRateSet = false;
    millisForFrame = 0;
    prevMillis = 0;
    diffMillis = 0;
    buttonInUse = 0;
    requestedWidth = 0;
    requestedHeight = 0;
    nonFullScreenX = -1;
    nonFullScreenY = -1;
    bLeavingFullScreen = false;
    modeInTransit = -1;
    transitStartMillis = 0;
    transitFrames = 0;
    ofClearInputState();
}

ofAppGlutWindow::~ofAppGlutWindow() {}

// ---- Set-up and frame loop ------------------------------------------------------------------

void ofAppGlutWindow::setupOpenGL(int width, int height, int screenMode) {
    int argc = 1;
    setProgramName();
    glutInit(&argc, glutArgv);
    if (!displayString.empty()) {
        glutInitDisplayString(displayString.c_str());
    } else {
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    }

    windowMode = screenMode;
    bNewScreenMode = true;  // the first frame applies the mode

    if (screenMode != OF_GAME_SCREEN) {
        // Beyond the screen, X's limit or GL's, a window crashes in the first swap or wraps
        // around; below 2 pixels freeglut substitutes its own default size.
        limitToScreen();
        const int askedWidth = width;
        const int askedHeight = height;
        width = clampSide(width, maxWindowWidth);
        height = clampSide(height, maxWindowHeight);
        glutInitWindowSize(width, height);
        glutCreateWindow("");
        limitToViewport();
        width = clampSide(width, maxWindowWidth);
        height = clampSide(height, maxWindowHeight);
        if (width != glutGet(GLUT_WINDOW_WIDTH) || height != glutGet(GLUT_WINDOW_HEIGHT))
            glutReshapeWindow(width, height);
        if (width != askedWidth || height != askedHeight) {
            ofLog(OF_WARNING,
                  "ofSetupOpenGL: a window of %dx%d is beyond what this display allows; it is "
                  "%dx%d",
                  askedWidth, askedHeight, width, height);
        }
        ofSetupGraphicDefaults();
        // The size the window system granted, which leaving full screen restores.
        requestedWidth = glutGet(GLUT_WINDOW_WIDTH);
        requestedHeight = glutGet(GLUT_WINDOW_HEIGHT);
    } else {
        char gameMode[64];
        snprintf(gameMode, sizeof gameMode, "%dx%d:%d@%d", width, height, 32, 60);
        glutGameModeString(gameMode);
        if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
            ofLog(OF_ERROR, "game mode error: selected format (%s) not available \n", gameMode);
        }
        glutEnterGameMode();
    }

    windowW = glutGet(GLUT_WINDOW_WIDTH);
    windowH = glutGet(GLUT_WINDOW_HEIGHT);
}

// GLUT calls these, never the callbacks themselves: an exception from the sketch or a listener
// stops here, before it could unwind through GLUT's C frames, and ends the program cleanly.
void ofAppGlutWindow::initializeWindow() {
    glutMouseFunc([](int button, int state, int x, int y) {
        ofCallGuarded(state == GLUT_DOWN ? "mousePressed" : "mouseReleased",
                      [&] { mouse_cb(button, state, x, y); });
    });
    glutMotionFunc([](int x, int y) { ofCallGuarded("mouseDragged", [&] { motion_cb(x, y); }); });
    glutPassiveMotionFunc(
        [](int x, int y) { ofCallGuarded("mouseMoved", [&] { passive_motion_cb(x, y); }); });
    glutIdleFunc([] { ofCallGuarded("update", idle_cb); });
    glutDisplayFunc([] { ofCallGuarded("draw", display); });
    glutKeyboardFunc([](unsigned char key, int x, int y) {
        ofCallGuarded("keyPressed", [&] { keyboard_cb(key, x, y); });
    });
    glutKeyboardUpFunc([](unsigned char key, int x, int y) {
        ofCallGuarded("keyReleased", [&] { keyboard_up_cb(key, x, y); });
    });
    glutSpecialFunc([](int key, int x, int y) {
        ofCallGuarded("keyPressed", [&] { special_key_cb(key, x, y); });
    });
    glutSpecialUpFunc([](int key, int x, int y) {
        ofCallGuarded("keyReleased", [&] { special_key_up_cb(key, x, y); });
    });
    glutReshapeFunc([](int width, int height) {
        ofCallGuarded("windowResized", [&] { resize_cb(width, height); });
    });
    nFramesSinceWindowResized = 0;
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    ofCallGuarded("setup", [app] { startApp(app); });
    glutMainLoop();
}

void ofAppGlutWindow::startApp(ofBaseApp* app) {
    static ofEventArgs voidEventArgs;
    ofAppPtr = app;
    if (ofAppPtr) {
        ofAppPtr->setup();
        ofAppPtr->update();
    }
    // Listeners hear of set-up after the sketch has set up and updated once.
    ofEvents.setup.notify(nullptr, voidEventArgs);
    ofEvents.update.notify(nullptr, voidEventArgs);
}

void ofAppGlutWindow::idle_cb() {
    static ofEventArgs voidEventArgs;
    ofHandlePendingExitSignal();
    // Before the first frame there is no previous pass to measure from.
    if (nFrameCount != 0 && bFrameRateSet && !waitForFramePeriod()) {
        ofHandlePendingExitSignal();  // a signal cuts the sleep short
        return;                       // still waiting: GLUT takes in input, then idles again
    }
    ofHandlePendingExitSignal();
    prevMillis = ofGetElapsedTimeMillis();  // read again, after the sleep

    if (ofAppPtr) ofAppPtr->update();
    ofEvents.update.notify(nullptr, voidEventArgs);
    glutPostRedisplay();
}

void ofAppGlutWindow::display() {
    static ofEventArgs voidEventArgs;
    if (windowMode != OF_GAME_SCREEN) applyWindowMode();

    const int height = ofGetHeight();
    glViewport(0, 0, std::max(ofGetWidth(), 0), height > 0 ? height : 1);

    const float* bgPtr = ofBgColorPtr();
    const bool bClearAuto = ofbClearBg();
    // The first three frames are always cleared, so a sketch that keeps its drawing starts on
    // the background rather than on whatever the new buffers held.
    if (bClearAuto || nFrameCount <= 2) clearWindow(bgPtr);

    if (bEnableSetupScreen) ofSetupScreen();

    if (ofAppPtr) ofAppPtr->draw();
    ofEvents.draw.notify(nullptr, voidEventArgs);

    // Without automatic clearing, the frames just after a resize show only the background: what
    // was drawn before the resize no longer lines up with the window.
    if (!bClearAuto && nFramesSinceWindowResized <= 2) clearWindow(bgPtr);

    // A drawable GL could not allocate crashes the swap: end before it, drawing no more.
    if (glOutOfMemory()) {
        ofLog(OF_FATAL_ERROR, "GL is out of memory drawing the %dx%d window; the sketch ends",
              windowW, windowH);
        ofExitWithoutShutdown(1);
    }
    glutSwapBuffers();
    ++nFramesSinceWindowResized;
    updateFrameStatistics();
}

int ofAppGlutWindow::getFrameNum() { return nFrameCount; }

float ofAppGlutWindow::getFrameRate() { return frameRate; }

double ofAppGlutWindow::getLastFrameTime() { return lastFrameTime; }

void ofAppGlutWindow::setFrameRate(float targetRate) {
    // NaN and the infinities mean no limit, as 0 does: no period or rate is ever made of them.
    if (targetRate == 0.0f || !std::isfinite(targetRate)) {
        bFrameRateSet = false;
        return;
    }
    bFrameRateSet = true;
    // Single precision, truncated: 60 gives 16 ms, anything above 1000 gives 0. A negative rate
    // gives a negative period, so the idle pass never sleeps.
    const float period = 1.0f / targetRate * 1000.0f;
    millisForFrame = ofTruncateToInt(period);
    frameRate = targetRate;
}

ofPoint ofAppGlutWindow::getWindowSize() {
    return ofPoint(static_cast<float>(windowW), static_cast<float>(windowH), 0.0f);
}

ofPoint ofAppGlutWindow::getWindowPosition() {
    return ofPoint(static_cast<float>(glutGet(GLUT_WINDOW_X)),
                   static_cast<float>(glutGet(GLUT_WINDOW_Y)), 0.0f);
}

ofPoint ofAppGlutWindow::getScreenSize() {
    return ofPoint(static_cast<float>(glutGet(GLUT_SCREEN_WIDTH)),
                   static_cast<float>(glutGet(GLUT_SCREEN_HEIGHT)), 0.0f);
}

void ofAppGlutWindow::enableSetupScreen() { bEnableSetupScreen = true; }

void ofAppGlutWindow::disableSetupScreen() { bEnableSetupScreen = false; }

// ---- Window operations ----------------------------------------------------------------------

int ofAppGlutWindow::getWindowMode() { return windowMode; }

void ofAppGlutWindow::setFullscreen(bool fullscreen) {
    if (windowMode == OF_GAME_SCREEN) return;
    const int wanted = fullscreen ? OF_FULL_SCREEN : OF_WINDOWED;
    if (windowMode != wanted) {
        windowMode = wanted;
        bNewScreenMode = true;
    }
}

void ofAppGlutWindow::toggleFullscreen() {
    if (windowMode == OF_GAME_SCREEN) return;
    windowMode = windowMode == OF_WINDOWED ? OF_FULL_SCREEN : OF_WINDOWED;
    bNewScreenMode = true;
}

void ofAppGlutWindow::setWindowShape(int width, int height) {
    clampRequestedSize("ofSetWindowShape", width, height);
    glutReshapeWindow(width, height);
    requestedWidth = width;
    requestedHeight = height;
}

void ofAppGlutWindow::setWindowPosition(int x, int y) { glutPositionWindow(x, y); }

void ofAppGlutWindow::showCursor() { glutSetCursor(GLUT_CURSOR_LEFT_ARROW); }

void ofAppGlutWindow::hideCursor() { glutSetCursor(GLUT_CURSOR_NONE); }

void ofAppGlutWindow::setWindowTitle(std::string title) { glutSetWindowTitle(title.c_str()); }

void ofAppGlutWindow::exitApp() {
    ofLog(OF_VERBOSE, "GLUT OF app is being terminated!");
    ofExit(0);
}

// ---- Input callbacks ------------------------------------------------------------------------
// Each one: the window's own state, then the sketch, then the hub.

void ofAppGlutWindow::resize_cb(int width, int height) {
    static ofResizeEventArgs resizeEventArgs;
    clampDeliveredSize(width, height);
    if (modeInTransit != -1 && geometryShows(modeInTransit, width, height)) modeInTransit = -1;
    windowW = width;
    windowH = height;
    if (ofAppPtr) ofAppPtr->windowResized(width, height);
    resizeEventArgs.width = width;
    resizeEventArgs.height = height;
    ofEvents.windowResized.notify(nullptr, resizeEventArgs);
    nFramesSinceWindowResized = 0;
}

// The four key callbacks differ only in the code they deliver and the direction; each keeps its
// own record, so a listener's record is never overwritten by another callback's.
void ofAppGlutWindow::keyboard_cb(unsigned char key, int, int) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key, true);
    if (key == OF_KEY_ESC && ofGetEscapeQuitsApp()) exitApp();
}

void ofAppGlutWindow::keyboard_up_cb(unsigned char key, int, int) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key, false);
}

void ofAppGlutWindow::special_key_cb(int key, int, int) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key | OF_SPECIAL_KEY_BASE, true);
}

void ofAppGlutWindow::special_key_up_cb(int key, int, int) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key | OF_SPECIAL_KEY_BASE, false);
}

void ofAppGlutWindow::passive_motion_cb(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount <= 0) return;  // no mouse input before the first frame
    if (ofAppPtr) {
        ofAppPtr->mouseX = x;
        ofAppPtr->mouseY = y;
        ofAppPtr->mouseMoved(x, y);
    }
    mouseEventArgs.x = x;
    mouseEventArgs.y = y;  // button is never written: it stays 0
    ofEvents.mouseMoved.notify(nullptr, mouseEventArgs);
}

void ofAppGlutWindow::motion_cb(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount <= 0) return;
    if (ofAppPtr) {
        ofAppPtr->mouseX = x;
        ofAppPtr->mouseY = y;
        ofAppPtr->mouseDragged(x, y, buttonInUse);
    }
    mouseEventArgs.x = x;
    mouseEventArgs.y = y;
    mouseEventArgs.button = buttonInUse;
    ofEvents.mouseDragged.notify(nullptr, mouseEventArgs);
}

void ofAppGlutWindow::mouse_cb(int button, int state, int x, int y) {
    // One record serves both the press and the release event.
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount <= 0) return;
    if (ofAppPtr) {
        ofAppPtr->mouseX = x;
        ofAppPtr->mouseY = y;
    }
    if (state == GLUT_DOWN || state == GLUT_UP) ofNoteMouseButton(button, state == GLUT_DOWN);
    if (state == GLUT_DOWN) {
        if (ofAppPtr) ofAppPtr->mousePressed(x, y, button);
        mouseEventArgs.x = x;
        mouseEventArgs.y = y;
        mouseEventArgs.button = button;
        ofEvents.mousePressed.notify(nullptr, mouseEventArgs);
    } else if (state == GLUT_UP) {
        if (ofAppPtr) {
            ofAppPtr->mouseReleased(x, y, button);
            ofAppPtr->mouseReleased();
        }
        mouseEventArgs.x = x;
        mouseEventArgs.y = y;
        mouseEventArgs.button = button;
        ofEvents.mouseReleased.notify(nullptr, mouseEventArgs);
    }
    buttonInUse = button;
}
