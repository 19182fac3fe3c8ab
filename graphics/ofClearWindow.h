// ofClearWindow: clearing the drawing surface to a colour, the one way the runtime does it.
//
// ofBackground clears with it while automatic clearing is off, and the frame loop before and
// after a frame's draw (ofFrameLoop.h says when). Internal: a sketch clears through ofBackground.
#pragma once

// Clears the colour and depth buffers, colour r, g, b, a on the 0..1 scale (GL clamps it), and
// leaves GL's clear colour at it.
void ofClearWindow(const float* colour);
