#include "ofAppEGLWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "ofConstants.h"
#include "ofExit.h"
#include "ofExitPath.h"
#include "ofFrameLoop.h"
#include "ofGLAllocator.h"
#include "ofGLExtensions.h"
#include "ofGraphics.h"
#include "ofSurface.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// One headless window per process, like the GLUT window: the state lives here and the
// constructor resets the settings.

namespace {

// The display, surface and context, once open() succeeded; they last the process.
EGLDisplay eglDisplay = EGL_NO_DISPLAY;  // the initialised display
EGLSurface eglSurface = EGL_NO_SURFACE;  // the pbuffer drawn into
EGLContext eglContext = EGL_NO_CONTEXT;  // compatibility profile, current on the main thread
int surfaceW = 0;                        // pbuffer size in pixels; scripted resizes keep it
int surfaceH = 0;

// The settings of a render; a new window starts from these.
struct RenderSettings {
    int windowMode = OF_WINDOWED;                     // the mode asked for; the size keeps
    int frameLimit = 0;                               // frames to render, 0 for no limit
    double virtualFrameRate = 60.0;                   // frames per second of virtual time
    ofAppEGLWindow::FrameCallback onFrame = nullptr;  // hands each finished frame on (saving it)
    ofAppEGLWindow::EndCallback onEnd = nullptr;      // finishes the output before the exit path
    ofAppEGLWindow::InputCallback onInput = nullptr;  // delivers the input due before a frame
};
RenderSettings render;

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
    if (render.onFrame) render.onFrame(ofFrameLoop::frameNum() + 1);
    glFlush();
    ofAdvanceVirtualTime();
}

// The end of a render: the output is completed first, so every frame drawn is kept, then the
// normal exit path (the sketch's exit, the exit event, its deletion).
[[noreturn]] void endRender(int status) {
    const bool completed = render.onEnd ? render.onEnd() : true;
    ofExit(completed ? status : 1);
    std::exit(completed ? status : 1);  // ofExit returns only from within the exit sequence
}

}  // namespace

// ---- Construction and settings --------------------------------------------------------------

ofAppEGLWindow::ofAppEGLWindow() { render = RenderSettings(); }

ofAppEGLWindow::~ofAppEGLWindow() {}

void ofAppEGLWindow::setFrameLimit(int frames) { render.frameLimit = frames > 0 ? frames : 0; }

void ofAppEGLWindow::setVirtualFrameRate(double framesPerSecond) {
    if (framesPerSecond > 0.0 && framesPerSecond < 1e9) render.virtualFrameRate = framesPerSecond;
}

double ofAppEGLWindow::getVirtualFrameRate() { return render.virtualFrameRate; }

void ofAppEGLWindow::setFrameCallback(FrameCallback callback) { render.onFrame = callback; }

void ofAppEGLWindow::setEndCallback(EndCallback callback) { render.onEnd = callback; }

void ofAppEGLWindow::setInputCallback(InputCallback callback) { render.onInput = callback; }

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
    ofTuneAllocatorForGL();
    EGLDisplay candidates[9];
    const int count = candidateDisplays(candidates, 9);
    for (int i = 0; i < count; ++i) {
        const ofEGLOpenResult result = openOn(candidates[i], width, height, error);
        if (result != ofEGLOpenResult::NoDisplay) {
            if (result == ofEGLOpenResult::Opened) {
                surfaceW = width;
                surfaceH = height;
                ofSetDrawableSize(width, height);  // the pbuffer: scripted resizes keep it
                ofFrameLoop::setSize(width, height);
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
    render.windowMode = screenMode;
}

void ofAppEGLWindow::initializeWindow() {
    ofFrameLoop::windowInitialized();
    // From here the runner restarts the counter, at frame 0 of virtual time.
    ofSetVirtualTime(render.virtualFrameRate);
}

void ofAppEGLWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    // A signal lets the current frame finish, then the render ends with every frame drawn
    // written: acting on it at the next idle pass would end by the signal's default action,
    // which skips the exit handlers that write the queued frames.
    ofInstallExitSignalHandlers(ofExitSignalMode::AfterFrame);
    // As the GLUT window's callbacks are: an exception out of the sketch ends the program through
    // the exit sequence with status 1, whose exit handlers still write the frames drawn so far.
    ofCallGuarded("setup", [app] { startApp(app); });
    for (;;) {
        if (ofFrameLoop::frameNum() > 0) ofCallGuarded("update", idle);
        ofCallGuarded("draw", display);
        if (const int signalNumber = ofPendingExitSignal()) endRender(128 + signalNumber);
        if (render.frameLimit > 0 && ofFrameLoop::frameNum() >= render.frameLimit) endRender(0);
    }
}

void ofAppEGLWindow::startApp(ofBaseApp* app) {
    ofFrameLoop::start(app);
    ofInput shown;  // as a window system reports a new window's size before its first frame
    shown.kind = ofInputKind::windowResized;
    shown.x = surfaceW;
    shown.y = surfaceH;
    ofFrameLoop::deliver(shown);
}

void ofAppEGLWindow::idle() { ofFrameLoop::idle(nullptr); }

void ofAppEGLWindow::display() {
    // Before the frame and after its idle pass, where GLUT delivers window-system input.
    if (render.onInput) render.onInput(ofFrameLoop::frameNum() + 1);
    ofFrameLoop::display(finishFrame);
}

ofPoint ofAppEGLWindow::getSurfaceSize() {
    return ofPoint(static_cast<float>(surfaceW), static_cast<float>(surfaceH), 0.0f);
}

ofPoint ofAppEGLWindow::getWindowPosition() { return ofPoint(0.0f, 0.0f, 0.0f); }

ofPoint ofAppEGLWindow::getScreenSize() { return getWindowSize(); }

// ---- Window operations ----------------------------------------------------------------------

int ofAppEGLWindow::getWindowMode() { return render.windowMode; }

void ofAppEGLWindow::setFullscreen(bool fullscreen) {
    if (render.windowMode == OF_GAME_SCREEN) return;
    render.windowMode = fullscreen ? OF_FULL_SCREEN : OF_WINDOWED;
}

void ofAppEGLWindow::toggleFullscreen() {
    if (render.windowMode == OF_GAME_SCREEN) return;
    render.windowMode = render.windowMode == OF_WINDOWED ? OF_FULL_SCREEN : OF_WINDOWED;
}

void ofAppEGLWindow::setWindowShape(int, int) {}

void ofAppEGLWindow::setWindowPosition(int, int) {}

void ofAppEGLWindow::showCursor() {}

void ofAppEGLWindow::hideCursor() {}

void ofAppEGLWindow::setWindowTitle(std::string) {}
