// The image loader on arbitrary bytes: whatever the input (a damaged PNG or JPEG, a header
// claiming any size, noise), loadImage either refuses it, leaving the image empty, or gives an
// image within the decoding limits whose pixel buffer holds exactly width x height pixels of
// its type. The sanitizers catch any bad read or write inside the decoders' callers, and any
// leak on the failure paths. No window: decoding needs no GL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ofImage.h"
#include "ofUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    currentLogLevel = OF_FATAL_ERROR + 1;  // one refusal a run is the normal case: keep quiet
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ofImage image;
    if (!image.loadImage(data, size, "fuzz input")) {
        if (image.isAllocated() || image.getPixels() != nullptr) std::abort();
        return 0;
    }
    const long long w = image.getWidth(), h = image.getHeight();
    const int type = image.getType();
    if (w <= 0 || h <= 0 || w > OF_IMAGE_MAX_SIDE || h > OF_IMAGE_MAX_SIDE ||
        w * h > OF_IMAGE_MAX_PIXELS)
        std::abort();
    if (type != OF_IMAGE_GRAYSCALE && type != OF_IMAGE_COLOR && type != OF_IMAGE_COLOR_ALPHA)
        std::abort();
    // Every pixel byte is there to be read (ASan sees a short buffer here).
    const unsigned char* p = image.getPixels();
    unsigned sum = 0;
    for (long long i = 0; i < w * h * type; i += 4093) sum += p[i];
    sum += p[w * h * type - 1];
    return static_cast<int>(sum & 0);
}
