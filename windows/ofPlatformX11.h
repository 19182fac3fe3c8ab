// ofPlatformX11: the window-system services that GLUT does not offer, over GLX and X11.
//
// Vertical sync: the swap interval of the current GL context, through whichever GLX
// swap-control extension the display offers (EXT, then MESA, then SGI). The desktop's own
// panels: hidden while the window is full screen by putting it in the window manager's
// full-screen state, restored when it returns to windowed. Where the display offers neither,
// the calls do nothing. This is the only unit that includes X11 or GLX headers.
#pragma once

// The swap-control extension to use, from first choice to last.
enum class ofSwapControl { NoExtension, EXT, MESA, SGI };

// The best swap-control extension in a GLX extension list (null: NoExtension).
ofSwapControl ofChooseSwapControl(const char* glxExtensions);

// The extension the current context's display offers; NoExtension without a current context.
ofSwapControl ofCurrentSwapControl();

// Sets the swap interval of the current context (0 off, 1 every vertical blank). Returns false
// when the display cannot set that interval; SGI's extension cannot switch sync off.
bool ofPlatformSetSwapInterval(int interval);

// The current context's swap interval where an extension can read it back, else -1.
int ofPlatformGetSwapInterval();

// Names the current context's window's class (WM_CLASS) after the program: instance name and
// class name both name, so window managers and tools such as xdotool can find it by name.
void ofPlatformSetWindowClass(const char* name);

// Whether the X display that DISPLAY names can be opened now: a connection is made and closed
// again. False when DISPLAY is unset or empty, or names no server that answers. Asked before
// GLUT opens it, so a missing display is explained in the runtime's words first.
bool ofPlatformCanOpenDisplay();

// Calls lost (which must not return) when the connection to the X server breaks, instead of
// Xlib's default, which prints a line and calls exit() from wherever the loss was noticed.
void ofPlatformOnDisplayLost(void (*lost)());

// Hides (true) or restores (false) the desktop's own panels around the current window, through
// the window manager's full-screen state. Nothing happens without such a window manager.
void ofPlatformSetSystemUIHidden(bool hidden);
