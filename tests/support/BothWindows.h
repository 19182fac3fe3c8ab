// BothWindows: a test case run on either window, GLUT on the test display or headless (EGL), and
// read back through GL. Each case runs in a process of its own under ctest, so the one window
// each opens is the only one in it.
#pragma once

#include <string>

#include "GlWindow.h"

namespace bothwindows {

enum class Kind { Glut, Headless };

// Opens the window of the kind (once a process) and sets up a frame on it: the whole 1024x768
// viewport, the pixel projection, cleared to white, the plain style, opaque white ink.
void open(Kind kind);

// The window's pixels in the rectangle (x, y from the top-left corner), rows top first.
glwindow::Image read(Kind kind, int x, int y, int width, int height);

// For test names: "Glut" or "Headless".
std::string nameOf(Kind kind);

}  // namespace bothwindows
