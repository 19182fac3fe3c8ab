// ofPixels: decoded pixels, as every image codec delivers them and every image call takes them.
//
// 8 bits a channel, rows top first, tightly packed (no row padding). channels is 1 (grey),
// 3 (RGB) or 4 (RGBA, not premultiplied); data holds width * height * channels bytes. An empty
// value (0 x 0, no data) stands for no picture.
#pragma once

#include <vector>

// Decoding limits, the same for every format: an image wider or taller than OF_IMAGE_MAX_SIDE,
// or of more than OF_IMAGE_MAX_PIXELS pixels (width x height), is refused from its header,
// before any pixel memory is allocated, so a hostile header cannot ask for gigabytes.
constexpr int OF_IMAGE_MAX_SIDE = 16384;
constexpr long long OF_IMAGE_MAX_PIXELS = 1LL << 26;  // 64 Mi pixels, e.g. 8192 x 8192
// A file longer than this is refused before it is read: no image within the limits needs more,
// even stored uncompressed.
constexpr long long OF_IMAGE_MAX_FILE_BYTES = OF_IMAGE_MAX_PIXELS * 4 + (64LL << 20);

struct ofPixels {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> data;
};
