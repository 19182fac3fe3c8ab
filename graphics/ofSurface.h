// ofSurface: the size of the surface the sketch draws on, as the window reports it.
//
// The window layer pushes it down (through the frame loop) when the window is created and on
// every resize, so drawing never asks the window: the pixel projection, grabbing and saving the
// screen all read it here. 0 x 0 before any window exists.
#pragma once

// Stores the size; a negative side is kept as given (a viewport treats it as 0).
void ofSetSurfaceSize(int width, int height);

int ofGetSurfaceWidth();
int ofGetSurfaceHeight();
