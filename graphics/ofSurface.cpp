#include "ofSurface.h"

namespace {

// ---- State ----------------------------------------------------------------------------------

struct Surface {
    int width = 0;  // as the window last reported it
    int height = 0;
};
Surface surface;

}  // namespace

void ofSetSurfaceSize(int width, int height) {
    surface.width = width;
    surface.height = height;
}

int ofGetSurfaceWidth() { return surface.width; }

int ofGetSurfaceHeight() { return surface.height; }
