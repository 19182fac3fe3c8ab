#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "ofConstants.h"
#include "ofFrameLoop.h"
#include "ofGraphics.h"
#include "ofPlatformX11.h"
#include "ofUtils.h"

static_assert(GLUT_DOWN == OF_MOUSE_DOWN && GLUT_UP == OF_MOUSE_UP,
              "the mouse callback passes GLUT's button states through");

// ---- State ----------------------------------------------------------------------------------
// One GLUT window per process: the callbacks are plain functions, so the window's state lives
// here, shared by every instance. The constructor resets it.

namespace {

// clang-format off
int windowMode;                 // OF_WINDOWED, OF_FULL_SCREEN or OF_GAME_SCREEN
bool bNewScreenMode;            // a mode change waits for the next frame
int requestedWidth;             // size to restore when leaving full screen
int requestedHeight;
int nonFullScreenX;             // position to restore when leaving full screen
int nonFullScreenY;
int windowW;                    // current size in pixels, cached at creation and on resize
int windowH;
bool bLeavingFullScreen;        // GLUT is leaving full screen; the windowed shape comes next
// clang-format on

// GLUT keeps a pointer to argv for the life of the process.
char programName[] = "particles";
char* glutArgv[] = {programName, nullptr};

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
        if (ofFrameLoop::frameNum() > 0) glutPositionWindow(nonFullScreenX, nonFullScreenY);
        ofPlatformSetSystemUIHidden(false);
    }
    bNewScreenMode = false;
}

void sleepMicros(uint32_t micros) { usleep(static_cast<useconds_t>(micros)); }

void swapBuffers() { glutSwapBuffers(); }

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

ofAppGlutWindow::ofAppGlutWindow() {
    ofFrameLoop::reset();
    windowMode = OF_WINDOWED;
    bNewScreenMode = true;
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
    ofFrameLoop::windowInitialized();
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    startApp(app);
    glutMainLoop();
}

void ofAppGlutWindow::startApp(ofBaseApp* app) { ofFrameLoop::start(app); }

void ofAppGlutWindow::idle_cb() {
    ofFrameLoop::idle(sleepMicros);
    glutPostRedisplay();
}

void ofAppGlutWindow::display() {
    if (windowMode != OF_GAME_SCREEN && bNewScreenMode) applyWindowMode();
    ofFrameLoop::display(swapBuffers);
}

int ofAppGlutWindow::getFrameNum() { return ofFrameLoop::frameNum(); }

float ofAppGlutWindow::getFrameRate() { return ofFrameLoop::frameRate(); }

double ofAppGlutWindow::getLastFrameTime() { return ofFrameLoop::lastFrameTime(); }

void ofAppGlutWindow::setFrameRate(float targetRate) { ofFrameLoop::setFrameRate(targetRate); }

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

void ofAppGlutWindow::enableSetupScreen() { ofFrameLoop::setSetupScreen(true); }

void ofAppGlutWindow::disableSetupScreen() { ofFrameLoop::setSetupScreen(false); }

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
// Each one: the window's own state, then the frame loop's delivery (the sketch, then the hub).

void ofAppGlutWindow::resize_cb(int width, int height) {
    windowW = width;
    windowH = height;
    ofFrameLoop::resized(width, height);
}

void ofAppGlutWindow::keyboard_cb(unsigned char key, int, int) {
    ofFrameLoop::keyPressed(key);
    if (key == OF_KEY_ESC) exitApp();
}

void ofAppGlutWindow::keyboard_up_cb(unsigned char key, int, int) { ofFrameLoop::keyReleased(key); }

void ofAppGlutWindow::special_key_cb(int key, int, int) { ofFrameLoop::specialKeyPressed(key); }

void ofAppGlutWindow::special_key_up_cb(int key, int, int) { ofFrameLoop::specialKeyReleased(key); }

void ofAppGlutWindow::passive_motion_cb(int x, int y) { ofFrameLoop::mouseMoved(x, y); }

void ofAppGlutWindow::motion_cb(int x, int y) { ofFrameLoop::mouseDragged(x, y); }

// GLUT numbers the states as OF_MOUSE_DOWN and OF_MOUSE_UP do.
void ofAppGlutWindow::mouse_cb(int button, int state, int x, int y) {
    ofFrameLoop::mouseButton(button, state, x, y);
}
