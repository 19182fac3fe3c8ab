#include "ofFrameLoop.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "ofBaseApp.h"
#include "ofClearWindow.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofExit.h"
#include "ofExitPath.h"
#include "ofFboStack.h"
#include "ofGraphics.h"
#include "ofInputState.h"
#include "ofMath.h"
#include "ofSurface.h"
#include "ofTextureBatch.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// One loop per process, shared by whichever window runs it; reset() gives a new window's state.

namespace {

struct LoopState {
    float timeThen = 0.0f;              // elapsed seconds at the end of the previous frame
    float timeNow = 0.0f;               // elapsed seconds at the end of the latest frame
    float fps = 60.0f;                  // rate of the latest measured frame
    float frameRate = 60.0f;            // smoothed rate, what frameRate() returns
    double lastFrameTime = 0.0;         // duration of the latest frame in seconds
    int nFrameCount = 0;                // frames completed; mouse input waits for the first
    int nFramesSinceWindowResized = 0;  // swaps since the last resize (or window initialisation)
    bool bEnableSetupScreen = true;     // set up the pixel projection before each draw
    bool bFrameRateSet = false;         // frame-rate limiting is on
    int millisForFrame = 0;             // target frame period in ms
    int prevMillis = 0;                 // elapsed ms at the end of the previous idle pass
    int diffMillis = 0;                 // ms between the previous and the current idle pass
    int buttonInUse = 0;                // button of the latest button change
};
LoopState loop;  // reset() starts it anew for each window

// What outlives a window: the sketch attached by start(), the size last handed in, Escape.
ofBaseApp* ofAppPtr = nullptr;  // the sketch; may be null
int windowW = 0;
int windowH = 0;
bool bEscapeQuitsApp = true;  // Escape ends the program after its key callback and event
ofFrameLoop::AfterSetup afterSetupHook = nullptr;  // handed down by the runner
ofFrameLoop::Overlay overlay;                      // handed down by a panel; empty: none

bool overlayTakes(const ofInput& input) { return overlay.takesInput && overlay.takesInput(input); }

// Longest wait of an idle pass before the loop looks at input and exit requests again.
constexpr int64_t kWaitSliceMicros = int64_t{100} * 1000;

// What is left of the frame period, in microseconds, or -1 when the period is over. The
// difference is taken modulo 2^32, like the clock it comes from, so a wrap is not undefined
// behaviour.
int64_t microsLeftOfFramePeriod() {
    const int32_t now = ofGetElapsedTimeMillis();
    loop.diffMillis =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(loop.prevMillis));
    if (loop.diffMillis > loop.millisForFrame) return -1;
    return (static_cast<int64_t>(loop.millisForFrame) - loop.diffMillis) * 1000;
}

// A key press or release: the sketch first, then the hub with the kind's own record.
void deliverKey(int code, bool pressed) {
    // [special][pressed]: a listener holding one record never sees another kind overwrite it.
    static ofKeyEventArgs records[2][2];
    ofKeyEventArgs& record = records[(code & OF_SPECIAL_KEY_BASE) != 0][pressed];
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
    loop.timeNow = t;
    const double frameTime = static_cast<double>(t - loop.timeThen);  // float difference, widened
    // Two frames within one clock millisecond measure 0: keep the rates as they were.
    if (frameTime > 0.00001) {
        loop.fps = static_cast<float>(1.0 / frameTime);
        loop.frameRate = 0.9f * loop.frameRate + 0.1f * loop.fps;
    }
    loop.lastFrameTime = frameTime;
    loop.timeThen = t;
    ++loop.nFrameCount;
}

}  // namespace

// ---- Life cycle -----------------------------------------------------------------------------

void ofFrameLoop::reset() {
    loop = LoopState();
    ofClearInputState();
}

void ofFrameLoop::start(ofBaseApp* app) {
    static ofEventArgs voidEventArgs;
    ofAppPtr = app;
    if (ofAppPtr) ofAppPtr->setup();
    if (afterSetupHook) afterSetupHook();
    if (ofAppPtr) ofAppPtr->update();
    // Listeners hear of set-up after the sketch has set up and updated once.
    ofEvents.setup.notify(nullptr, voidEventArgs);
    ofEvents.update.notify(nullptr, voidEventArgs);
}

ofBaseApp* ofFrameLoop::app() { return ofAppPtr; }

void ofFrameLoop::setAfterSetup(AfterSetup hook) { afterSetupHook = hook; }

void ofFrameLoop::setOverlay(const Overlay& newOverlay) { overlay = newOverlay; }

void ofFrameLoop::windowInitialized() { loop.nFramesSinceWindowResized = 0; }

