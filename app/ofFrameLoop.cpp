#include "ofFrameLoop.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofClearWindow.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofExitPath.h"
#include "ofGraphics.h"
#include "ofInputState.h"
#include "ofMath.h"
#include "ofSurface.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// One loop per process, shared by whichever window runs it; reset() gives a new window's state.

namespace {

// clang-format off
float timeThen;                 // elapsed seconds at the end of the previous frame
float timeNow;                  // elapsed seconds at the end of the latest frame
float fps;                      // rate of the latest measured frame
float frameRate;                // smoothed rate, what frameRate() returns
double lastFrameTime;           // duration of the latest frame in seconds
int nFrameCount;                // frames completed; mouse input waits for the first
int nFramesSinceWindowResized;  // swaps since the last resize (or window initialisation)
bool bEnableSetupScreen;        // set up the pixel projection before each draw
bool bFrameRateSet;             // frame-rate limiting is on
int millisForFrame;             // target frame period in ms
int prevMillis;                 // elapsed ms at the end of the previous idle pass
int diffMillis;                 // ms between the previous and the current idle pass
int buttonInUse;                // button of the latest button change
ofBaseApp* ofAppPtr;            // the sketch; may be null
// clang-format on

// Longest wait of an idle pass before the loop looks at input and exit requests again.
constexpr int64_t kWaitSliceMicros = int64_t{100} * 1000;

// What is left of the frame period, in microseconds, or -1 when the period is over. The
// difference is taken modulo 2^32, like the clock it comes from, so a wrap is not undefined
// behaviour.
int64_t microsLeftOfFramePeriod() {
    const int32_t now = ofGetElapsedTimeMillis();
    diffMillis =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(prevMillis));
    if (diffMillis > millisForFrame) return -1;
    return (static_cast<int64_t>(millisForFrame) - diffMillis) * 1000;
}

// A key press or release: the sketch first, then the hub with the caller's own record.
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

void movePointer(int x, int y) {
    if (!ofAppPtr) return;
    ofAppPtr->mouseX = x;
    ofAppPtr->mouseY = y;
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

// ---- Life cycle -----------------------------------------------------------------------------

void ofFrameLoop::reset() {
    timeThen = 0.0f;
    timeNow = 0.0f;
    fps = 60.0f;
    ::frameRate = 60.0f;
    ::lastFrameTime = 0.0;
    nFrameCount = 0;
    nFramesSinceWindowResized = 0;
    bEnableSetupScreen = true;
    bFrameRateSet = false;
    millisForFrame = 0;
    prevMillis = 0;
    diffMillis = 0;
    buttonInUse = 0;
    ofClearInputState();
}

void ofFrameLoop::start(ofBaseApp* app) {
    static ofEventArgs voidEventArgs;
    ofAppPtr = app;
    ofSetSurfaceSize(ofGetWidth(), ofGetHeight());  // the sketch's setup may draw or grab
    if (ofAppPtr) {
        ofAppPtr->setup();
        ofAppPtr->update();
    }
    // Listeners hear of set-up after the sketch has set up and updated once.
    ofEvents.setup.notify(nullptr, voidEventArgs);
    ofEvents.update.notify(nullptr, voidEventArgs);
}

ofBaseApp* ofFrameLoop::app() { return ofAppPtr; }

void ofFrameLoop::windowInitialized() { nFramesSinceWindowResized = 0; }

// ---- Passes ---------------------------------------------------------------------------------

bool ofFrameLoop::idle(Wait wait) {
    static ofEventArgs voidEventArgs;
    ofHandlePendingExitSignal();
    // Before the first frame there is no previous pass to measure from.
    if (nFrameCount != 0 && bFrameRateSet && wait) {
        const int64_t micros = microsLeftOfFramePeriod();
        if (micros > kWaitSliceMicros) {
            // A long wait goes a slice at a time, the window taking in input between slices.
            wait(static_cast<uint32_t>(kWaitSliceMicros));
            ofHandlePendingExitSignal();  // a signal cuts the wait short
            return false;
        }
        if (micros >= 0) wait(static_cast<uint32_t>(micros));
        ofHandlePendingExitSignal();
    }
    prevMillis = ofGetElapsedTimeMillis();  // read again, after the wait

    if (ofAppPtr) ofAppPtr->update();
    ofEvents.update.notify(nullptr, voidEventArgs);
    return true;
}

void ofFrameLoop::display(Swap swap) {
    static ofEventArgs voidEventArgs;
    const int width = ofGetWidth();
    const int height = ofGetHeight();
    ofSetSurfaceSize(width, height);  // what drawing sizes the projection and read-backs by
    glViewport(0, 0, std::max(width, 0), height > 0 ? height : 1);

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
              ofGetWidth(), ofGetHeight());
        fflush(stdout);  // before anything the exit sequence writes elsewhere
        ofExitWithoutShutdown(1);
    }
    if (swap) swap();
    ++nFramesSinceWindowResized;
    updateFrameStatistics();
}

