/*
 * Opens the process's GLUT window, puts it in a known drawing state, and turns what GL drew into
 * values a test can compare. The usual path is open, startFrame, plainStyle, the drawing, then
 * read, whose Image the ink functions reduce to a count and a bounding box. The other helpers ask
 * GL or the X server directly, through the current context. The macro has to precede GlWindow.h,
 * because that header already includes GL/gl.h.
 */
#define GL_GLEXT_PROTOTYPES  // glBeginQuery and friends, exported by Mesa's libGL
#include "GlWindow.h"

#include <GL/glext.h>
#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <ostream>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofShapes.h"

namespace glwindow {

ofAppGlutWindow& open() {
    // The lambda runs on the first call only. The window is never deleted, so no destructor of it
    // runs at process exit.
    static ofAppGlutWindow* window = [] {
        auto* w = new ofAppGlutWindow();
        ofSetupOpenGL(w, 1024, 768, OF_WINDOWED);
        return w;
    }();
    return *window;
}

void startFrame() {
    glViewport(0, 0, 1024, 768);
    ofSetupScreen();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void plainStyle() {
    ofFill();
    ofDisableSmoothing();
    ofDisableAlphaBlending();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetPolyMode(OF_POLY_WINDING_ODD);
    ofSetLineWidth(1.0f);
}

// No bounds check: x must be in [0, width) and y in [0, height). In an image 1024 wide, (2, 1)
// starts at byte (1024 + 2) * 3 = 3078.
uint32_t Image::at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

int Image::count(uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += at(x, y) == colour;
    return n;
}

// The rectangle must lie inside the window, as GL leaves pixels outside it undefined. Read before
// the buffers are swapped, since a swap leaves the back buffer's contents undefined.
Image read(int x, int y, int width, int height) {
    glFinish();
    // GL counts rows from the bottom of the drawable.
    const int windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    std::vector<uint8_t> bottomUp(image.rgb.size());
    // By default GL pads rows to 4 bytes; a row 5 pixels wide would take 16 bytes instead of 15
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // In a window 768 high, y = 10 and height = 20 start at GL row 738.
    glReadPixels(x, windowHeight - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 3;
    // Turns the rows over: with height 3, row 0 of the image comes from row 2 of what GL returned.
    for (int r = 0; r < height; ++r)
        std::copy(bottomUp.begin() + (height - 1 - r) * row, bottomUp.begin() + (height - r) * row,
                  image.rgb.begin() + r * row);
    return image;
}

Image readWindow() { return read(0, 0, ofGetWidth(), ofGetHeight()); }

bool Ink::operator==(const Ink& other) const {
    return count == other.count && left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom;
}

std::ostream& operator<<(std::ostream& out, const Ink& ink) {
    return out << ink.count << " pixels in [" << ink.left << ", " << ink.right << ") x [" << ink.top
               << ", " << ink.bottom << ")";
}

namespace {

// The pixels whose colour is (or, with matching false, is not) colour.
Ink inkWhere(const Image& image, uint32_t colour, bool matching) {
    // Starts with the box inside out, so the first match sets all four sides: a lone pixel at (5,
    // 7) gives [5, 6) x [7, 8).
    Ink ink{0, image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.at(x, y) == colour) == matching) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

}  // namespace

Ink inkOf(const Image& image, uint32_t colour) { return inkWhere(image, colour, true); }

Ink inkExcept(const Image& image, uint32_t background) {
    return inkWhere(image, background, false);
}

// draw must not begin a GL_PRIMITIVES_GENERATED query of its own, as GL allows one active at a
// time. Fetching the result waits until GL has finished counting.
GLuint primitivesDrawn(const std::function<void()>& draw) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return count;
}

// count must cover all that GL writes for name, 16 for a matrix or 4 for the viewport; the call is
// not told the vector's size.
std::vector<double> getDoubles(GLenum name, int count) {
    std::vector<double> values(count);
    glGetDoublev(name, values.data());
    return values;
}

std::vector<float> getFloats(GLenum name, int count) {
    std::vector<float> values(count);
    glGetFloatv(name, values.data());
    return values;
}

std::vector<int> getInts(GLenum name, int count) {
    std::vector<int> values(count);
    glGetIntegerv(name, values.data());
    return values;
}

GLint getInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

std::string currentWindowTitle() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return "";
    char* name = nullptr;
    // name stays null when the window has no title; otherwise Xlib allocated it and XFree must
    // release it.
    XFetchName(display, glXGetCurrentDrawable(), &name);
    std::string title = name ? name : "";
    if (name) XFree(name);
    return title;
}

std::string currentWindowClass() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return "";
    XClassHint hint{};
    if (!XGetClassHint(display, glXGetCurrentDrawable(), &hint)) return "";
    // Either string may be null. They are copied before being released, each by its own XFree.
    std::string name = std::string(hint.res_name ? hint.res_name : "") + "/" +
                       (hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}

}  // namespace glwindow
