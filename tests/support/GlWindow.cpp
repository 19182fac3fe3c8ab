#define GL_GLEXT_PROTOTYPES  // glBeginQuery and friends, exported by Mesa's libGL
#include "GlWindow.h"

#include <GL/glext.h>
#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"

namespace glwindow {

ofAppGlutWindow& open() {
    static ofAppGlutWindow* window = [] {
        auto* w = new ofAppGlutWindow();
        ofSetupOpenGL(w, 1024, 768, OF_WINDOWED);
        return w;
    }();
    return *window;
}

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

Image read(int x, int y, int width, int height) {
    glFinish();
    // GL counts rows from the bottom of the drawable.
    const int windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    std::vector<uint8_t> bottomUp(image.rgb.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, windowHeight - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int r = 0; r < height; ++r)
        std::copy(bottomUp.begin() + (height - 1 - r) * row, bottomUp.begin() + (height - r) * row,
                  image.rgb.begin() + r * row);
    return image;
}

Image readWindow() { return read(0, 0, ofGetWidth(), ofGetHeight()); }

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

std::vector<double> getDoubles(GLenum name, int count) {
    std::vector<double> values(count);
    glGetDoublev(name, values.data());
    return values;
}

std::string currentWindowTitle() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return "";
    char* name = nullptr;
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
    std::string name = std::string(hint.res_name ? hint.res_name : "") + "/" +
                       (hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}

}  // namespace glwindow
