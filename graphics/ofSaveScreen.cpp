#include "ofSaveScreen.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "ofAppRunner.h"
#include "ofPngFile.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
// The read-back of the latest save, kept so that saving every frame reuses it.
std::vector<unsigned char> screenPixels;
}  // namespace

// ---- Saving ---------------------------------------------------------------------------------

void ofReadScreenPixels(unsigned char* rgb, int width, int height) {
    // Rows of 3-byte pixels are not 4-byte aligned in general: pack them tightly.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPopClientAttrib();
}

bool ofSaveScreen(const std::string& path) {
    const int width = ofGetWidth();
    const int height = ofGetHeight();
    std::string error;
    if (width < 1 || height < 1 || width > OF_IMAGE_MAX_SIDE || height > OF_IMAGE_MAX_SIDE) {
        error =
            "no frame to read (the window is " + ofToString(width) + "x" + ofToString(height) + ")";
    } else {
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
        // resize within the capacity already held does not allocate.
        screenPixels.resize(bytes);
        ofReadScreenPixels(screenPixels.data(), width, height);
        if (ofSavePng(path, screenPixels.data(), width, height, 3, error, -1, true)) return true;
    }
    ofLog(OF_ERROR, "ofSaveScreen: cannot save %s: %s", path.c_str(), error.c_str());
    return false;
}
