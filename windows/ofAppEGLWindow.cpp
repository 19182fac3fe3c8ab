#include "ofAppEGLWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofExitPath.h"
#include "ofFrameLoop.h"
#include "ofGLExtensions.h"
#include "ofGraphics.h"
#include "ofInputPlayer.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// One headless window per process, like the GLUT window: the state lives here and the
// constructor resets the settings.

namespace {

// clang-format off
EGLDisplay eglDisplay = EGL_NO_DISPLAY;  // the initialised display, once open() succeeded
EGLSurface eglSurface = EGL_NO_SURFACE;  // the pbuffer drawn into
EGLContext eglContext = EGL_NO_CONTEXT;  // compatibility profile, current on the main thread
int windowW;                             // pbuffer size in pixels
int windowH;
int windowMode;                          // the mode asked for; the size never changes with it
int frameLimit;                          // frames to render, 0 for no limit
double virtualFrameRate;                 // frames per second of virtual time
ofAppEGLWindow::FrameCallback onFrame;   // hands each finished frame on (saving it)
ofAppEGLWindow::EndCallback onEnd;       // finishes the output before the exit path
volatile std::sig_atomic_t stopSignal;   // SIGINT, SIGTERM or SIGHUP seen in the render, else 0
// clang-format on

// ---- Opening the display --------------------------------------------------------------------

// The client extensions EGL offers before any display exists.
bool hasClientExtension(const char* name) {
    return ofHasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), name);
}

EGLDisplay platformDisplay(EGLenum platform, void* native) {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return EGL_NO_DISPLAY;
    return getDisplay(platform, native, nullptr);
}

// The candidates in order: Mesa's surfaceless platform (software or GPU, no window system),
// then every EGL device (a GPU driver without Mesa's platform).
int candidateDisplays(EGLDisplay* out, int capacity) {
    int count = 0;
    if (hasClientExtension("EGL_MESA_platform_surfaceless")) {
        out[count] = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
        if (out[count] != EGL_NO_DISPLAY) ++count;
    }
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (queryDevices && hasClientExtension("EGL_EXT_platform_device")) {
        EGLDeviceEXT devices[8];
        EGLint found = 0;
        if (queryDevices(8, devices, &found)) {
            for (EGLint i = 0; i < found && count < capacity; ++i) {
                out[count] = platformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i]);
                if (out[count] != EGL_NO_DISPLAY) ++count;
            }
        }
    }
    return count;
}

// A config for an RGBA8 pbuffer with depth that OpenGL (not GLES) can render to.
bool chooseConfig(EGLDisplay candidate, EGLConfig* config) {
    const EGLint attributes[] = {
        EGL_SURFACE_TYPE,
        EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE,
        EGL_OPENGL_BIT,
        EGL_RED_SIZE,
        8,
        EGL_GREEN_SIZE,
        8,
        EGL_BLUE_SIZE,
        8,
        EGL_ALPHA_SIZE,
        8,
        EGL_DEPTH_SIZE,
        24,
        EGL_NONE,
    };
    EGLint count = 0;
    return eglChooseConfig(candidate, attributes, config, 1, &count) && count == 1;
}

// The compatibility profile keeps immediate mode, client arrays and glBitmap; a display that
// does not know the profile attribute gets a plain request, which is a compatibility context.
EGLContext createContext(EGLDisplay candidate, EGLConfig config) {
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext created = eglCreateContext(candidate, config, EGL_NO_CONTEXT, compatibility);
    if (created == EGL_NO_CONTEXT) {
        created = eglCreateContext(candidate, config, EGL_NO_CONTEXT, nullptr);
    }
    return created;
}

void closeCandidate(EGLDisplay candidate, EGLSurface pbuffer, EGLContext created) {
    if (created != EGL_NO_CONTEXT) eglDestroyContext(candidate, created);
    if (pbuffer != EGL_NO_SURFACE) eglDestroySurface(candidate, pbuffer);
    eglTerminate(candidate);
}

// Tries one display; on success leaves it current in the file state.
ofEGLOpenResult openOn(EGLDisplay candidate, int width, int height, std::string& error) {
    EGLint major = 0, minor = 0;
    if (!eglInitialize(candidate, &major, &minor)) return ofEGLOpenResult::NoDisplay;
    EGLConfig config = nullptr;
    if (!eglBindAPI(EGL_OPENGL_API) || !chooseConfig(candidate, &config)) {
        eglTerminate(candidate);
        return ofEGLOpenResult::NoDisplay;
    }
    EGLint maxWidth = 0, maxHeight = 0;
    eglGetConfigAttrib(candidate, config, EGL_MAX_PBUFFER_WIDTH, &maxWidth);
    eglGetConfigAttrib(candidate, config, EGL_MAX_PBUFFER_HEIGHT, &maxHeight);
    // A display that reports no limit (0) is left to say no at the pbuffer itself.
    if ((maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight)) {
        error = "the size " + std::to_string(width) + "x" + std::to_string(height) +
                " is larger than this EGL display allows (at most " + std::to_string(maxWidth) +
                "x" + std::to_string(maxHeight) + "): choose a smaller size";
        eglTerminate(candidate);
        return ofEGLOpenResult::BadSize;
    }
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface pbuffer = eglCreatePbufferSurface(candidate, config, size);
    EGLContext created = pbuffer != EGL_NO_SURFACE ? createContext(candidate, config) : nullptr;
    if (created == EGL_NO_CONTEXT || !eglMakeCurrent(candidate, pbuffer, pbuffer, created)) {
        closeCandidate(candidate, pbuffer, created);
        return ofEGLOpenResult::NoDisplay;
    }
    eglDisplay = candidate;
    eglSurface = pbuffer;
    eglContext = created;
    return ofEGLOpenResult::Opened;
}

