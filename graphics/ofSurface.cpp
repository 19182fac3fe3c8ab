#include "ofSurface.h"

#include <algorithm>

#include "ofDrawingRecorder.h"

namespace {

// ---- State ----------------------------------------------------------------------------------

// width x height: what the sketch is told, as the window last reported it; drawableWidth x
// drawableHeight: the pixels that really exist; drawing: within the frame loop's draw;
// framebuffer: a framebuffer is being drawn into.
ofSurfaceState surface;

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

void ofSetSurfaceDrawing(bool drawing) {
    surface.drawing = drawing;
    if (!drawing) return;
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder())
        recorder->frameBegin(std::max(1, surface.width), std::max(1, surface.height));
}

bool ofSurfaceDrawing() { return surface.drawing; }

int ofGetVisibleWidth() { return std::max(0, std::min(surface.width, surface.drawableWidth)); }

int ofGetVisibleHeight() { return std::max(0, std::min(surface.height, surface.drawableHeight)); }

ofSurfaceState ofGetSurfaceState() { return surface; }

void ofSetSurfaceState(const ofSurfaceState& state) {
    surface = state;
    // A framebuffer's drawing is not the window's picture: a recording hears none of it.
    ofSuspendDrawingRecorder(state.framebuffer);
}
