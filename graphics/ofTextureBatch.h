// ofTextureBatch: what the rest of the runtime tells the texture unit about an open texture
// batch (ofBeginTextureBatch, ofTexture.h).
//
// Internal: the shapes, the polyline, path and mesh draws and the bitmap font call
// ofTextureBatchBeforeUntextured before they draw, the frame loop calls ofEndTextureBatchLeftOpen
// after the sketch's draw.
#pragma once

// Inside a batch that left texturing on, turns it off for an untextured draw; otherwise
// nothing (no GL call).
void ofTextureBatchBeforeUntextured();

// Whether an open batch has GL's texture coordinate array on and counts on it staying on: a
// draw with coordinates of its own (a mesh) then leaves it on rather than switching it off.
bool ofTextureBatchKeepsCoordArray();

// Ends a batch the sketch's draw left open, with one OF_WARNING line; nothing when none is.
void ofEndTextureBatchLeftOpen();