// ---- Frames ---------------------------------------------------------------------------------

// Stands for presenting the frame: the output sees it at its own time, then time moves on, so
// the statistics that follow measure exactly one frame period. The flush hands the frame to the
// renderer as a swap would: without it a software renderer may drop a frame that nothing reads
// when the next one clears, and a render would time frames that were never drawn.
void finishFrame() {
    if (onFrame) onFrame(ofFrameLoop::frameNum() + 1);
    glFlush();
    ofAdvanceVirtualTime();
}

// The first SIGINT, SIGTERM or SIGHUP lets the current frame finish; a second one, while the render
// is still finishing, ends the process at once by the signal's default action.
void noteStop(int signalNumber) {
    if (stopSignal) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    stopSignal = signalNumber;
}

// The end of a render: the output is completed first, so every frame drawn is kept, then the
// normal exit path (the sketch's exit, the exit event, its deletion).
[[noreturn]] void endRender(int status) {
    const bool completed = onEnd ? onEnd() : true;
    ofExit(completed ? status : 1);
    std::exit(completed ? status : 1);  // ofExit returns only from within the exit sequence
}

// ---- Scripted input ----
// What a window system would deliver, shaped as GLUT delivers it: the window's own state, then
// the frame loop's delivery (the sketch, then the hub; Escape ends the sketch), each guarded as
// the GLUT window guards its callbacks. The drawing surface keeps its size on a resize: a
// pbuffer cannot grow, and the frames of a render keep one size; the sketch hears the new size
// and draws for it.

void scriptedResize(int width, int height) {
    windowW = width;
    windowH = height;
    ofFrameLoop::resized(width, height);
}

const ofInputCallbacks kScriptedInput = {
    [](int w, int h) { ofCallGuarded("windowResized", [&] { scriptedResize(w, h); }); },
    [](unsigned char key, int, int) {
        ofCallGuarded("keyPressed", [&] { ofFrameLoop::keyPressed(key); });
    },
    [](unsigned char key, int, int) {
        ofCallGuarded("keyReleased", [&] { ofFrameLoop::keyReleased(key); });
    },
    [](int key, int, int) {
        ofCallGuarded("keyPressed", [&] { ofFrameLoop::specialKeyPressed(key); });
    },
    [](int key, int, int) {
        ofCallGuarded("keyReleased", [&] { ofFrameLoop::specialKeyReleased(key); });
    },
    [](int x, int y) { ofCallGuarded("mouseMoved", [&] { ofFrameLoop::mouseMoved(x, y); }); },
    [](int x, int y) { ofCallGuarded("mouseDragged", [&] { ofFrameLoop::mouseDragged(x, y); }); },
    [](int button, int state, int x, int y) {
        ofCallGuarded(state == OF_MOUSE_DOWN ? "mousePressed" : "mouseReleased",
                      [&] { ofFrameLoop::mouseButton(button, state, x, y); });
    },
};

}  // namespace

// ---- Construction and settings --------------------------------------------------------------

ofAppEGLWindow::ofAppEGLWindow() {
    ofFrameLoop::reset();
    windowMode = OF_WINDOWED;
    frameLimit = 0;
    virtualFrameRate = 60.0;
    onFrame = nullptr;
    onEnd = nullptr;
}

ofAppEGLWindow::~ofAppEGLWindow() {}

void ofAppEGLWindow::setFrameLimit(int frames) { frameLimit = frames > 0 ? frames : 0; }

void ofAppEGLWindow::setVirtualFrameRate(double framesPerSecond) {
    if (framesPerSecond > 0.0 && framesPerSecond < 1e9) virtualFrameRate = framesPerSecond;
}

double ofAppEGLWindow::getVirtualFrameRate() { return virtualFrameRate; }

void ofAppEGLWindow::setFrameCallback(FrameCallback callback) { onFrame = callback; }

void ofAppEGLWindow::setEndCallback(EndCallback callback) { onEnd = callback; }

