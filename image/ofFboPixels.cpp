// ofFbo::readToPixels: the framebuffer's side lives in graphics, ofPixels here in the image layer.
#include <GL/gl.h>

#include <cstddef>

#include "ofFbo.h"
#include "ofPixels.h"

bool ofFbo::readToPixels(ofPixels& pixels) const {
    if (!isAllocated()) return false;
    const int channels = getInternalFormat() == GL_RGB8 ? 3 : 4;
    // resize within the capacity already held does not allocate.
    pixels.data.resize(static_cast<size_t>(getWidth()) * static_cast<size_t>(getHeight()) *
                       static_cast<size_t>(channels));
    pixels.width = getWidth();
    pixels.height = getHeight();
    pixels.channels = channels;
    return readPixels(pixels.data.data(), channels);
}
