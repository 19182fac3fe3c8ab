/*
 * Measures how far two images differ and can paint where they do. Each pixel, whatever its channel
 * layout, is widened to RGBA, and its largest difference over the four channels is its score.
 * walkPixels hands these scores to a visitor, so ofCompareImages and ofMakeDiffImage judge by the
 * same numbers; both check the images first, because the walk has no bounds checks of its own. The
 * file functions load and save PNGs around these two and put the path in front of the reason when
 * something fails.
 */
#include "ofImageCompare.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

using Rgba = std::array<int, 4>;

// The pixel at index i of an image of C channels, as RGBA.
template <int C>
inline Rgba rgbaAt(const unsigned char* data, long long i) {
    // The index is a long long, so the byte offset is computed in 64 bits even where an int would
    // overflow.
    const unsigned char* p = data + i * C;
    // Grey is repeated in red, green and blue, and a missing alpha counts as opaque. A grey 100
    // therefore equals an RGBA 100, 100, 100, 255 with a difference of 0.
    if constexpr (C == 1) return {p[0], p[0], p[0], 255};
    if constexpr (C == 3) return {p[0], p[1], p[2], 255};
    return {p[0], p[1], p[2], p[3]};
}

// Alpha weighs as much as a colour: 10, 20, 30, 255 against 12, 15, 30, 255 gives 5, while equal
// colours with alpha 255 and 0 give 255.
inline int largestChannelDifference(const Rgba& a, const Rgba& b) {
    int largest = 0;
    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(a[c] - b[c]));
    return largest;
}

// Calls visit(i, difference) for every pixel; the channel layouts are resolved once, outside
// the loop, so the loop itself is a straight walk over both buffers.
template <int A, int B, typename Visit>
void walk(const ofPngPixels& a, const ofPngPixels& b, long long pixels, Visit&& visit) {
    const unsigned char* da = a.data.data();
    const unsigned char* db = b.data.data();
    for (long long i = 0; i < pixels; ++i)
        visit(i, largestChannelDifference(rgbaAt<A>(da, i), rgbaAt<B>(db, i)));
}

// Fixes the second layout once the first is known. Any count other than 1 or 3 is walked as 4
// channels, so wellFormed must have accepted the image before.
template <int A, typename Visit>
void walkB(const ofPngPixels& a, const ofPngPixels& b, long long pixels, Visit&& visit) {
    if (b.channels == 1) return walk<A, 1>(a, b, pixels, visit);
    if (b.channels == 3) return walk<A, 3>(a, b, pixels, visit);
    return walk<A, 4>(a, b, pixels, visit);
}

// Turns the two run-time channel counts into one of nine instances of walk. The number of pixels
// comes from a alone, so b must have the same width and height or the walk runs past its buffer.
template <typename Visit>
void walkPixels(const ofPngPixels& a, const ofPngPixels& b, Visit&& visit) {
    const long long pixels = static_cast<long long>(a.width) * a.height;
    if (a.channels == 1) return walkB<1>(a, b, pixels, visit);
    if (a.channels == 3) return walkB<3>(a, b, pixels, visit);
    return walkB<4>(a, b, pixels, visit);
}

// Holds as many bytes as its size and layout say, in a layout this unit reads.
bool wellFormed(const ofPngPixels& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    if (image.channels != 1 && image.channels != 3 && image.channels != 4) return false;
    // The cast comes first so that width times height is not done in int: 50000 x 50000 is already
    // 2.5 billion. A buffer longer than needed is accepted, a shorter one is not.
    const long long bytes = static_cast<long long>(image.width) * image.height * image.channels;
    return static_cast<long long>(image.data.size()) >= bytes;
}

// The reference pixel at i faded toward white: what the diff image shows where nothing differs.
template <int C>
void fadeInto(const ofPngPixels& reference, unsigned char* out, long long pixels) {
    const unsigned char* data = reference.data.data();
    for (long long i = 0; i < pixels; ++i) {
        const Rgba p = rgbaAt<C>(data, i);
        // Keeps a quarter of the distance to white: 0 becomes 255 - 63 = 192, 100 becomes 255 - 38
        // = 217 and 255 stays. The result is thus within 192..255; alpha is left out.
        for (int c = 0; c < 3; ++c) out[i * 3 + c] = static_cast<unsigned char>(255 - (255 - p[c]) / 4);
    }
}

// Takes a share of 1, not of 100, and prints four significant digits: 0.0125 becomes "1.25%".
std::string percent(double share) {
    char text[32];
    snprintf(text, sizeof text, "%.4g%%", share * 100.0);
    return text;
}

}  // namespace

