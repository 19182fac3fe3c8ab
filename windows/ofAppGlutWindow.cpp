#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <errno.h>
#include <unistd.h>

#include "ofConstants.h"
#include "ofExit.h"
#include "ofExitPath.h"
#include "ofFrameLoop.h"
#include "ofGLAllocator.h"
#include "ofGraphics.h"
#include "ofPlatformX11.h"
#include "ofSurface.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// One GLUT window per process: the callbacks are plain functions, so the window's state lives
// here, shared by every instance. The constructor resets it.

namespace {

struct GlutWindowState {
    int windowMode = OF_WINDOWED;  // OF_WINDOWED, OF_FULL_SCREEN or OF_GAME_SCREEN
    bool bNewScreenMode = true;    // a mode change waits for the next frame
    int requestedWidth = 0;        // size to restore when leaving full screen
    int requestedHeight = 0;
    int nonFullScreenX = -1;  // position to restore when leaving full screen
    int nonFullScreenY = -1;
    bool bLeavingFullScreen = false;  // GLUT is leaving full screen; the windowed shape comes next
    int modeInTransit = -1;      // the mode being entered until the geometry shows it; -1: none
    int transitStartMillis = 0;  // elapsed ms when that transition began
    int transitFrames = 0;       // frames since it began
    int maxWindowWidth = 0;      // the largest window the display and GL allow; 0: not known
    int maxWindowHeight = 0;
};
GlutWindowState state;

// X keeps window sizes in 16 bits and the server refuses anything above this.
constexpr int kXMaxWindowSide = 32767;
// freeglut never draws into a window 1 pixel wide or high.
constexpr int kMinWindowSide = 2;
// A window-mode change the geometry never confirms (a window manager that refuses full screen,
// or grants another size) is given up after this long, so later changes are not held forever.
constexpr int kTransitMaxMillis = 1000;
constexpr int kTransitMaxFrames = 600;

// GLUT keeps a pointer to argv for the life of the process; it names the program in its
// messages, and the window's class is named after it, so it is this program's own name.
char programName[256];
char* glutArgv[] = {programName, nullptr};

void setProgramName() {
    const char* name = program_invocation_short_name;
    snprintf(programName, sizeof programName, "%s", name && *name ? name : "ofruntime");
}

// ---- Window sizes ----

// The window-system part of the size limit: the screen and X's own limit.
void limitToScreen() {
    const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
    const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
    state.maxWindowWidth =
        screenWidth > 0 ? std::min(screenWidth, kXMaxWindowSide) : kXMaxWindowSide;
    state.maxWindowHeight =
        screenHeight > 0 ? std::min(screenHeight, kXMaxWindowSide) : kXMaxWindowSide;
}

// The GL part, once a context exists: a drawable larger than the viewport can address is one GL
// may fail to allocate.
void limitToViewport() {
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    if (dims[0] > 0)
        state.maxWindowWidth = std::min(state.maxWindowWidth, static_cast<int>(dims[0]));
    if (dims[1] > 0)
        state.maxWindowHeight = std::min(state.maxWindowHeight, static_cast<int>(dims[1]));
}

int clampSide(int side, int largest) {
    if (largest > 0) side = std::min(side, largest);
    return std::max(side, kMinWindowSide);
}

// A size asked of the window system, within what the display allows; warns when it differs.
void clampRequestedSize(const char* who, int& width, int& height) {
    const int askedWidth = width;
    const int askedHeight = height;
    width = clampSide(width, state.maxWindowWidth);
    height = clampSide(height, state.maxWindowHeight);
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
    const bool bTooLarge = (state.maxWindowWidth > 0 && width > state.maxWindowWidth) ||
                           (state.maxWindowHeight > 0 && height > state.maxWindowHeight);
    if (state.maxWindowWidth > 0) width = std::min(width, state.maxWindowWidth);
    if (state.maxWindowHeight > 0) height = std::min(height, state.maxWindowHeight);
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
    return !state.bLeavingFullScreen && width == state.requestedWidth &&
           height == state.requestedHeight;
}

void reshapeToWindowed() {
    glutReshapeWindow(state.requestedWidth, state.requestedHeight);
    // Before the first frame the window is where the window system put it.
    if (ofFrameLoop::frameNum() > 0) glutPositionWindow(state.nonFullScreenX, state.nonFullScreenY);
    ofPlatformSetSystemUIHidden(false);
}

void beginTransition(int mode) {
    state.modeInTransit = mode;
    state.transitStartMillis = ofGetElapsedTimeMillis();
    state.transitFrames = 0;
    if (mode == OF_FULL_SCREEN) {
        state.bLeavingFullScreen = false;
        // Remember where the window was at the moment of the switch.
        state.nonFullScreenX = glutGet(GLUT_WINDOW_X);
        state.nonFullScreenY = glutGet(GLUT_WINDOW_Y);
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
        state.bLeavingFullScreen = true;
        return;
    }
    state.bLeavingFullScreen = false;
    const bool bSameSize = glutGet(GLUT_WINDOW_WIDTH) == state.requestedWidth &&
                           glutGet(GLUT_WINDOW_HEIGHT) == state.requestedHeight;
    reshapeToWindowed();
    // A reshape to the size the window has already changes no geometry: nothing to wait for.
    if (bSameSize) state.modeInTransit = -1;
}

// Whether the transition under way has finished (or been given up); moves a leave from full
// screen on to its reshape once GLUT has left.
bool transitionOver() {
    ++state.transitFrames;
    if (state.modeInTransit == OF_WINDOWED && state.bLeavingFullScreen &&
        !glutGet(GLUT_FULL_SCREEN)) {
        state.bLeavingFullScreen = false;
        reshapeToWindowed();
    } else if (geometryShows(state.modeInTransit, glutGet(GLUT_WINDOW_WIDTH),
                             glutGet(GLUT_WINDOW_HEIGHT))) {
        return true;
    }
    const int waited = ofGetElapsedTimeMillis() - state.transitStartMillis;
    return waited >= kTransitMaxMillis || state.transitFrames >= kTransitMaxFrames;
}

// At the start of a frame: finishes the transition under way, then begins the one asked for.
void applyWindowMode() {
    if (state.modeInTransit != -1) {
        if (!transitionOver()) return;
        state.modeInTransit = -1;
    }
    if (!state.bNewScreenMode) return;
    state.bNewScreenMode = false;
    if (state.windowMode == OF_FULL_SCREEN || state.windowMode == OF_WINDOWED)
        beginTransition(state.windowMode);
}

// ---- Input ----
// GLUT's callbacks in the frame loop's terms.

ofInput keyInput(ofInputKind kind, int code) {
    ofInput input;
    input.kind = kind;
    input.key = code;
    return input;
}

ofInput pointerInput(ofInputKind kind, int x, int y) {
    ofInput input;
    input.kind = kind;
    input.x = x;
    input.y = y;
    return input;
}

ofInput buttonInput(int button, int state, int x, int y) {
    ofInput input = pointerInput(state == GLUT_DOWN ? ofInputKind::mousePressed
                                 : state == GLUT_UP ? ofInputKind::mouseReleased
                                                    : ofInputKind::mouseOther,
                                 x, y);
    input.button = button;
    return input;
}

void sleepMicros(uint32_t micros) { usleep(static_cast<useconds_t>(micros)); }

// One line on standard error before glutInit fails on the same display with its own line and
// status 1.
void reportNoDisplay() {
    const char* name = getenv("DISPLAY");
    const std::string which = name && *name ? std::string("DISPLAY=") + name + " cannot be opened"
                                            : std::string("DISPLAY is not set");
    fprintf(stderr,
            "ofAppGlutWindow: no display (%s): set DISPLAY to a running X server, or render "
            "without one with OF_HEADLESS=1 (or scripts/render)\n",
            which.c_str());
}

void swapBuffers() { glutSwapBuffers(); }

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

ofAppGlutWindow::ofAppGlutWindow() {
    // The display's limits stay known from an earlier window; everything else starts anew.
    const int maxWidth = state.maxWindowWidth, maxHeight = state.maxWindowHeight;
    state = GlutWindowState();
    state.maxWindowWidth = maxWidth;
    state.maxWindowHeight = maxHeight;
}

ofAppGlutWindow::~ofAppGlutWindow() {}

// ---- Set-up and frame loop ------------------------------------------------------------------

void ofAppGlutWindow::setupOpenGL(int width, int height, int screenMode) {
    int argc = 1;
    setProgramName();
    // freeglut's own word is only "failed to open display": say first what to do about it. The
    // choice stays the user's: a sketch asked for a window never renders headless unasked.
    if (!ofPlatformCanOpenDisplay()) reportNoDisplay();
    ofPlatformOnDisplayLost(ofExitOnDisplayLost);
    ofTuneAllocatorForGL();
    glutInit(&argc, glutArgv);
    if (!displayString.empty()) {
        glutInitDisplayString(displayString.c_str());
    } else {
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    }

    state.windowMode = screenMode;
    state.bNewScreenMode = true;  // the first frame applies the mode

    if (screenMode != OF_GAME_SCREEN) {
        // Beyond the screen, X's limit or GL's, a window crashes in the first swap or wraps
        // around; below 2 pixels freeglut substitutes its own default size.
        limitToScreen();
        const int askedWidth = width;
        const int askedHeight = height;
        width = clampSide(width, state.maxWindowWidth);
        height = clampSide(height, state.maxWindowHeight);
        glutInitWindowSize(width, height);
        glutCreateWindow("");
        // freeglut gives a window with no title no class: name it after the program.
        ofPlatformSetWindowClass(programName);
        limitToViewport();
        width = clampSide(width, state.maxWindowWidth);
        height = clampSide(height, state.maxWindowHeight);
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
        state.requestedWidth = glutGet(GLUT_WINDOW_WIDTH);
        state.requestedHeight = glutGet(GLUT_WINDOW_HEIGHT);
    } else {
        char gameMode[64];
        snprintf(gameMode, sizeof gameMode, "%dx%d:%d@%d", width, height, 32, 60);
        glutGameModeString(gameMode);
        if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
            ofLog(OF_ERROR, "game mode error: selected format (%s) not available \n", gameMode);
        }
        glutEnterGameMode();
    }

