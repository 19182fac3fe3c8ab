#include "ofSaveScreen.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <vector>

#include "ofFileUtils.h"
#include "ofPngFile.h"
#include "ofScreenPixels.h"
#include "ofSurface.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
// The read-back of the latest save and its RGB form, kept so that saving every frame reuses them.
std::vector<unsigned char> screenPixels;
std::vector<unsigned char> rgbPixels;
}  // namespace

// ---- Saving ---------------------------------------------------------------------------------

void ofReadScreenPixels(unsigned char* bgra, int width, int height) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    glPopClientAttrib();
}

void ofScreenPixelsToRgb(const unsigned char* bgra, unsigned char* rgb, int width, int height) {
    const size_t w = static_cast<size_t>(width);
    for (int row = 0; row < height; ++row) {
        const unsigned char* from = bgra + (static_cast<size_t>(height - 1 - row) * w) * 4;
        unsigned char* to = rgb + static_cast<size_t>(row) * w * 3;
        for (size_t x = 0; x < w; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

bool ofSaveScreen(const std::string& name) {
    const std::string path = ofToDataPath(name);
    // What the drawable holds of the sketch's window: a scripted resize beyond the pbuffer
    // changes what the sketch is told, not the pixels that exist.
    const int width = ofGetVisibleWidth();
    const int height = ofGetVisibleHeight();
    std::string error;
    if (width < 1 || height < 1) {
        error = "no frame to read (the window is " + ofToString(ofGetSurfaceWidth()) + "x" +
                ofToString(ofGetSurfaceHeight()) + ")";
    } else if (!ofSurfaceDrawing()) {
        error =
            "called outside draw: the back buffer holds no frame there (save in draw or a "
            "draw listener)";
    } else {
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        // resize within the capacity already held does not allocate.
        screenPixels.resize(pixels * 4);
        rgbPixels.resize(pixels * 3);
        ofReadScreenPixels(screenPixels.data(), width, height);
        ofScreenPixelsToRgb(screenPixels.data(), rgbPixels.data(), width, height);
        if (ofCreateParentFolders(path, error) &&
            ofSavePng(path, rgbPixels.data(), width, height, 3, error))
            return true;
    }
    ofLog(OF_ERROR, "ofSaveScreen: cannot save %s: %s", path.c_str(), error.c_str());
    return false;
}
