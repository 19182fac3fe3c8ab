// ofFbo: a framebuffer the sketch draws into off screen, then draws, filters or reads.
//
// Between begin() and end() every drawing call of the runtime (shapes, images, bitmap and
// TrueType text, ofBackground, ofClear) goes into the framebuffer instead of the window, under
// the pixel projection of the framebuffer's own size with the origin at its top-left corner, as
// ofSetupScreen gives the window; ofSaveScreen and ofImage::grabScreen read it there, since the
// framebuffer is the drawing surface meanwhile. end() puts back the binding, viewport, matrices
// and surface size that begin() found, so framebuffers nest: begin B inside A's begin/end draws
// into B, and B's end() goes back to A. At most OF_FBO_MAX_NESTING are begun at once.
//
// Content stays until it is drawn over or cleared: the window's automatic clearing never touches
// a framebuffer, and nothing clears one between frames. A new framebuffer is cleared to
// transparent black. The colour texture holds rows bottom first, as GL keeps a window: draw()
// shows it the right way up, getTexture().draw() upside down; a shader sampling it sees t = 0
// at the bottom.
//
// Misuse is harmless and said once (for each framebuffer, or each nesting): begin() without storage, beyond the nesting depth or on a
// framebuffer already begun is ignored (its end() too); end() of a framebuffer that is not the
// current one, or without begin, is ignored; begin() without end() by the end of the sketch's
// draw is ended by the frame loop. Destroying a framebuffer that is begun ends it (and those
// begun after it) first. All calls need the GL context's thread.
#pragma once

#include <GL/gl.h>

#include "ofTexture.h"

struct ofPixels;

// How many framebuffers can be begun at once, one inside the other.
constexpr int OF_FBO_MAX_NESTING = 8;

class ofFbo {
public:
    ofFbo() = default;
    ~ofFbo();
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;

    // ---- Storage ----------------------------------------------------------------------------

    // Storage for width x height pixels of internalFormat: GL_RGBA8, GL_RGB8, GL_RGBA16F or
    // GL_RGBA32F (the float ones keep values outside 0..1); with a depth buffer when withDepth;
    // multisampled with numSamples samples a pixel when numSamples > 0 (at most GL_MAX_SAMPLES;
    // resolved into the texture by end()). Cleared to transparent black. A size of 0 or less or
    // beyond getMaxSize(), another format, a negative sample count, or storage the driver refuses:
    // one OF_ERROR line, false, and a framebuffer without storage (it draws nothing). Allocating
    // again replaces the storage held.
    bool allocate(int width, int height, int internalFormat = GL_RGBA8, int numSamples = 0,
                  bool withDepth = false);
    // Deletes the GL objects: no storage, 0 x 0.
    void clear();

    bool isAllocated() const { return framebuffer != 0; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getInternalFormat() const { return internalFormat; }
    // Samples a pixel as allocated (0: not multisampled).
    int getNumSamples() const { return samples; }

    // The largest side this GL takes for a framebuffer, asked of GL each call.
    static int getMaxSize();

    // ---- Drawing into it --------------------------------------------------------------------

    void begin();
    void end();
    // Whether this framebuffer is the one being drawn into now.
    bool isCurrent() const;

    // ---- Using what it holds ----------------------------------------------------------------

    // The content over the rectangle of its own size, or stretched to w x h, whose top-left
    // corner is (x, y) (its centre under OF_RECTMODE_CENTER), as an image is drawn: one textured
    // quad through ofTexture, in the current colour and blending. Without storage, or with a NaN or
    // infinite argument: nothing.
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;

    // The colour texture (rows bottom first), for a shader or a filter to sample.
    const ofTexture& getTexture() const { return texture; }

    // The pixels, 8 bits a channel, rows top first: RGB for GL_RGB8, else RGBA (float formats
    // clamped to 0..1). into holds width * height * channels bytes. False without storage.
    bool readPixels(unsigned char* into, int channels) const;
    // The same into an ofPixels (4 channels, 3 for GL_RGB8), sized to the framebuffer; an
    // ofImage saves it through setFromPixels. Defined by the image layer, where ofPixels lives.
    bool readToPixels(ofPixels& pixels) const;

private:
    void ignoreBegin();

    unsigned int framebuffer = 0;   // what begin() draws into: multisampled when samples > 0
    unsigned int resolved = 0;      // the texture's framebuffer when multisampled, else 0
    unsigned int colourBuffer = 0;  // the multisampled colour renderbuffer
    unsigned int depthBuffer = 0;
    ofTexture texture;
    int width = 0;
    int height = 0;
    int internalFormat = 0;
    int samples = 0;
    // begin() calls ignored (and so the end() calls to ignore), valid while ignoredEpoch is the
    // frame loop's current one: its clean-up at the end of draw forgets them.
    int ignoredBegins = 0;
    unsigned int ignoredEpoch = 0;
    bool bWarnedUnallocated = false;
    bool bWarnedEnd = false;  // a misplaced end() was said
};
