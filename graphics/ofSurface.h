// ofSurface: the surface the sketch draws on: the size the sketch is told, the size of the
// drawable that really holds the pixels, and whether a frame is being drawn.
//
// All of it is pushed down, so drawing never asks the window. The window layer pushes the
// sketch's size (through the frame loop) when the window is created and on every resize; the
// pixel projection reads it. The window also pushes the drawable's size whenever it makes or
// the window system changes the drawable: the headless window its pbuffer at creation (a
// scripted resize changes what the sketch is told, never the pbuffer), the GLUT window the size
// the window system reports. Grabbing and saving the screen read no more than the drawable
// holds. The frame loop marks the frame being drawn, from before the clear until the draw
// event has been notified (before the swap). Sizes are 0 x 0 before any window exists.
#pragma once

// The size the sketch is told (ofGetWidth() x ofGetHeight()); a negative side is kept as given
// (a viewport treats it as 0).
void ofSetSurfaceSize(int width, int height);
int ofGetSurfaceWidth();
int ofGetSurfaceHeight();

// The size of the drawable in pixels, as the window made it or the window system reports it.
void ofSetDrawableSize(int width, int height);
int ofGetDrawableWidth();
int ofGetDrawableHeight();

// Whether the frame loop is drawing a frame: between the start of its display pass and the end
// of its draw event. Outside it the back buffer holds no frame of the sketch's (a swapped or
// not yet cleared one).
void ofSetSurfaceDrawing(bool drawing);
bool ofSurfaceDrawing();

// The part of the sketch's window that the drawable holds, in GL's window coordinates (from the
// bottom-left corner): the viewport is the sketch's size from (0, 0), so it is the lower-left
// min(sketch, drawable) on each side, negative sides counted as 0. A sketch told it is taller
// than the drawable has only its bottom rows there.
int ofGetVisibleWidth();
int ofGetVisibleHeight();

// All of the above at once, for a framebuffer: its begin makes it the whole surface (its own
// size, drawable and sketch alike, with defined pixels whether or not a frame is being drawn)
// and its end puts back what was there.
struct ofSurfaceState {
    int width = 0;
    int height = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    bool drawing = false;
    bool framebuffer = false;  // the surface is a framebuffer's (ofFbo), not the window's
};
ofSurfaceState ofGetSurfaceState();
void ofSetSurfaceState(const ofSurfaceState& state);
