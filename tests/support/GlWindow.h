// GlWindow: the test process's one real GLUT window and read-back helpers.
//
// GLUT can be initialised once per process, so the window is opened on first use (1024x768,
// windowed, through ofSetupOpenGL, exactly as a sketch's main does) and reused afterwards.
// Needs an X display (the test scripts start Xvfb).
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ofAppGlutWindow;

namespace glwindow {

// Opens the window on first call; later calls return the same window.
ofAppGlutWindow& open();

// An RGB image read back from the back buffer, rows from the top of the window down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // The pixel at (x, y) from the top-left corner, as 0xRRGGBB.
    uint32_t at(int x, int y) const;
    // How many pixels have exactly this colour.
    int count(uint32_t colour) const;
};

// Reads the whole window (or the given rectangle, top-left origin) after glFinish.
Image read(int x, int y, int width, int height);
Image readWindow();

// How many primitives GL assembled while draw ran: a triangle fan of n points makes n - 2
// triangles, a line loop n lines. This is how tests see how many points a shape had.
GLuint primitivesDrawn(const std::function<void()>& draw);

// A GL matrix or vector query as a vector of doubles.
std::vector<double> getDoubles(GLenum name, int count);

// The title (WM_NAME) the X server holds for the window of the current GL context; empty if it
// has none.
std::string currentWindowTitle();
// Its class (WM_CLASS) as "instance/class"; empty if it has none.
std::string currentWindowClass();

}  // namespace glwindow
