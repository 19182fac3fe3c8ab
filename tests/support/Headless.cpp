#include "Headless.h"

#include <GL/gl.h>

#include <cstdlib>

#include "ofAppEGLWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofSurface.h"

namespace headless {

ofAppEGLWindow& open() {
    static ofAppEGLWindow* window = [] {
        unsetenv("DISPLAY");
        auto* w = new ofAppEGLWindow();
        ofSetupOpenGL(w, 1024, 768, OF_WINDOWED);
        // Drawing sizes its projection and read-backs by the surface size, which the frame loop
        // pushes down from the window; these tests draw without running the loop.
        ofSetSurfaceSize(ofGetWidth(), ofGetHeight());
        return w;
    }();
    return *window;
}

glwindow::Image read(int x, int y, int width, int height) {
    glFinish();
    glwindow::Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    std::vector<uint8_t> bottomUp(image.rgb.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom of the drawable.
    glReadPixels(x, ofGetHeight() - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int r = 0; r < height; ++r) {
        std::copy(bottomUp.begin() + (height - 1 - r) * row, bottomUp.begin() + (height - r) * row,
                  image.rgb.begin() + r * row);
    }
    return image;
}

glwindow::Image readWindow() { return read(0, 0, ofGetWidth(), ofGetHeight()); }

}  // namespace headless
