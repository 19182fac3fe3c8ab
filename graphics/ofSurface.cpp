#include "ofSurface.h"

#include <algorithm>

namespace {

// ---- State ----------------------------------------------------------------------------------

struct Surface {
    int width = 0;  // what the sketch is told, as the window last reported it
    int height = 0;
    int drawableWidth = 0;  // the pixels that really exist
    int drawableHeight = 0;
    bool drawing = false;  // within the frame loop's draw
};
Surface surface;

}  // namespace

void ofSetSurfaceSize(int width, int height) {
    surface.width = width;
    surface.height = height;
}

int ofGetSurfaceWidth() { return surface.width; }

int ofGetSurfaceHeight() { return surface.height; }

void ofSetDrawableSize(int width, int height) {
    surface.drawableWidth = width;
    surface.drawableHeight = height;
}

int ofGetDrawableWidth() { return surface.drawableWidth; }

int ofGetDrawableHeight() { return surface.drawableHeight; }

void ofSetSurfaceDrawing(bool drawing) { surface.drawing = drawing; }

bool ofSurfaceDrawing() { return surface.drawing; }

int ofGetVisibleWidth() { return std::max(0, std::min(surface.width, surface.drawableWidth)); }

int ofGetVisibleHeight() { return std::max(0, std::min(surface.height, surface.drawableHeight)); }
