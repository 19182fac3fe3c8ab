// ofSaveScreen: the frame being drawn, read back and saved as a PNG.
//
// Call it in draw (or a draw listener) under any window: it reads what has been drawn so far
// into the back buffer, at the size the window last reported (what a sketch reads as
// ofGetWidth() x ofGetHeight()), and writes it through the shared PNG unit, top row first. Frames saved during a headless render use the same read-back
// (ofScreenPixels.h).
#pragma once

#include <string>

// Saves the current frame as an RGB PNG at path. The file is written under a temporary name in
// the same folder and renamed when complete, so a failure never leaves a partial file nor
// replaces an existing one. On failure (a missing folder, no permission, a full disk, no
// window) logs one OF_ERROR line naming the path and the reason and returns false.
// The pixel buffer is kept between calls: after the first call at a given size, the read-back
// allocates nothing (the PNG encoder allocates its own working state per file).
bool ofSaveScreen(const std::string& path);
