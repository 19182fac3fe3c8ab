/*
 * Sends opening and read-back to the GLUT or the headless window by kind, and gives both the same
 * frame setup. open must come first, since that setup needs a current GL context.
 */
#include "BothWindows.h"

#include "Headless.h"
#include "ofGraphics.h"

namespace bothwindows {

void open(Kind kind) {
    if (kind == Kind::Glut) {
        glwindow::open();
    } else {
        headless::open();
    }
    glwindow::startFrame();
    glwindow::plainStyle();
    ofSetColor(255, 255, 255);
}

glwindow::Image read(Kind kind, int x, int y, int width, int height) {
    return kind == Kind::Glut ? glwindow::read(x, y, width, height)
                              : headless::read(x, y, width, height);
}

std::string nameOf(Kind kind) { return kind == Kind::Glut ? "Glut" : "Headless"; }

}  // namespace bothwindows