// ---- Statistics and settings ----------------------------------------------------------------

int ofFrameLoop::frameNum() { return nFrameCount; }

float ofFrameLoop::frameRate() { return ::frameRate; }

double ofFrameLoop::lastFrameTime() { return ::lastFrameTime; }

void ofFrameLoop::setFrameRate(float targetRate) {
    // NaN and the infinities mean no limit, as 0 does: no period or rate is ever made of them.
    if (targetRate == 0.0f || !std::isfinite(targetRate)) {
        bFrameRateSet = false;
        return;
    }
    bFrameRateSet = true;
    // Single precision, truncated: 60 gives 16 ms, anything above 1000 gives 0. A negative rate
    // gives a negative period, so the idle pass never waits.
    const float period = 1.0f / targetRate * 1000.0f;
    millisForFrame = ofTruncateToInt(period);
    ::frameRate = targetRate;
}

void ofFrameLoop::setSetupScreen(bool enabled) { bEnableSetupScreen = enabled; }

// ---- Input ----------------------------------------------------------------------------------

void ofFrameLoop::resized(int width, int height) {
    static ofResizeEventArgs resizeEventArgs;
    ofSetSurfaceSize(width, height);
    if (ofAppPtr) ofAppPtr->windowResized(width, height);
    resizeEventArgs.width = width;
    resizeEventArgs.height = height;
    ofEvents.windowResized.notify(nullptr, resizeEventArgs);
    nFramesSinceWindowResized = 0;
}

void ofFrameLoop::keyPressed(int key) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key, true);
    if (key == OF_KEY_ESC && ofGetEscapeQuitsApp()) {
        ofLog(OF_VERBOSE, "Escape: the sketch ends");
        ofExit(0);
    }
}

void ofFrameLoop::keyReleased(int key) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key, false);
}

void ofFrameLoop::specialKeyPressed(int key) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key | OF_SPECIAL_KEY_BASE, true);
}

void ofFrameLoop::specialKeyReleased(int key) {
    static ofKeyEventArgs keyEventArgs;
    deliverKey(keyEventArgs, key | OF_SPECIAL_KEY_BASE, false);
}

void ofFrameLoop::mouseMoved(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount <= 0) return;  // no mouse input before the first frame
    movePointer(x, y);
    if (ofAppPtr) ofAppPtr->mouseMoved(x, y);
    mouseEventArgs.x = x;
    mouseEventArgs.y = y;  // button is never written: it stays 0
    ofEvents.mouseMoved.notify(nullptr, mouseEventArgs);
}

void ofFrameLoop::mouseDragged(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount <= 0) return;
    movePointer(x, y);
    if (ofAppPtr) ofAppPtr->mouseDragged(x, y, buttonInUse);
    mouseEventArgs.x = x;
    mouseEventArgs.y = y;
    mouseEventArgs.button = buttonInUse;
    ofEvents.mouseDragged.notify(nullptr, mouseEventArgs);
}

void ofFrameLoop::mouseButton(int button, int state, int x, int y) {
    // One record serves both the press and the release event.
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount <= 0) return;
    movePointer(x, y);
    if (state == OF_MOUSE_DOWN || state == OF_MOUSE_UP)
        ofNoteMouseButton(button, state == OF_MOUSE_DOWN);
    if (state == OF_MOUSE_DOWN) {
        if (ofAppPtr) ofAppPtr->mousePressed(x, y, button);
        mouseEventArgs.x = x;
        mouseEventArgs.y = y;
        mouseEventArgs.button = button;
        ofEvents.mousePressed.notify(nullptr, mouseEventArgs);
    } else if (state == OF_MOUSE_UP) {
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