// ---- Passes ---------------------------------------------------------------------------------

bool ofFrameLoop::idle(Wait wait) {
    static ofEventArgs voidEventArgs;
    ofHandleDeferredException();  // from the audio thread, which cannot end the program itself
    ofHandlePendingExitSignal();
    // Before the first frame there is no previous pass to measure from.
    if (loop.nFrameCount != 0 && loop.bFrameRateSet && wait) {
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
    loop.prevMillis = ofGetElapsedTimeMillis();  // read again, after the wait

    if (ofAppPtr) ofAppPtr->update();
    ofEvents.update.notify(nullptr, voidEventArgs);
    return true;
}

namespace {

// The display pass proper: see display in ofFrameLoop.h.
void drawFrame(ofFrameLoop::Swap swap) {
    static ofEventArgs voidEventArgs;
    // Graphics knows a frame is being drawn (what ofSaveScreen may read) until the draw event
    // is over, also when the sketch's draw throws.
    struct Drawing {
        Drawing() { ofSetSurfaceDrawing(true); }
        ~Drawing() { ofSetSurfaceDrawing(false); }
    };
    std::optional<Drawing> drawing(std::in_place);
    glViewport(0, 0, std::max(windowW, 0), windowH > 0 ? windowH : 1);

    const float* bgPtr = ofBgColorPtr();
    const bool bClearAuto = ofbClearBg();
    // The first three frames are always cleared, so a sketch that keeps its drawing starts on
    // the background rather than on whatever the new buffers held.
    if (bClearAuto || loop.nFrameCount <= 2) ofClearWindow(bgPtr);

    if (loop.bEnableSetupScreen) ofSetupScreen();

    if (ofAppPtr) ofAppPtr->draw();
    ofEvents.draw.notify(nullptr, voidEventArgs);
    // What draw left begun is ended before anything more is drawn on the window.
    ofEndFramebuffersLeftOpen();
    ofEndTextureBatchLeftOpen();
    if (overlay.drawOver) overlay.drawOver();
    drawing.reset();

    // Without automatic clearing, the frames just after a resize show only the background: what
    // was drawn before the resize no longer lines up with the window.
    if (!bClearAuto && loop.nFramesSinceWindowResized <= 2) ofClearWindow(bgPtr);

    // A drawable GL could not allocate crashes the swap: end before it, drawing no more.
    if (glOutOfMemory()) {
        ofLog(OF_FATAL_ERROR, "GL is out of memory drawing the %dx%d window; the sketch ends",
              windowW, windowH);
        fflush(stdout);  // before anything the exit sequence writes elsewhere
        ofExitWithoutShutdown(1);
    }
    if (swap) swap();
    ++loop.nFramesSinceWindowResized;
    updateFrameStatistics();
}

}  // namespace

void ofFrameLoop::display(Swap swap) {
    // ofExit from draw waits until the frame is shown and counted (ofExitPath.h), so the frame
    // the sketch drew before ending is not lost.
    ofBeginFrameExitHold();
    try {
        drawFrame(swap);
    } catch (...) {
        ofEndFrameExitHold(false);
        throw;
    }
    ofEndFrameExitHold(true);
}

// ---- Statistics and settings ----------------------------------------------------------------

int ofFrameLoop::frameNum() { return loop.nFrameCount; }

// In virtual time every frame lasts exactly one period of the clock's rate: answered from the
// rate itself, since the float difference of two elapsed-time reads is not (60 reads 59.999992).
float ofFrameLoop::frameRate() {
    const double virtualRate = ofGetVirtualFrameRate();
    return virtualRate > 0.0 ? static_cast<float>(virtualRate) : loop.frameRate;
}

double ofFrameLoop::lastFrameTime() {
    const double virtualRate = ofGetVirtualFrameRate();
    if (virtualRate > 0.0) return loop.nFrameCount > 0 ? 1.0 / virtualRate : 0.0;
    return loop.lastFrameTime;
}

void ofFrameLoop::setFrameRate(float targetRate) {
    // NaN and the infinities mean no limit, as 0 does: no period or rate is ever made of them.
    if (targetRate == 0.0f || !std::isfinite(targetRate)) {
        loop.bFrameRateSet = false;
        return;
    }
    loop.bFrameRateSet = true;
    // Single precision, truncated: 60 gives 16 ms, anything above 1000 gives 0. A negative rate
    // gives a negative period, so the idle pass never waits.
    const float period = 1.0f / targetRate * 1000.0f;
    loop.millisForFrame = ofTruncateToInt(period);
    loop.frameRate = targetRate;
}

void ofFrameLoop::setSetupScreen(bool enabled) { loop.bEnableSetupScreen = enabled; }

// ---- Size and input -------------------------------------------------------------------------

void ofFrameLoop::setSize(int width, int height) {
    windowW = width;
    windowH = height;
    ofSetSurfaceSize(width, height);
}

int ofFrameLoop::windowWidth() { return windowW; }

int ofFrameLoop::windowHeight() { return windowH; }

namespace {

void resize(int width, int height) {
    static ofResizeEventArgs resizeEventArgs;
    ofFrameLoop::setSize(width, height);
    if (ofAppPtr) ofAppPtr->windowResized(width, height);
    resizeEventArgs.width = width;
    resizeEventArgs.height = height;
    ofEvents.windowResized.notify(nullptr, resizeEventArgs);
    loop.nFramesSinceWindowResized = 0;
}

void pressKey(int key) {
    deliverKey(key, true);
    if (key == OF_KEY_ESC && bEscapeQuitsApp) {
        ofLog(OF_VERBOSE, "Escape: the sketch ends");
        ofExit(0);
    }
}

void moveMouse(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    movePointer(x, y);
    if (ofAppPtr) ofAppPtr->mouseMoved(x, y);
    mouseEventArgs.x = x;
    mouseEventArgs.y = y;  // button is never written: it stays 0
    ofEvents.mouseMoved.notify(nullptr, mouseEventArgs);
}

void dragMouse(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    movePointer(x, y);
    if (ofAppPtr) ofAppPtr->mouseDragged(x, y, loop.buttonInUse);
    mouseEventArgs.x = x;
    mouseEventArgs.y = y;
    mouseEventArgs.button = loop.buttonInUse;
    ofEvents.mouseDragged.notify(nullptr, mouseEventArgs);
}

void changeButton(const ofInput& input) {
    // One record serves both the press and the release event.
    static ofMouseEventArgs mouseEventArgs;
    const int x = input.x, y = input.y, button = input.button;
    movePointer(x, y);
    if (input.kind == ofInputKind::mousePressed) {
        ofNoteMouseButton(button, true);
        if (ofAppPtr) ofAppPtr->mousePressed(x, y, button);
        mouseEventArgs.x = x;
        mouseEventArgs.y = y;
        mouseEventArgs.button = button;
        ofEvents.mousePressed.notify(nullptr, mouseEventArgs);
    } else if (input.kind == ofInputKind::mouseReleased) {
        ofNoteMouseButton(button, false);
        if (ofAppPtr) {
            ofAppPtr->mouseReleased(x, y, button);
            ofAppPtr->mouseReleased();
        }
        mouseEventArgs.x = x;
        mouseEventArgs.y = y;
        mouseEventArgs.button = button;
        ofEvents.mouseReleased.notify(nullptr, mouseEventArgs);
    }
    loop.buttonInUse = button;
}

// The sketch callback an input leads to, as an uncaught exception's report names it.
const char* callbackName(ofInputKind kind) {
    switch (kind) {
        case ofInputKind::mouseMoved:
            return "mouseMoved";
        case ofInputKind::mousePressed:
            return "mousePressed";
        case ofInputKind::mouseDragged:
            return "mouseDragged";
        case ofInputKind::keyPressed:
            return "keyPressed";
        case ofInputKind::keyReleased:
            return "keyReleased";
        case ofInputKind::windowResized:
            return "windowResized";
        case ofInputKind::mouseReleased:
        case ofInputKind::mouseOther:
            break;
    }
    return "mouseReleased";
}

}  // namespace

void ofFrameLoop::deliver(const ofInput& input) {
    switch (input.kind) {
        case ofInputKind::windowResized:
            resize(input.x, input.y);
            return;
        case ofInputKind::keyPressed:
            if (overlayTakes(input)) return;
            pressKey(input.key);
            return;
        case ofInputKind::keyReleased:
            if (overlayTakes(input)) return;
            deliverKey(input.key, false);
            return;
        default:
            break;
    }
    if (loop.nFrameCount <= 0) return;  // no mouse input before the first frame
    if (overlayTakes(input)) return;
    switch (input.kind) {
        case ofInputKind::mouseMoved:
            moveMouse(input.x, input.y);
            return;
        case ofInputKind::mouseDragged:
            dragMouse(input.x, input.y);
            return;
        default:
            changeButton(input);
            return;
    }
}

void ofFrameLoop::deliverGuarded(const ofInput& input) {
    ofCallGuarded(callbackName(input.kind), [&input] { deliver(input); });
}

// ---- Escape ---------------------------------------------------------------------------------

void ofSetEscapeQuitsApp(bool quits) { bEscapeQuitsApp = quits; }

bool ofGetEscapeQuitsApp() { return bEscapeQuitsApp; }