ofEGLOpenResult ofAppEGLWindow::open(int width, int height, std::string& error) {
    if (eglDisplay != EGL_NO_DISPLAY) {
        error = "the headless window is already open";
        return ofEGLOpenResult::NoDisplay;
    }
    if (width < 1 || height < 1) {
        error = "the size " + std::to_string(width) + "x" + std::to_string(height) +
                " has no pixels: give a width and a height of at least 1";
        return ofEGLOpenResult::BadSize;
    }
    EGLDisplay candidates[9];
    const int count = candidateDisplays(candidates, 9);
    for (int i = 0; i < count; ++i) {
        const ofEGLOpenResult result = openOn(candidates[i], width, height, error);
        if (result != ofEGLOpenResult::NoDisplay) {
            if (result == ofEGLOpenResult::Opened) {
                windowW = width;
                windowH = height;
                ofSetupGraphicDefaults();
            }
            return result;
        }
    }
    error =
        "no EGL display for rendering without a screen: install Mesa's EGL "
        "(libegl-mesa0) or a GPU driver with EGL";
    return ofEGLOpenResult::NoDisplay;
}

// ---- Set-up and frame loop ------------------------------------------------------------------

void ofAppEGLWindow::setupOpenGL(int width, int height, int screenMode) {
    std::string error;
    const ofEGLOpenResult result = open(width, height, error);
    if (result != ofEGLOpenResult::Opened) {
        fprintf(stderr, "headless window: %s\n", error.c_str());
        std::exit(result == ofEGLOpenResult::BadSize ? 2 : 1);
    }
    windowMode = screenMode;
}

void ofAppEGLWindow::initializeWindow() {
    ofFrameLoop::windowInitialized();
    // From here the runner restarts the counter, at frame 0 of virtual time.
    ofSetVirtualTime(virtualFrameRate);
}

void ofAppEGLWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    stopSignal = 0;
    std::signal(SIGINT, noteStop);
    std::signal(SIGTERM, noteStop);
    // A hang-up too: the exit path's own handling would end by the signal's default action,
    // which skips the exit handlers that write the queued frames.
    std::signal(SIGHUP, noteStop);
    // As the GLUT window's callbacks are: an exception out of the sketch ends the program through
    // the exit sequence with status 1, whose exit handlers still write the frames drawn so far.
    ofCallGuarded("setup", [app] { startApp(app); });
    for (;;) {
        if (ofFrameLoop::frameNum() > 0) ofCallGuarded("update", idle);
        ofCallGuarded("draw", display);
        if (stopSignal) endRender(128 + stopSignal);
        if (frameLimit > 0 && ofFrameLoop::frameNum() >= frameLimit) endRender(0);
    }
}

void ofAppEGLWindow::startApp(ofBaseApp* app) {
    ofFrameLoop::start(app);
    ofFrameLoop::resized(windowW, windowH);
}

void ofAppEGLWindow::idle() { ofFrameLoop::idle(nullptr); }

void ofAppEGLWindow::display() {
    // Before the frame and after its idle pass, where GLUT delivers window-system input.
    ofPlayInput(ofFrameLoop::frameNum() + 1, kScriptedInput);
    ofFrameLoop::display(finishFrame);
}

int ofAppEGLWindow::getFrameNum() { return ofFrameLoop::frameNum(); }

float ofAppEGLWindow::getFrameRate() { return ofFrameLoop::frameRate(); }

double ofAppEGLWindow::getLastFrameTime() { return ofFrameLoop::lastFrameTime(); }

void ofAppEGLWindow::setFrameRate(float targetRate) { ofFrameLoop::setFrameRate(targetRate); }

ofPoint ofAppEGLWindow::getWindowSize() {
    return ofPoint(static_cast<float>(windowW), static_cast<float>(windowH), 0.0f);
}

ofPoint ofAppEGLWindow::getWindowPosition() { return ofPoint(0.0f, 0.0f, 0.0f); }

ofPoint ofAppEGLWindow::getScreenSize() { return getWindowSize(); }

void ofAppEGLWindow::enableSetupScreen() { ofFrameLoop::setSetupScreen(true); }

void ofAppEGLWindow::disableSetupScreen() { ofFrameLoop::setSetupScreen(false); }

// ---- Window operations ----------------------------------------------------------------------

int ofAppEGLWindow::getWindowMode() { return windowMode; }

void ofAppEGLWindow::setFullscreen(bool fullscreen) {
    if (windowMode == OF_GAME_SCREEN) return;
    windowMode = fullscreen ? OF_FULL_SCREEN : OF_WINDOWED;
}

void ofAppEGLWindow::toggleFullscreen() {
    if (windowMode == OF_GAME_SCREEN) return;
    windowMode = windowMode == OF_WINDOWED ? OF_FULL_SCREEN : OF_WINDOWED;
}

void ofAppEGLWindow::setWindowShape(int, int) {}

void ofAppEGLWindow::setWindowPosition(int, int) {}

void ofAppEGLWindow::showCursor() {}

void ofAppEGLWindow::hideCursor() {}

void ofAppEGLWindow::setWindowTitle(std::string) {}
