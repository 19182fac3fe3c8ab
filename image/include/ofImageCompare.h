// ofImageCompare: whether a rendered frame is the picture it should be, and where it is not.
//
// A sketch test compares each frame it renders with an approved reference PNG; scripts/compare
// (the ofcompare tool) does the same for any two files. A pixel differs when any of its channels
// (red, green, blue, alpha) differs by more than the threshold; the comparison fails when the
// share of differing pixels exceeds the allowed fraction. The defaults are exact, since one
// machine renders the same bytes every time; a tolerance lets a test allow for another renderer.
//
// Images of different layouts compare as RGBA: grey spreads to red, green and blue, and an image
// without alpha is opaque. Nothing here logs, touches GL or keeps state between calls.
#pragma once

#include <string>

#include "ofPixels.h"

// How close is close enough.
struct ofImageTolerance {
    int threshold = 0;     // 0..255: largest channel difference that still counts as the same
    double maxDiff = 0.0;  // 0..1: largest share of differing pixels that still passes
};

// What one comparison found.
struct ofImageComparison {
    bool sameSize = false;      // false: nothing else was counted
    long long pixels = 0;       // width x height of the images
    long long differing = 0;    // pixels with a channel beyond the threshold
    double share = 0.0;         // differing / pixels
    int largestDifference = 0;  // largest difference of any channel of any pixel, 0..255
    bool passed = false;        // same size and share <= maxDiff
};

// Compares actual with reference. An image without pixels (0 x 0, or data shorter than its size
// says) never passes.
ofImageComparison ofCompareImages(const ofPixels& actual, const ofPixels& reference,
                                  const ofImageTolerance& tolerance = {});

// One line for a person: "1 of 76800 pixels (0.0013%) differ by more than 0; the largest
// channel difference is 1" or "the sizes differ: 320x240 against 640x480".
std::string ofDescribeComparison(const ofImageComparison& comparison, const ofPixels& actual,
                                 const ofPixels& reference, const ofImageTolerance& tolerance = {});

// The picture of where two images of one size differ: the reference faded three quarters of
// the way to white, with every differing pixel in full magenta (255, 0, 255). RGB. Returns false
// (out empty) when the sizes differ.
bool ofMakeDiffImage(const ofPixels& actual, const ofPixels& reference,
                     const ofImageTolerance& tolerance, ofPixels& out);

// ---- Files ----------------------------------------------------------------------------------

// Loads both PNGs and compares them. false, with "PATH: reason" in error, when either cannot be
// read (missing, not a PNG, truncated, beyond the decoding limits); the comparison is then
// untouched. Loaded pixels are left in actualOut / referenceOut for a diff image.
bool ofCompareImageFiles(const std::string& actualPath, const std::string& referencePath,
                         const ofImageTolerance& tolerance, ofImageComparison& comparison,
                         std::string& error, ofPixels* actualOut = nullptr,
                         ofPixels* referenceOut = nullptr);

// Writes the diff image of two loaded images to path; false with "PATH: reason" in error.
bool ofSaveDiffImage(const std::string& path, const ofPixels& actual, const ofPixels& reference,
                     const ofImageTolerance& tolerance, std::string& error);
