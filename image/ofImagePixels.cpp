// ofImage's pixels by colour and by place: reading and setting one pixel, converting the type,
// mirroring, cropping and quarter turns. The rest of ofImage is in ofImage.cpp.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "ofImage.h"
#include "ofUtils.h"

// No file-level state: each call works on its own image.

namespace {

// ---- Colour arithmetic ----------------------------------------------------------------------

// A colour component as a byte: clamped to 0..255 and rounded; NaN counts as 0.
unsigned char toByte(float value) {
    if (!(value > 0.0f)) return 0;  // also NaN
    if (value >= 255.0f) return 255;
    return static_cast<unsigned char>(value + 0.5f);
}

// BT.601 luminance of 8-bit R, G, B, rounded, in integers: exact and the same on every machine.
unsigned char luminance(unsigned r, unsigned g, unsigned b) {
    return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

}  // namespace

// ---- One pixel ------------------------------------------------------------------------------

ofColor ofImage::getColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return ofColor(0, 0, 0, 0);
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * type];
    if (type == OF_IMAGE_GRAYSCALE) return ofColor(p[0], p[0], p[0], 255);
    return ofColor(p[0], p[1], p[2], type == OF_IMAGE_COLOR_ALPHA ? p[3] : 255);
}

void ofImage::setColor(int x, int y, const ofColor& colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * type];
    const unsigned char r = toByte(colour.r), g = toByte(colour.g), b = toByte(colour.b);
    if (type == OF_IMAGE_GRAYSCALE) {
        p[0] = luminance(r, g, b);
    } else {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        if (type == OF_IMAGE_COLOR_ALPHA) p[3] = toByte(colour.a);
    }
    bTextureStale = true;
}

// ---- Type -----------------------------------------------------------------------------------

bool ofImage::setImageType(ofImageType to) {
    const char* problem = nullptr;
    if (!isAllocated())
        problem = "the image is empty";
    else if (to != OF_IMAGE_GRAYSCALE && to != OF_IMAGE_COLOR && to != OF_IMAGE_COLOR_ALPHA)
        problem = "the type is not grey, RGB or RGBA";
    if (problem) {
        ofLog(OF_ERROR, "ofImage: cannot change the type: %s", problem);
        return false;
    }
    if (to == type) return true;
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<unsigned char> converted(count * to);
    const unsigned char* from = pixels.data();
    unsigned char* out = converted.data();
    for (size_t i = 0; i < count; ++i, from += type, out += to) {
        const unsigned char r = from[0];
        const unsigned char g = type == OF_IMAGE_GRAYSCALE ? from[0] : from[1];
        const unsigned char b = type == OF_IMAGE_GRAYSCALE ? from[0] : from[2];
        if (to == OF_IMAGE_GRAYSCALE) {
            out[0] = luminance(r, g, b);
            continue;
        }
        out[0] = r;
        out[1] = g;
        out[2] = b;
        if (to == OF_IMAGE_COLOR_ALPHA) out[3] = type == OF_IMAGE_COLOR_ALPHA ? from[3] : 255;
    }
    pixels = std::move(converted);
    type = to;
    bTextureStale = true;
    return true;
}

// ---- Place ----------------------------------------------------------------------------------

void ofImage::mirror(bool vertical, bool horizontal) {
    if (!isAllocated() || (!vertical && !horizontal)) return;
    const size_t bytes = type, row = static_cast<size_t>(width) * bytes;
    if (vertical) {
        for (int r = 0; r < height / 2; ++r)
            std::swap_ranges(&pixels[r * row], &pixels[(r + 1) * row],
                             &pixels[(height - 1 - r) * row]);
    }
    if (horizontal) {
        for (int r = 0; r < height; ++r) {
            unsigned char* line = &pixels[r * row];
            for (int x = 0; x < width / 2; ++x)
                std::swap_ranges(line + x * bytes, line + (x + 1) * bytes,
                                 line + (width - 1 - x) * bytes);
        }
    }
    bTextureStale = true;
}

bool ofImage::crop(int x, int y, int w, int h) {
    // In 64 bits: x + w may overflow an int.
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + w, width);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + h, height);
    if (w <= 0 || h <= 0 || left >= right || top >= bottom) {
        ofLog(OF_ERROR,
              "ofImage: cannot crop to %d, %d, %d x %d: nothing of it lies inside the %d x %d "
              "image",
              x, y, w, h, width, height);
        return false;
    }
    const size_t bytes = type, rowIn = static_cast<size_t>(width) * bytes;
    const int cw = static_cast<int>(right - left), ch = static_cast<int>(bottom - top);
    const size_t rowOut = static_cast<size_t>(cw) * bytes;
    std::vector<unsigned char> kept(rowOut * ch);
    for (int r = 0; r < ch; ++r)
        std::copy_n(&pixels[(static_cast<size_t>(top) + r) * rowIn + left * bytes], rowOut,
                    &kept[r * rowOut]);
    pixels = std::move(kept);
    width = cw;
    height = ch;
    bTextureStale = true;
    return true;
}

void ofImage::rotate90(int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;  // INT_MIN % 4 is 0: no overflow
    if (!isAllocated() || turns == 0) return;
    if (turns == 2) {
        mirror(true, true);
        return;
    }
    // A quarter turn clockwise puts the source's row y in the target's column h - 1 - y; an
    // anticlockwise one puts its column x in the target's row w - 1 - x.
    const size_t bytes = type;
    const int tw = height, th = width;
    std::vector<unsigned char> turned(pixels.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int tx = turns == 1 ? height - 1 - y : y;
            const int ty = turns == 1 ? x : width - 1 - x;
            std::copy_n(&pixels[(static_cast<size_t>(y) * width + x) * bytes], bytes,
                        &turned[(static_cast<size_t>(ty) * tw + tx) * bytes]);
        }
    pixels = std::move(turned);
    width = tw;
    height = th;
    bTextureStale = true;
}
