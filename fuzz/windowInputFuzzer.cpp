// window_input_fuzzer: libFuzzer drives the GLUT window with arbitrary sequences of
// window-system callbacks, idle passes, frames and window-mode requests, on a real window (Xvfb,
// Mesa), against a sketch that writes down what reaches it. After every step it checks what the
// window promises:
//   - window modes: after setFullscreen(b) the mode is b ? OF_FULL_SCREEN : OF_WINDOWED, a toggle
//     flips windowed and full screen, and nothing else changes the mode;
//   - mouse gating: no mouse callback reaches the sketch or the hub while getFrameNum() is 0;
//     afterwards mouseX/mouseY are the latest accepted position, a drag reports the button of
//     the latest button change, and a button change calls the sketch as its state says;
//   - key codes: an ordinary key arrives as its code 0..255, a special key as code | 256;
//   - a resize reaches the sketch clamped to the screen and to 0;
//   - ofGetWidth/ofGetHeight equal the latest resize the sketch heard of (the fuzzer's own, or a
//     real one that GLUT delivered while its events were pumped), and a frame's viewport is that
//     size with a height of at least 1.
// A broken promise prints what happened and aborts, so libFuzzer keeps the input.
//
// Input: a sequence of operations, each an opcode byte followed by its arguments (little-endian;
// a short tail reads as zeros):
//   0 resize(w: i16, h: i16)           7 mouse_cb(button, state, x, y: i32)
//   1 keyboard_cb(key: u8)             8 idle_cb
//   2 keyboard_up_cb(key: u8)          9 display
//   3 special_key_cb(code: i32)       10 setFullscreen(bit 0 of a u8)
//   4 special_key_up_cb(code: i32)    11 toggleFullscreen
//   5 passive_motion_cb(x, y: i32)    12 one round of GLUT's own event dispatch
//   6 motion_cb(x, y: i32)            13 mouse_cb(button: u8 % 4, state: u8 % 3, x, y: i16)
// The opcode is taken modulo 14. Escape's key press (27) is skipped: it ends the process by
// design. Sizes are 16-bit, as the X protocol carries them; a float holds every such value
// exactly, which ofGetWidth's round trip through the window's float size needs.
//
// Every input starts from a freshly constructed window state (no frame drawn, windowed, the
// window shape 1024x768 requested) with the recording sketch attached. Frames cost real
// rendering, and full screen resizes the real window to the whole screen, so an input runs at
// most kMaxOperations operations, of which at most kMaxFrames draw or pump GLUT's events.
#include <GL/freeglut.h>
#include <Poco/Delegate.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"

namespace {

constexpr int kMaxOperations = 256;
constexpr int kMaxFrames = 6;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// ---- State ----------------------------------------------------------------------------------

ofAppGlutWindow* window = nullptr;  // the one window, opened in LLVMFuzzerInitialize
using fuzz::Input;
using fuzz::step;  // the operation being run, and its name, for failure messages
using fuzz::stepName;

// ---- Failures -------------------------------------------------------------------------------

void require(bool ok, const char* promise, long actual = 0, long expected = 0) {
    fuzz::require(ok, "window_input_fuzzer", promise, actual, expected);
}

void requireEqual(long actual, long expected, const char* promise) {
    require(actual == expected, promise, actual, expected);
}

// ---- The recording sketch and hub listener --------------------------------------------------

struct MouseCall {
    int kind;  // 0 moved, 1 dragged, 2 pressed, 3 released, 4 released()
    int x, y, button;
};

class RecordingApp : public ofBaseApp {
public:
    void setup() override {
        pressed.clear();
        released.clear();
        mouse.clear();
        resizes = 0;
        lastWidth = kWidth;
        lastHeight = kHeight;
    }
    void windowResized(int width, int height) override {
        requireEqual(ofGetWidth(), width, "the width is stored before windowResized");
        requireEqual(ofGetHeight(), height, "the height is stored before windowResized");
        lastWidth = width;
        lastHeight = height;
        ++resizes;
    }
    void keyPressed(int key) override { pressed.push_back(key); }
    void keyReleased(int key) override { released.push_back(key); }
    void mouseMoved(int x, int y) override { record({0, x, y, 0}); }
    void mouseDragged(int x, int y, int button) override { record({1, x, y, button}); }
    void mousePressed(int x, int y, int button) override { record({2, x, y, button}); }
    void mouseReleased(int x, int y, int button) override { record({3, x, y, button}); }
    void mouseReleased() override { record({4, 0, 0, 0}); }