    ofSetDrawableSize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    ofFrameLoop::setSize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

// GLUT calls these, never the callbacks themselves: an exception from the sketch or a listener
// stops here, before it could unwind through GLUT's C frames, and ends the program cleanly.
void ofAppGlutWindow::initializeWindow() {
    glutMouseFunc([](int button, int state, int x, int y) {
        ofFrameLoop::deliverGuarded(buttonInput(button, state, x, y));
    });
    glutMotionFunc([](int x, int y) {
        ofFrameLoop::deliverGuarded(pointerInput(ofInputKind::mouseDragged, x, y));
    });
    glutPassiveMotionFunc([](int x, int y) {
        ofFrameLoop::deliverGuarded(pointerInput(ofInputKind::mouseMoved, x, y));
    });
    glutIdleFunc([] { ofCallGuarded("update", idle_cb); });
    glutDisplayFunc([] { ofCallGuarded("draw", display); });
    glutKeyboardFunc([](unsigned char key, int, int) {
        ofFrameLoop::deliverGuarded(keyInput(ofInputKind::keyPressed, key));
    });
    glutKeyboardUpFunc([](unsigned char key, int, int) {
        ofFrameLoop::deliverGuarded(keyInput(ofInputKind::keyReleased, key));
    });
    glutSpecialFunc([](int key, int, int) {
        ofFrameLoop::deliverGuarded(keyInput(ofInputKind::keyPressed, key | OF_SPECIAL_KEY_BASE));
    });
    glutSpecialUpFunc([](int key, int, int) {
        ofFrameLoop::deliverGuarded(keyInput(ofInputKind::keyReleased, key | OF_SPECIAL_KEY_BASE));
    });
    // The window's own state comes first here, so the whole callback is guarded.
    glutReshapeFunc([](int width, int height) {
        ofCallGuarded("windowResized", [&] { resize_cb(width, height); });
    });
    ofFrameLoop::windowInitialized();
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    ofCallGuarded("setup", [app] { startApp(app); });
    glutMainLoop();
}

void ofAppGlutWindow::startApp(ofBaseApp* app) { ofFrameLoop::start(app); }

void ofAppGlutWindow::idle_cb() {
    // While the frame wait goes on, GLUT takes in input and idles again; no frame is drawn.
    if (ofFrameLoop::idle(sleepMicros)) glutPostRedisplay();
}

void ofAppGlutWindow::display() {
    if (state.windowMode != OF_GAME_SCREEN) applyWindowMode();
    ofFrameLoop::display(swapBuffers);
}

ofPoint ofAppGlutWindow::getWindowPosition() {
    return ofPoint(static_cast<float>(glutGet(GLUT_WINDOW_X)),
                   static_cast<float>(glutGet(GLUT_WINDOW_Y)), 0.0f);
}

ofPoint ofAppGlutWindow::getScreenSize() {
    return ofPoint(static_cast<float>(glutGet(GLUT_SCREEN_WIDTH)),
                   static_cast<float>(glutGet(GLUT_SCREEN_HEIGHT)), 0.0f);
}

void ofAppGlutWindow::setVerticalSync(bool sync) { ofPlatformSetSwapInterval(sync ? 1 : 0); }

// ---- Window operations ----------------------------------------------------------------------

int ofAppGlutWindow::getWindowMode() { return state.windowMode; }

void ofAppGlutWindow::setFullscreen(bool fullscreen) {
    if (state.windowMode == OF_GAME_SCREEN) return;
    const int wanted = fullscreen ? OF_FULL_SCREEN : OF_WINDOWED;
    if (state.windowMode != wanted) {
        state.windowMode = wanted;
        state.bNewScreenMode = true;
    }
}

void ofAppGlutWindow::toggleFullscreen() {
    if (state.windowMode == OF_GAME_SCREEN) return;
    state.windowMode = state.windowMode == OF_WINDOWED ? OF_FULL_SCREEN : OF_WINDOWED;
    state.bNewScreenMode = true;
}

void ofAppGlutWindow::setWindowShape(int width, int height) {
    clampRequestedSize("ofSetWindowShape", width, height);
    glutReshapeWindow(width, height);
    state.requestedWidth = width;
    state.requestedHeight = height;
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
// Each one: the window's own state, then the frame loop's delivery (the sketch, then the hub).

void ofAppGlutWindow::resize_cb(int width, int height) {
    clampDeliveredSize(width, height);
    if (state.modeInTransit != -1 && geometryShows(state.modeInTransit, width, height))
        state.modeInTransit = -1;
    ofSetDrawableSize(width, height);  // the window system's size is the drawable's
    ofInput input;
    input.kind = ofInputKind::windowResized;
    input.x = width;
    input.y = height;
    ofFrameLoop::deliver(input);
}

// Escape, after its delivery, ends the program in the frame loop (unless ofSetEscapeQuitsApp
// turned that off).
void ofAppGlutWindow::keyboard_cb(unsigned char key, int, int) {
    ofFrameLoop::deliver(keyInput(ofInputKind::keyPressed, key));
}

void ofAppGlutWindow::keyboard_up_cb(unsigned char key, int, int) {
    ofFrameLoop::deliver(keyInput(ofInputKind::keyReleased, key));
}

void ofAppGlutWindow::special_key_cb(int key, int, int) {
    ofFrameLoop::deliver(keyInput(ofInputKind::keyPressed, key | OF_SPECIAL_KEY_BASE));
}

void ofAppGlutWindow::special_key_up_cb(int key, int, int) {
    ofFrameLoop::deliver(keyInput(ofInputKind::keyReleased, key | OF_SPECIAL_KEY_BASE));
}

void ofAppGlutWindow::passive_motion_cb(int x, int y) {
    ofFrameLoop::deliver(pointerInput(ofInputKind::mouseMoved, x, y));
}

void ofAppGlutWindow::motion_cb(int x, int y) {
    ofFrameLoop::deliver(pointerInput(ofInputKind::mouseDragged, x, y));
}

void ofAppGlutWindow::mouse_cb(int button, int state, int x, int y) {
    ofFrameLoop::deliver(buttonInput(button, state, x, y));
}
