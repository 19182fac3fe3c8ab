#include "ofImageCompare.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "ofPngFile.h"

namespace {

using Rgba = std::array<int, 4>;

// The pixel at index i of an image of C channels, as RGBA.
template <int C>
inline Rgba rgbaAt(const unsigned char* data, long long i) {
    const unsigned char* p = data + i * C;
    if constexpr (C == 1) return {p[0], p[0], p[0], 255};
    if constexpr (C == 3) return {p[0], p[1], p[2], 255};
    return {p[0], p[1], p[2], p[3]};
}

inline int largestChannelDifference(const Rgba& a, const Rgba& b) {
    int largest = 0;
    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(a[c] - b[c]));
    return largest;
}

// What a walk over two images found. Accumulated in locals: the pixel pointers are char
// pointers, which may alias anything, so totals kept behind a reference would be stored and
// reloaded on every pixel.
struct Tally {
    long long differing = 0;
    int largest = 0;
};

template <int A, int B>
Tally tally(const unsigned char* a, const unsigned char* b, long long pixels, int threshold) {
    long long differing = 0;
    int largest = 0;
    for (long long i = 0; i < pixels; ++i) {
        const int difference = largestChannelDifference(rgbaAt<A>(a, i), rgbaAt<B>(b, i));
        largest = std::max(largest, difference);
        differing += difference > threshold;
    }
    return {differing, largest};
}

// Paints every pixel that differs by more than threshold in magenta.
template <int A, int B>
void mark(const unsigned char* a, const unsigned char* b, long long pixels, int threshold,
          unsigned char* out) {
    for (long long i = 0; i < pixels; ++i) {
        if (largestChannelDifference(rgbaAt<A>(a, i), rgbaAt<B>(b, i)) <= threshold) continue;
        out[i * 3] = 255;
        out[i * 3 + 1] = 0;
        out[i * 3 + 2] = 255;
    }
}

// Runs Walk<A, B> with the two images' channel counts as template arguments, so the loop
// itself is a straight walk over both buffers with the layouts resolved once.
template <template <int, int> class Walk, int A, typename... Args>
auto dispatchB(int channelsB, Args... args) {
    if (channelsB == 1) return Walk<A, 1>::run(args...);
    if (channelsB == 3) return Walk<A, 3>::run(args...);
    return Walk<A, 4>::run(args...);
}

template <template <int, int> class Walk, typename... Args>
auto dispatch(int channelsA, int channelsB, Args... args) {
    if (channelsA == 1) return dispatchB<Walk, 1>(channelsB, args...);
    if (channelsA == 3) return dispatchB<Walk, 3>(channelsB, args...);
    return dispatchB<Walk, 4>(channelsB, args...);
}

template <int A, int B>
struct TallyWalk {
    static Tally run(const unsigned char* a, const unsigned char* b, long long n, int t) {
        return tally<A, B>(a, b, n, t);
    }
};

template <int A, int B>
struct MarkWalk {
    static int run(const unsigned char* a, const unsigned char* b, long long n, int t,
                   unsigned char* out) {
        mark<A, B>(a, b, n, t, out);
        return 0;
    }
};

// One row of two images of one layout. The channel differences are taken over the row as
// plain bytes first, a loop the compiler turns into vector instructions; only a row with a
// difference beyond the threshold is then counted pixel by pixel.
template <int C>
Tally tallyRow(const unsigned char* a, const unsigned char* b, unsigned char* differences,
               int width, int threshold) {
    const size_t bytes = static_cast<size_t>(width) * C;
    unsigned char largest = 0;
    for (size_t j = 0; j < bytes; ++j) {
        const unsigned char difference = a[j] > b[j] ? a[j] - b[j] : b[j] - a[j];
        differences[j] = difference;
        largest = std::max(largest, difference);
    }
    Tally row;
    row.largest = largest;
    if (largest <= threshold) return row;
    long long differing = 0;
    for (int i = 0; i < width; ++i) {
        const unsigned char* p = differences + static_cast<size_t>(i) * C;
        unsigned char pixel = p[0];
        for (int c = 1; c < C; ++c) pixel = std::max(pixel, p[c]);
        differing += pixel > threshold;
    }
    row.differing = differing;
    return row;
}

// Holds as many bytes as its size and layout say, in a layout this unit reads.
bool wellFormed(const ofPixels& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    if (image.channels != 1 && image.channels != 3 && image.channels != 4) return false;
    const long long bytes = static_cast<long long>(image.width) * image.height * image.channels;
    return static_cast<long long>(image.data.size()) >= bytes;
}

// The reference pixel at i faded toward white: what the diff image shows where nothing differs.
template <int C>
void fadeInto(const ofPixels& reference, unsigned char* out, long long pixels) {
    const unsigned char* data = reference.data.data();
    for (long long i = 0; i < pixels; ++i) {
        const Rgba p = rgbaAt<C>(data, i);
        for (int c = 0; c < 3; ++c)
            out[i * 3 + c] = static_cast<unsigned char>(255 - (255 - p[c]) / 4);
    }
}

std::string percent(double share) {
    char text[32];
    snprintf(text, sizeof text, "%.4g%%", share * 100.0);
    return text;
}

}  // namespace

