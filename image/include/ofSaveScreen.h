// ofSaveScreen: the frame being drawn, read back and saved as a PNG.
//
// Call it in draw (or a draw listener) under any window: it reads what has been drawn so far
// into the back buffer and writes it through the shared PNG unit, top row first. Frames saved
// during a headless render use the same read-back (ofScreenPixels.h).
//
// What it reads is the sketch's window (ofGetWidth() x ofGetHeight()) as far as the drawable
// really holds it: after a scripted resize beyond the headless window's pbuffer (an input
// script's "resize 16384 16384" on a 320x240 window), the PNG is the pbuffer's 320x240, showing
// the lower-left part of what the sketch drew (its bottom rows: the viewport starts at the
// drawable's bottom-left corner), never pixels that do not exist.
//
// Outside draw (in setup, update, an input callback) it refuses: one OF_ERROR line, false, no
// file. There the back buffer holds either nothing yet or a frame already swapped away, whose
// contents GL leaves undefined (an all-black PNG, as it used to write). Keeping the last
// completed frame for such a call would cost a read-back of every frame, for every sketch, to
// serve a call made in the wrong place; saving it in draw costs nothing extra.
#pragma once

#include <string>

// Saves the current frame as an RGB PNG at path: a relative path goes into the data folder
// (ofToDataPath, ofFileUtils.h), and missing folders on the way are made, so
// ofSaveScreen("shots/one.png") works on a first run. The file is written under a temporary name in
// the same folder and renamed when complete, so a failure never leaves a partial file nor
// replaces an existing one. On failure (a missing folder, no permission, a full disk, no
// window, outside draw) logs one OF_ERROR line naming the path and the reason and returns false.
// The pixel buffer is kept between calls: after the first call at a given size, the read-back
// allocates nothing (the PNG encoder allocates its own working state per file).
bool ofSaveScreen(const std::string& path);