    void record(const MouseCall& call) {
        require(window->getFrameNum() > 0, "no mouse callback before the first frame",
                window->getFrameNum(), 1);
        require(mouseX == call.x || call.kind == 4, "mouseX is set before the callback", mouseX,
                call.x);
        require(mouseY == call.y || call.kind == 4, "mouseY is set before the callback", mouseY,
                call.y);
        mouse.push_back(call);
    }

    std::vector<int> pressed;
    std::vector<int> released;
    std::vector<MouseCall> mouse;
    int resizes = 0;
    int lastWidth = kWidth;
    int lastHeight = kHeight;
} app;

struct HubRecorder {
    void onKeyPressed(const void*, ofKeyEventArgs& args) {
        lastPressed = args.key;
        ++keys;
    }
    void onKeyReleased(const void*, ofKeyEventArgs& args) {
        lastReleased = args.key;
        ++keys;
    }
    void onMouse(const void*, ofMouseEventArgs& args) {
        require(window->getFrameNum() > 0, "no mouse event before the first frame",
                window->getFrameNum(), 1);
        last = args;
        ++mouseEvents;
    }
    void onMoved(const void* sender, ofMouseEventArgs& args) {
        requireEqual(args.button, 0, "mouseMoved events carry button 0");
        onMouse(sender, args);
    }

