/*
 * Judges a size by sign first, then by limits, so a refused size gets exactly one reason; error
 * stays untouched when the size is allowed.
 */
#include "ofPixelLimits.h"

#include "ofPixels.h"

bool ofPixelSizeAllowed(long long width, long long height, std::string& error) {
    const std::string size = "size " + std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) {
        error = size + " is not positive";
        return false;
    }
    // Each side is checked first, so the product cannot overflow.
    if (width > OF_IMAGE_MAX_SIDE || height > OF_IMAGE_MAX_SIDE ||
        width * height > OF_IMAGE_MAX_PIXELS) {
        // Sides within bounds can still end here: 16384 x 16384 is 268435456 pixels, four times
        // the total allowed.
        error = size + " is beyond the decoding limits (" + std::to_string(OF_IMAGE_MAX_SIDE) +
                " a side, " + std::to_string(OF_IMAGE_MAX_PIXELS) + " pixels)";
        return false;
    }
    return true;
}
