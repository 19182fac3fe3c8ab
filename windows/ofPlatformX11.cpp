#include "ofPlatformX11.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ofGLExtensions.h"

// ---- Extension lists ------------------------------------------------------------------------

ofSwapControl ofChooseSwapControl(const char* glxExtensions) {
    if (ofHasExtension(glxExtensions, "GLX_EXT_swap_control")) return ofSwapControl::EXT;
    if (ofHasExtension(glxExtensions, "GLX_MESA_swap_control")) return ofSwapControl::MESA;
    if (ofHasExtension(glxExtensions, "GLX_SGI_swap_control")) return ofSwapControl::SGI;
    return ofSwapControl::NoExtension;
}

// ---- Swap interval --------------------------------------------------------------------------

namespace {

using SwapIntervalEXT = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMESA = int (*)(unsigned int);
using GetSwapIntervalMESA = int (*)();
using SwapIntervalSGI = int (*)(int);

struct CurrentContext {
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    ofSwapControl control = ofSwapControl::NoExtension;
};

// The extension list of the display that the current context draws on. Only the list that
// glXQueryExtensionsString returns counts: an extension the client library knows but the server
// does not offer crashes or raises an X error when used.
CurrentContext currentContext() {
    CurrentContext context;
    if (!glXGetCurrentContext()) return context;
    context.display = glXGetCurrentDisplay();
    context.drawable = glXGetCurrentDrawable();
    if (!context.display || !context.drawable) return context;
    context.control = ofChooseSwapControl(
        glXQueryExtensionsString(context.display, DefaultScreen(context.display)));
    return context;
}

template <typename Function>
Function glxFunction(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// X errors during a swap-interval call are answered by the default handler with exit(1); a
// refused interval is no reason to end the sketch, so they are swallowed for the call.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

template <typename Call>
bool withoutXErrors(Display* display, Call call) {
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const bool ok = call();
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok;
}

}  // namespace

ofSwapControl ofCurrentSwapControl() { return currentContext().control; }

bool ofPlatformSetSwapInterval(int interval) {
    const CurrentContext context = currentContext();
    switch (context.control) {
        case ofSwapControl::EXT: {
            auto set = glxFunction<SwapIntervalEXT>("glXSwapIntervalEXT");
            if (!set) return false;
            return withoutXErrors(context.display, [&] {
                set(context.display, context.drawable, interval);
                return true;
            });
        }
        case ofSwapControl::MESA: {
            auto set = glxFunction<SwapIntervalMESA>("glXSwapIntervalMESA");
            if (!set || interval < 0) return false;
            return withoutXErrors(context.display,
                                  [&] { return set(static_cast<unsigned>(interval)) == 0; });
        }
        case ofSwapControl::SGI: {
            // This extension has no interval 0: sync cannot be turned off through it.
            auto set = glxFunction<SwapIntervalSGI>("glXSwapIntervalSGI");
            if (!set || interval <= 0) return false;
            return withoutXErrors(context.display, [&] { return set(interval) == 0; });
        }
        case ofSwapControl::NoExtension:
            break;
    }
    return false;
}

int ofPlatformGetSwapInterval() {
    const CurrentContext context = currentContext();
    if (context.control == ofSwapControl::EXT) {
        unsigned int value = 0;
        glXQueryDrawable(context.display, context.drawable, GLX_SWAP_INTERVAL_EXT, &value);
        return static_cast<int>(value);
    }
    if (context.control == ofSwapControl::MESA) {
        auto get = glxFunction<GetSwapIntervalMESA>("glXGetSwapIntervalMESA");
        return get ? get() : -1;
    }
    return -1;
}

// ---- The window's class ---------------------------------------------------------------------

void ofPlatformSetWindowClass(const char* name) {
    if (!name || !glXGetCurrentContext()) return;
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (!display || !window) return;
    XClassHint hint;
    hint.res_name = const_cast<char*>(name);  // Xlib only reads them
    hint.res_class = const_cast<char*>(name);
    XSetClassHint(display, window, &hint);
    XFlush(display);
}

// ---- A lost connection ----------------------------------------------------------------------

namespace {

void (*onDisplayLost)() = nullptr;  // what ofPlatformOnDisplayLost was given

int displayLost(Display*) {
    if (onDisplayLost) onDisplayLost();
    return 0;  // not reached when the handler ends the process; Xlib then exits itself
}

}  // namespace

bool ofPlatformCanOpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

void ofPlatformOnDisplayLost(void (*lost)()) {
    onDisplayLost = lost;
    XSetIOErrorHandler(lost ? displayLost : nullptr);
}

// ---- The desktop's panels -------------------------------------------------------------------

namespace {

// True when the running window manager announces the EWMH state atom in _NET_SUPPORTED.
bool windowManagerSupports(Display* display, Atom state) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    if (supported == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &remaining, &data);
    bool found = false;
    if (status == Success && data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == state;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

void ofPlatformSetSystemUIHidden(bool hidden) {
    // A window in the window manager's full-screen state is stacked above its panels and docks;
    // leaving that state brings them back. Without such a window manager there are no panels.
    if (!glXGetCurrentContext()) return;
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (!display || !window) return;
    const Atom wmState = XInternAtom(display, "_NET_WM_STATE", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (wmState == None || fullscreen == None || !windowManagerSupports(display, fullscreen))
        return;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wmState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = hidden ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] = static_cast<long>(fullscreen);
    event.xclient.data.l[3] = 1;  // from a normal application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}
