// GlWindow: the test process's one real GLUT window and read-back helpers.
//
// GLUT can be initialised once per process, so the window is opened on first use (1024x768,
// windowed, through ofSetupOpenGL, exactly as a sketch's main does) and reused afterwards.
// Needs an X display (the test scripts start Xvfb).
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ofAppGlutWindow;

namespace glwindow {

// Opens the window on first call; later calls return the same window.
ofAppGlutWindow& open();

// The window as a sketch draws in it: the whole 1024x768 viewport, the pixel projection
// (ofSetupScreen), colour and depth cleared to white. The drawing colour is left as it was.
void startFrame();
// The plain style the drawing tests start from and put back: filled, unsmoothed, no blending,
// corner rect mode, odd winding, 1-pixel lines. Colour and circle resolution are left as they were.
void plainStyle();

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

// The pixels of one colour in an image: how many and their bounding box, [left, right) x
// [top, bottom). With none of them, count is 0 and the box is empty (left >= right).
struct Ink {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Ink& other) const;
};
std::ostream& operator<<(std::ostream& out, const Ink& ink);
Ink inkOf(const Image& image, uint32_t colour);
// The same for every pixel that is not the background colour.
Ink inkExcept(const Image& image, uint32_t background);

// How many primitives GL assembled while draw ran: a triangle fan of n points makes n - 2
// triangles, a line loop n lines. This is how tests see how many points a shape had.
GLuint primitivesDrawn(const std::function<void()>& draw);

// A GL matrix or vector query as a vector of doubles, floats or ints; getInt for one value.
std::vector<double> getDoubles(GLenum name, int count);
std::vector<float> getFloats(GLenum name, int count);
std::vector<int> getInts(GLenum name, int count);
GLint getInt(GLenum name);

// The title (WM_NAME) the X server holds for the window of the current GL context; empty if it
// has none.
std::string currentWindowTitle();
// Its class (WM_CLASS) as "instance/class"; empty if it has none.
std::string currentWindowClass();

}  // namespace glwindow