    int lastPressed = 0;
    int lastReleased = 0;
    long keys = 0;
    ofMouseEventArgs last;
    long mouseEvents = 0;
} hub;

// ---- What the window must do ----------------------------------------------------------------

// The fuzzer's own account of the window, next to the window's.
struct Model {
    int mode = OF_WINDOWED;
    int dragButton = 0;  // the button of the latest accepted button change
    int frames = 0;      // frames drawn or events pumped in this input
};

void startInput(Model& model) {
    // Constructing a window resets the window's module state, the one window's included: no
    // frame drawn, windowed with a mode change pending, no button, nothing requested.
    { ofAppGlutWindow reset; }
    // Leaving full screen restores this size; it also undoes what the previous input did to the
    // real window's shape.
    window->setWindowShape(kWidth, kHeight);
    ofAppGlutWindow::resize_cb(kWidth, kHeight);
    ofAppGlutWindow::startApp(&app);
    model = Model();
    requireEqual(window->getFrameNum(), 0, "a new window has drawn no frame");
    requireEqual(window->getWindowMode(), OF_WINDOWED, "a new window is windowed");
}

void mouseInput(Model& model, int kind, int button, int state, int x, int y) {
    const bool accepted = window->getFrameNum() > 0;
    const size_t calls = app.mouse.size();
    const long events = hub.mouseEvents;
    const int oldX = app.mouseX;
    const int oldY = app.mouseY;
    if (kind == 0) ofAppGlutWindow::passive_motion_cb(x, y);
    if (kind == 1) ofAppGlutWindow::motion_cb(x, y);
    if (kind == 2) ofAppGlutWindow::mouse_cb(button, state, x, y);

    if (!accepted) {
        requireEqual(static_cast<long>(app.mouse.size()), static_cast<long>(calls),
                     "mouse input before the first frame reaches no sketch callback");
        requireEqual(hub.mouseEvents, events,
                     "mouse input before the first frame notifies nothing");
        requireEqual(app.mouseX, oldX, "mouse input before the first frame leaves mouseX");
        requireEqual(app.mouseY, oldY, "mouse input before the first frame leaves mouseY");
        return;
    }
    requireEqual(app.mouseX, x, "mouseX is the latest accepted position");
    requireEqual(app.mouseY, y, "mouseY is the latest accepted position");
    const MouseCall* added = app.mouse.data() + calls;
    const long newCalls = static_cast<long>(app.mouse.size() - calls);
    if (kind == 0 || kind == 1) {
        requireEqual(newCalls, 1, "one motion, one sketch callback");
        requireEqual(added[0].kind, kind,
                     "motion without a button is mouseMoved, with one mouseDragged");
        requireEqual(added[0].button, kind == 1 ? model.dragButton : 0,
                     "a drag reports the button of the latest button change");
        requireEqual(hub.mouseEvents, events + 1, "one motion, one hub event");
        return;
    }
    model.dragButton = button;
    if (state == GLUT_DOWN) {
        requireEqual(newCalls, 1, "a press calls mousePressed once");
        requireEqual(added[0].kind, 2, "a press calls mousePressed");
        requireEqual(added[0].button, button, "mousePressed gets the button");
        requireEqual(hub.mouseEvents, events + 1, "a press notifies mousePressed");
    } else if (state == GLUT_UP) {
        requireEqual(newCalls, 2, "a release calls both mouseReleased forms");
        requireEqual(added[0].kind, 3, "a release calls mouseReleased(x, y, button) first");
        requireEqual(added[0].button, button, "mouseReleased gets the button");
        requireEqual(added[1].kind, 4, "then mouseReleased()");
        requireEqual(hub.mouseEvents, events + 1, "a release notifies mouseReleased");
    } else {
        requireEqual(newCalls, 0, "a button state other than down and up calls nothing");
        requireEqual(hub.mouseEvents, events,
                     "a button state other than down and up notifies nothing");
    }
    if (state == GLUT_DOWN || state == GLUT_UP) {
        requireEqual(hub.last.x, x, "the hub record carries x");
        requireEqual(hub.last.y, y, "the hub record carries y");
        requireEqual(hub.last.button, button, "the hub record carries the button");
    }
}

void keyInput(int kind, int code) {
    const long keys = hub.keys;
    if (kind == 1) {
        const size_t before = app.pressed.size();
        ofAppGlutWindow::keyboard_cb(static_cast<unsigned char>(code), 0, 0);
        requireEqual(static_cast<long>(app.pressed.size()), static_cast<long>(before + 1),
                     "a key press calls keyPressed once");
        requireEqual(app.pressed.back(), code, "an ordinary key arrives as its code 0..255");
        requireEqual(hub.lastPressed, code, "the hub hears the same code");
    } else if (kind == 2) {
        ofAppGlutWindow::keyboard_up_cb(static_cast<unsigned char>(code), 0, 0);
        requireEqual(app.released.back(), code, "an ordinary key arrives as its code 0..255");
        requireEqual(hub.lastReleased, code, "the hub hears the same code");
    } else if (kind == 3) {
        ofAppGlutWindow::special_key_cb(code, 0, 0);
        requireEqual(app.pressed.back(), code | OF_SPECIAL_KEY_BASE, "a special key is code | 256");
        requireEqual(hub.lastPressed, code | OF_SPECIAL_KEY_BASE, "the hub hears the same code");
    } else {
        ofAppGlutWindow::special_key_up_cb(code, 0, 0);
        requireEqual(app.released.back(), code | OF_SPECIAL_KEY_BASE,
                     "a special key is code | 256");
        requireEqual(hub.lastReleased, code | OF_SPECIAL_KEY_BASE, "the hub hears the same code");
    }
    requireEqual(hub.keys, keys + 1, "one key, one hub event");
}

void frame(Model& model) {
    const int before = window->getFrameNum();
    ofAppGlutWindow::display();
    requireEqual(window->getFrameNum(), before + 1, "a frame counts one");
    // GL clamps a viewport to its largest size and rejects a negative one; within those
    // limits the frame's viewport is the cached size with a height of at least 1.
    const int width = ofGetWidth();
    const int height = ofGetHeight();
    if (width >= 0 && width <= 8192 && height <= 8192) {
        GLint viewport[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        requireEqual(viewport[2], width, "the viewport is as wide as the window");
        requireEqual(viewport[3], height > 0 ? height : 1,
                     "the viewport is the window's height, at least 1");
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    ++model.frames;
}

void run(Model& model, Input& input) {
    const uint8_t opcode = input.u8() % 14;
    switch (opcode) {
        case 0: {
            stepName = "resize_cb";
            const int width = input.i16();
            const int height = input.i16();
            const int resizes = app.resizes;
            ofAppGlutWindow::resize_cb(width, height);
            requireEqual(app.resizes, resizes + 1, "a resize calls windowResized once");
            // A delivered size is clamped to the screen (within X's and GL's limits) and to 0.
            requireEqual(app.lastWidth, std::clamp(width, 0, glutGet(GLUT_SCREEN_WIDTH)),
                         "windowResized gets the width, clamped to the screen");
            requireEqual(app.lastHeight, std::clamp(height, 0, glutGet(GLUT_SCREEN_HEIGHT)),
                         "windowResized gets the height, clamped to the screen");
            break;
        }
        case 1:
        case 2: {
            stepName = opcode == 1 ? "keyboard_cb" : "keyboard_up_cb";
            const int key = input.u8();
            if (opcode == 1 && key == OF_KEY_ESC) break;  // ends the process by design
            keyInput(opcode, key);
            break;
        }
        case 3:
        case 4:
            stepName = opcode == 3 ? "special_key_cb" : "special_key_up_cb";
            keyInput(opcode, input.i32());
            break;
        case 5:
        case 6: {
            stepName = opcode == 5 ? "passive_motion_cb" : "motion_cb";
            const int x = input.i32();
            const int y = input.i32();
            mouseInput(model, opcode - 5, 0, 0, x, y);
            break;
        }
        case 7: {
            stepName = "mouse_cb";
            const int button = input.i32();
            const int state = input.i32();
            const int x = input.i32();
            const int y = input.i32();
            mouseInput(model, 2, button, state, x, y);
            break;
        }
        case 13: {
            stepName = "mouse_cb (small)";
            const int button = input.u8() % 4;
            const int state = input.u8() % 3;
            const int x = input.i16();
            const int y = input.i16();
            mouseInput(model, 2, button, state, x, y);
            break;
        }
        case 8: {
            stepName = "idle_cb";
            const int frames = window->getFrameNum();
            ofAppGlutWindow::idle_cb();
            requireEqual(window->getFrameNum(), frames, "an idle pass draws no frame");
            break;
        }
        case 9:
            stepName = "display";
            if (model.frames < kMaxFrames) frame(model);
            break;
        case 10: {
            stepName = "setFullscreen";
            const bool fullscreen = input.u8() & 1;
            window->setFullscreen(fullscreen);
            model.mode = fullscreen ? OF_FULL_SCREEN : OF_WINDOWED;
            break;
        }
        case 11:
            stepName = "toggleFullscreen";
            window->toggleFullscreen();
            model.mode = model.mode == OF_WINDOWED ? OF_FULL_SCREEN : OF_WINDOWED;
            break;
        case 12: {
            stepName = "glutMainLoopEvent";
            if (model.frames >= kMaxFrames) break;
            const int frames = window->getFrameNum();
            glutMainLoopEvent();
            require(window->getFrameNum() >= frames, "frames never count down",
                    window->getFrameNum(), frames);
            ++model.frames;
            break;
        }
    }
    requireEqual(window->getWindowMode(), model.mode, "the window mode follows the requests");
    requireEqual(ofGetWidth(), app.lastWidth, "ofGetWidth is the latest resize");
    requireEqual(ofGetHeight(), app.lastHeight, "ofGetHeight is the latest resize");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!getenv("DISPLAY")) {
        fprintf(stderr,
                "window_input_fuzzer: needs an X display (run it through scripts/with-xvfb)\n");
        exit(1);
    }
    static ofAppGlutWindow theWindow;
    window = &theWindow;
    ofSetupOpenGL(window, kWidth, kHeight, OF_WINDOWED);
    // GLUT's own dispatch (operation 12) delivers real resizes and frames through the same
    // callbacks.
    window->initializeWindow();
    ofEvents.keyPressed += Poco::delegate(&hub, &HubRecorder::onKeyPressed);
    ofEvents.keyReleased += Poco::delegate(&hub, &HubRecorder::onKeyReleased);
    ofEvents.mouseMoved += Poco::delegate(&hub, &HubRecorder::onMoved);
    ofEvents.mouseDragged += Poco::delegate(&hub, &HubRecorder::onMouse);
    ofEvents.mousePressed += Poco::delegate(&hub, &HubRecorder::onMouse);
    ofEvents.mouseReleased += Poco::delegate(&hub, &HubRecorder::onMouse);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model model;
    step = 0;
    stepName = "start";
    startInput(model);
    Input input(data, size);
    for (step = 1; step <= kMaxOperations && !input.done(); ++step) run(model, input);
    return 0;
}