ofImageComparison ofCompareImages(const ofPngPixels& actual, const ofPngPixels& reference,
                                  const ofImageTolerance& tolerance) {
    ofImageComparison result;
    // Malformed images and unequal sizes return the result as constructed, so callers must look at
    // sameSize before they use the counts.
    if (!wellFormed(actual) || !wellFormed(reference)) return result;
    if (actual.width != reference.width || actual.height != reference.height) return result;
    result.sameSize = true;
    result.pixels = static_cast<long long>(actual.width) * actual.height;
    long long differing = 0;
    int largest = 0;
    const int threshold = tolerance.threshold;
    walkPixels(actual, reference, [&](long long, int difference) {
        largest = std::max(largest, difference);
        // The bool adds 0 or 1. The test is strict: with a threshold of 2 a difference of 2 is
        // tolerated and 3 is counted, and with 0 every change counts.
        differing += difference > threshold;
    });
    result.differing = differing;
    result.largestDifference = largest;
    // wellFormed refused zero sizes, so pixels is at least 1 here and the division is defined.
    result.share = static_cast<double>(differing) / static_cast<double>(result.pixels);
    // A NaN allowance passes nothing: the comparison is written so that it fails.
    result.passed = result.share <= tolerance.maxDiff;
    return result;
}

// Expects the comparison made from these same images and this tolerance, since the text mixes its
// counts with the sizes and the threshold passed in.
std::string ofDescribeComparison(const ofImageComparison& comparison, const ofPngPixels& actual,
                                 const ofPngPixels& reference, const ofImageTolerance& tolerance) {
    if (!comparison.sameSize) {
        return "the sizes differ: " + std::to_string(actual.width) + "x" +
               std::to_string(actual.height) + " against " + std::to_string(reference.width) +
               "x" + std::to_string(reference.height);
    }
    std::string text = std::to_string(comparison.differing) + " of " +
                       std::to_string(comparison.pixels) + " pixels (" +
                       percent(comparison.share) + ") differ by more than " +
                       std::to_string(tolerance.threshold) +
                       "; the largest channel difference is " +
                       std::to_string(comparison.largestDifference);
    if (tolerance.maxDiff > 0.0) text += "; allowed: " + percent(tolerance.maxDiff);
    return text;
}

bool ofMakeDiffImage(const ofPngPixels& actual, const ofPngPixels& reference,
                     const ofImageTolerance& tolerance, ofPngPixels& out) {
    // The output is emptied before the inputs are read, so out must not be one of the two images.
    // On failure it stays empty.
    out = ofPngPixels();
    if (!wellFormed(actual) || !wellFormed(reference)) return false;
    if (actual.width != reference.width || actual.height != reference.height) return false;
    const long long pixels = static_cast<long long>(actual.width) * actual.height;
    out.width = actual.width;
    out.height = actual.height;
    out.channels = 3;
    out.data.resize(static_cast<size_t>(pixels) * 3);
    unsigned char* data = out.data.data();
    // The faded reference fills the whole buffer first; the walk below then overwrites the
    // differing pixels. The other order would paint over the marks.
    if (reference.channels == 1) fadeInto<1>(reference, data, pixels);
    else if (reference.channels == 3) fadeInto<3>(reference, data, pixels);
    else fadeInto<4>(reference, data, pixels);
    walkPixels(actual, reference, [&](long long i, int difference) {
        // The same strict test as in ofCompareImages, so for one tolerance the marked pixels are
        // as many as its differing count.
        if (difference <= tolerance.threshold) return;
        // Magenta cannot be mistaken for a faded pixel, whose green is never below 192.
        data[i * 3] = 255;
        data[i * 3 + 1] = 0;
        data[i * 3 + 2] = 255;
    });
    return true;
}

// ---- Files ----------------------------------------------------------------------------------

bool ofCompareImageFiles(const std::string& actualPath, const std::string& referencePath,
                         const ofImageTolerance& tolerance, ofImageComparison& comparison,
                         std::string& error, ofPngPixels* actualOut, ofPngPixels* referenceOut) {
    // False means that a file could not be loaded, not that the images differ; in that case
    // comparison and both optional outputs are left untouched.
    ofPngPixels actual;
    ofPngPixels reference;
    std::string reason;
    if (!ofLoadPng(actualPath, actual, reason)) {
        error = actualPath + ": " + reason;
        return false;
    }
    if (!ofLoadPng(referencePath, reference, reason)) {
        error = referencePath + ": " + reason;
        return false;
    }
    // Must come before the moves below, which hand the pixel buffers to the caller.
    comparison = ofCompareImages(actual, reference, tolerance);
    if (actualOut) *actualOut = std::move(actual);
    if (referenceOut) *referenceOut = std::move(reference);
    return true;
}

bool ofSaveDiffImage(const std::string& path, const ofPngPixels& actual,
                     const ofPngPixels& reference, const ofImageTolerance& tolerance,
                     std::string& error) {
    ofPngPixels diff;
    if (!ofMakeDiffImage(actual, reference, tolerance, diff)) {
        error = path + ": no diff image: the images differ in size";
        return false;
    }
    std::string reason;
    if (!ofSavePng(path, diff.data.data(), diff.width, diff.height, diff.channels, reason)) {
        error = path + ": " + reason;
        return false;
    }
    return true;
}
