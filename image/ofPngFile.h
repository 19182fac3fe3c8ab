// ofPngFile: reading and writing PNG files through libpng.
//
// The one place where the runtime meets the PNG format: images load through it, saved frames and
// images are written through it, and image comparison reads both sides with it. Pixels are always
// 8 bits a channel, rows top first, tightly packed (no row padding).
//
// Nothing here logs or touches GL, and nothing is shared between calls, so every function may run
// on any thread (frame encoding runs on a worker). Each failure returns false with a short reason
// in `error` ("not a PNG file", "truncated", "No such file or directory" ...); the caller names
// the path and logs.
#pragma once

#include <cstddef>
#include <string>

#include "ofPixels.h"

// Decoded PNG pixels (ofPixels.h): palette images decode to RGB (RGBA with transparency), grey
// with alpha decodes to RGBA, 16-bit channels are scaled to 8 bits and 1/2/4-bit grey is
// expanded. Images beyond the decoding limits there are refused from their header.

// Decodes a PNG held in memory. On failure out is left empty (0 x 0, no data).
bool ofDecodePng(const unsigned char* bytes, size_t size, ofPixels& out, std::string& error);

// Reads and decodes the PNG file at path. A missing file, a directory, an empty file, a file that
// is not a PNG, a truncated or corrupt one and one beyond the decoding limits all fail with their
// reason; out is then left empty.
bool ofLoadPng(const std::string& path, ofPixels& out, std::string& error);

// Writes width x height pixels of 1..4 channels (grey, grey + alpha, RGB, RGBA) to path as an
// 8-bit PNG. Rows are read top first, or bottom first when bottomRowFirst is set (as glReadPixels
// delivers them). zlibLevel is 0 (store) to 9 (smallest); -1 keeps libpng's default.
// fastEncoding chooses by content, from a sample of every 16th row: a mostly flat grey picture
// (7 bytes in 8 the same as the byte before, as the demo's white frames are) is stored unfiltered
// with runs of equal bytes compressed (zlib's RLE strategy), several times faster than libpng's
// adaptive filters and smaller; any other picture keeps the adaptive filters, which at level 1
// cost no more than unfiltered rows there and give a file several times smaller.
// The file is written under a temporary name in the same folder and renamed over path only when
// complete, so a failure (a missing folder, no permission, a full disk) never leaves a partial
// file and never replaces an existing one. The file gets mode 0644.
bool ofSavePng(const std::string& path, const unsigned char* pixels, int width, int height,
               int channels, std::string& error, int zlibLevel = -1, bool bottomRowFirst = false,
               bool fastEncoding = false);
