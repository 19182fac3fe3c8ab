// ofPixelLimits: the one check of a picture's size against the decoding limits (ofPixels.h).
//
// The codecs ask it with the size a file's header gives, before any pixel memory is allocated;
// ofImage asks it for sizes a sketch gives (allocate, setFromPixels).
#pragma once

#include <string>

// Whether width x height is positive and within OF_IMAGE_MAX_SIDE a side and OF_IMAGE_MAX_PIXELS
// in all; when not, error says why ("size 0 x 4 is not positive", "size 20000 x 10 is beyond
// the decoding limits (16384 a side, 67108864 pixels)").
bool ofPixelSizeAllowed(long long width, long long height, std::string& error);
