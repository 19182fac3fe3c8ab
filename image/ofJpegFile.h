// ofJpegFile: reading and writing JPEG files through libjpeg-turbo's TurboJPEG API.
//
// The one place where the runtime meets the JPEG format, beside ofPngFile for PNG: images load
// and save JPEG through it. Pixels are always 8 bits a channel, rows top first, tightly packed
// (no row padding).
//
// Nothing here logs or touches GL, and nothing is shared between calls (each call has a TurboJPEG
// handle of its own), so every function may run on any thread. Each failure returns false with a
// short reason in `error` (TurboJPEG's own, such as "Premature end of JPEG file", or "No such file
// or directory" ...); the caller names the path and logs.
#pragma once

#include <cstddef>
#include <string>

#include "ofPixels.h"

// Decoded JPEG pixels (ofPixels.h): grey files decode to grey, every other colour space to RGB.
// CMYK and YCCK files (as print work is saved) decode through TurboJPEG's CMYK output and become
// RGB by the plain subtractive formula (no colour profile is applied): R = (1 - C)(1 - K) and so
// on. Files with an Adobe APP14 marker hold their CMYK inverted (Photoshop's and ImageMagick's
// convention, 255 meaning no ink), those without it plainly; both are read right. Data that ends
// before the frame header (which gives the size) fails as "truncated: ...".
// Images beyond the decoding limits there are refused from their header. libjpeg-turbo's
// warnings (a premature end of data, a damaged marker) count as failures, since the rest of such
// an image would be grey filler, and so do progressive files of more scans than any encoder
// writes (TurboJPEG's scan limit), which would take minutes to decode.

// Decodes a JPEG held in memory. On failure out is left empty (0 x 0, no data).
bool ofDecodeJpeg(const unsigned char* bytes, size_t size, ofPixels& out, std::string& error);

// Reads and decodes the JPEG file at path. A missing file, a directory, an empty or unreadable
// file (ofFileCheck.h), a file that is not a JPEG, a truncated or corrupt one and one beyond the
// decoding limits all fail with their reason; out is then left empty.
bool ofLoadJpeg(const std::string& path, ofPixels& out, std::string& error);

// Writes width x height pixels of 1, 3 or 4 channels (grey, RGB, RGBA: the alpha is left out, as
// JPEG holds none) to path at quality 1 (smallest) .. 100 (best), with full-resolution chroma.
// The file appears complete or not at all (ofAtomicFile.h), mode 0644. Fails for no pixels, a
// size of 0 or less or beyond the decoding limits' side, another channel count, a quality
// outside 1..100, and a file that cannot be written.
bool ofSaveJpeg(const std::string& path, const unsigned char* pixels, int width, int height,
                int channels, int quality, std::string& error);
