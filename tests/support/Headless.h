// Headless: the test process's one headless window (ofAppEGLWindow) and its read-back.
//
// The window is opened on first use, 1024x768 through ofSetupOpenGL as a sketch's main does,
// after DISPLAY has been removed from the environment: what runs here must not need an X server.
// Reading back goes through GL only, so it works with either window.
#pragma once

#include "GlWindow.h"

class ofAppEGLWindow;

namespace headless {

// Removes DISPLAY, then opens the window on first call; later calls return the same window.
ofAppEGLWindow& open();

// The back buffer's pixels in the rectangle (x, y from the top-left corner), rows top first.
glwindow::Image read(int x, int y, int width, int height);
glwindow::Image readWindow();

}  // namespace headless
