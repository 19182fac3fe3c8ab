#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofGraphics.h"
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
// clang-format on

// GLUT keeps a pointer to argv for the life of the process.
char programName[] = "particles";
char* glutArgv[] = {programName, nullptr};

void clearWindow(const float* colour) {
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Applies a requested window mode; runs at the start of a frame.
void applyWindowMode() {
    if (windowMode == OF_FULL_SCREEN) {
        bLeavingFullScreen = false;
        // Remember where the window was at the moment of the switch.
        nonFullScreenX = glutGet(GLUT_WINDOW_X);
        nonFullScreenY = glutGet(GLUT_WINDOW_Y);
        glutFullScreen();
        // Without a window manager, GLUT moves a full-screen window by minus its old position
        // instead of to the origin; with one, the full-screen state puts it there anyway.
        glutPositionWindow(0, 0);
        ofPlatformSetSystemUIHidden(true);
    } else if (windowMode == OF_WINDOWED) {
        if (glutGet(GLUT_FULL_SCREEN)) {
            // GLUT answers a reshape of a full-screen window by restoring the shape the window
            // had when it entered, not the size asked for. So leave first, and reshape in a
            // following frame, once GLUT has carried the leave out; the request stays pending.
            if (!bLeavingFullScreen) glutLeaveFullScreen();
            bLeavingFullScreen = true;
            return;
        }
        bLeavingFullScreen = false;
        glutReshapeWindow(requestedWidth, requestedHeight);
        // Before the first frame the window is where the window system put it.
        if (nFrameCount > 0) glutPositionWindow(nonFullScreenX, nonFullScreenY);
        ofPlatformSetSystemUIHidden(false);
    }
    bNewScreenMode = false;
}

// Sleeps out what is left of the frame period. The difference is taken modulo 2^32, like the
// clock it comes from, so a wrap is not undefined behaviour.
void waitForFramePeriod() {
    const int32_t now = ofGetElapsedTimeMillis();
    diffMillis =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(prevMillis));
    if (diffMillis > millisForFrame) return;
    const int64_t micros = (static_cast<int64_t>(millisForFrame) - diffMillis) * 1000;
    usleep(static_cast<useconds_t>(std::min<int64_t>(micros, UINT32_MAX)));
}

// A key press or release: the sketch first, then the hub with the calling callback's record.
void deliverKey(ofKeyEventArgs& record, int code, bool pressed) {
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
}

ofAppGlutWindow::~ofAppGlutWindow() {}

// ---- Set-up and frame loop ------------------------------------------------------------------

void ofAppGlutWindow::setupOpenGL(int width, int height, int screenMode) {
    int argc = 1;
    glutInit(&argc, glutArgv);
    if (!displayString.empty()) {
        glutInitDisplayString(displayString.c_str());
    } else {
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    }

    windowMode = screenMode;
    bNewScreenMode = true;  // the first frame applies the mode

    if (screenMode != OF_GAME_SCREEN) {
        glutInitWindowSize(width, height);
        glutCreateWindow("");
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

void ofAppGlutWindow::initializeWindow() {
    glutMouseFunc(mouse_cb);
    glutMotionFunc(motion_cb);
    glutPassiveMotionFunc(passive_motion_cb);
    glutIdleFunc(idle_cb);
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard_cb);
    glutKeyboardUpFunc(keyboard_up_cb);
    glutSpecialFunc(special_key_cb);
    glutSpecialUpFunc(special_key_up_cb);
    glutReshapeFunc(resize_cb);
    nFramesSinceWindowResized = 0;
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    startApp(app);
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
    // Before the first frame there is no previous pass to measure from.
    if (nFrameCount != 0 && bFrameRateSet) waitForFramePeriod();
    prevMillis = ofGetElapsedTimeMillis();  // read again, after the sleep

    if (ofAppPtr) ofAppPtr->update();
    ofEvents.update.notify(nullptr, voidEventArgs);
    glutPostRedisplay();
}

void ofAppGlutWindow::display() {
    static ofEventArgs voidEventArgs;
    if (windowMode != OF_GAME_SCREEN && bNewScreenMode) applyWindowMode();

    const int height = ofGetHeight();
    glViewport(0, 0, ofGetWidth(), height > 0 ? height : 1);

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

    glutSwapBuffers();
    ++nFramesSinceWindowResized;
    updateFrameStatistics();
}

int ofAppGlutWindow::getFrameNum() { return nFrameCount; }

float ofAppGlutWindow::getFrameRate() { return frameRate; }

double ofAppGlutWindow::getLastFrameTime() { return lastFrameTime; }

void ofAppGlutWindow::setFrameRate(float targetRate) {
    if (targetRate == 0.0f) {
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
    exit(0);
}

// ---- Input callbacks ------------------------------------------------------------------------
// Each one: the window's own state, then the sketch, then the hub.

void ofAppGlutWindow::resize_cb(int width, int height) {
    static ofResizeEventArgs resizeEventArgs;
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
    if (key == OF_KEY_ESC) exitApp();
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