ofImageComparison ofCompareImages(const ofPixels& actual, const ofPixels& reference,
                                  const ofImageTolerance& tolerance) {
    ofImageComparison result;
    if (!wellFormed(actual) || !wellFormed(reference)) return result;
    if (actual.width != reference.width || actual.height != reference.height) return result;
    result.sameSize = true;
    result.pixels = static_cast<long long>(actual.width) * actual.height;
    // Rows that match byte for byte (all of them, when a test passes) cost a memcmp each; only
    // the others are looked at byte by byte.
    Tally found;
    const unsigned char* a = actual.data.data();
    const unsigned char* b = reference.data.data();
    if (actual.channels == reference.channels) {
        const size_t rowBytes = static_cast<size_t>(actual.width) * actual.channels;
        std::vector<unsigned char> differences(rowBytes);
        for (int y = 0; y < actual.height; ++y, a += rowBytes, b += rowBytes) {
            if (memcmp(a, b, rowBytes) == 0) continue;
            const int t = tolerance.threshold;
            const Tally row =
                actual.channels == 1   ? tallyRow<1>(a, b, differences.data(), actual.width, t)
                : actual.channels == 3 ? tallyRow<3>(a, b, differences.data(), actual.width, t)
                                       : tallyRow<4>(a, b, differences.data(), actual.width, t);
            found.differing += row.differing;
            found.largest = std::max(found.largest, row.largest);
        }
    } else {
        found = dispatch<TallyWalk>(actual.channels, reference.channels, a, b, result.pixels,
                                    tolerance.threshold);
    }
    result.differing = found.differing;
    result.largestDifference = found.largest;
    result.share = static_cast<double>(found.differing) / static_cast<double>(result.pixels);
    // A NaN allowance passes nothing: the comparison is written so that it fails.
    result.passed = result.share <= tolerance.maxDiff;
    return result;
}

std::string ofDescribeComparison(const ofImageComparison& comparison, const ofPixels& actual,
                                 const ofPixels& reference, const ofImageTolerance& tolerance) {
    if (!comparison.sameSize) {
        return "the sizes differ: " + std::to_string(actual.width) + "x" +
               std::to_string(actual.height) + " against " + std::to_string(reference.width) + "x" +
               std::to_string(reference.height);
    }
    std::string text = std::to_string(comparison.differing) + " of " +
                       std::to_string(comparison.pixels) + " pixels (" + percent(comparison.share) +
                       ") differ by more than " + std::to_string(tolerance.threshold) +
                       "; the largest channel difference is " +
                       std::to_string(comparison.largestDifference);
    if (tolerance.maxDiff > 0.0) text += "; allowed: " + percent(tolerance.maxDiff);
    return text;
}

bool ofMakeDiffImage(const ofPixels& actual, const ofPixels& reference,
                     const ofImageTolerance& tolerance, ofPixels& out) {
    out = ofPixels();
    if (!wellFormed(actual) || !wellFormed(reference)) return false;
    if (actual.width != reference.width || actual.height != reference.height) return false;
    const long long pixels = static_cast<long long>(actual.width) * actual.height;
    out.width = actual.width;
    out.height = actual.height;
    out.channels = 3;
    out.data.resize(static_cast<size_t>(pixels) * 3);
    unsigned char* data = out.data.data();
    if (reference.channels == 1)
        fadeInto<1>(reference, data, pixels);
    else if (reference.channels == 3)
        fadeInto<3>(reference, data, pixels);
    else
        fadeInto<4>(reference, data, pixels);
    dispatch<MarkWalk>(actual.channels, reference.channels, actual.data.data(),
                       reference.data.data(), pixels, tolerance.threshold, data);
    return true;
}

// ---- Files ----------------------------------------------------------------------------------

bool ofCompareImageFiles(const std::string& actualPath, const std::string& referencePath,
                         const ofImageTolerance& tolerance, ofImageComparison& comparison,
                         std::string& error, ofPixels* actualOut, ofPixels* referenceOut) {
    ofPixels actual;
    ofPixels reference;
    std::string reason;
    if (!ofLoadPng(actualPath, actual, reason)) {
        error = actualPath + ": " + reason;
        return false;
    }
    if (!ofLoadPng(referencePath, reference, reason)) {
        error = referencePath + ": " + reason;
        return false;
    }
    comparison = ofCompareImages(actual, reference, tolerance);
    if (actualOut) *actualOut = std::move(actual);
    if (referenceOut) *referenceOut = std::move(reference);
    return true;
}

bool ofSaveDiffImage(const std::string& path, const ofPixels& actual, const ofPixels& reference,
                     const ofImageTolerance& tolerance, std::string& error) {
    ofPixels diff;
    if (!ofMakeDiffImage(actual, reference, tolerance, diff)) {
        error = path + ": no diff image: the images differ in size";
        return false;
    }
    std::string reason;
    // Level 1: a diff image is looked at once, and saves in about half the time of the default.
    if (!ofSavePng(path, diff.data.data(), diff.width, diff.height, diff.channels, reason, 1)) {
        error = path + ": " + reason;
        return false;
    }
    return true;
}
