// ofScreenPixels: reading the back buffer fast, for saving the screen and a render's frames.
#pragma once

// Reads the width x height pixels of the back buffer from its bottom-left corner into bgra
// (width * height * 4 bytes: blue, green, red, alpha; bottom row first, as GL delivers them).
// That is the layout GL reads fastest, ten times faster than RGB on Mesa's software renderer.
// The pixel pack state is restored afterwards.
void ofReadScreenPixels(unsigned char* bgra, int width, int height);

// Converts such a read-back into RGB rows top first (width * height * 3 bytes in rgb).
void ofScreenPixelsToRgb(const unsigned char* bgra, unsigned char* rgb, int width, int height);
