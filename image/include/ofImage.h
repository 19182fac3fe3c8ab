// ofImage: a picture a sketch loads, reads and changes pixel by pixel, draws and saves.
//
// An image is a width x height grid of 8-bit pixels in one contiguous buffer, rows top first,
// tightly packed (no row padding), of one type: grey (1 byte a pixel), RGB (3) or RGBA (4). It
// loads PNG files through the runtime's PNG unit (libpng) and JPEG files through its JPEG unit
// (libjpeg-turbo's TurboJPEG API), telling them apart by their first bytes, not their names; it
// saves PNG and JPEG by the file name's ending.
//
// Drawing is through the image's ofTexture (ofTexture.h): a textured quad in the current colour
// (white shows the picture as it is, any other colour tints it), blending as the sketch set it (an
// RGBA image shows its transparency only with GL blending on), under the current transforms. The
// pixels go to the texture at the first draw and again only at the first draw after update():
// change the pixels, call update(), and the next draw shows the change. Any size within the
// limits works, powers of two or not.
//
// Decoding limits, the same for PNG and JPEG: an image wider or taller than OF_IMAGE_MAX_SIDE
// (16384) or of more than OF_IMAGE_MAX_PIXELS (2^26, e.g. 8192 x 8192) pixels is refused from its
// header, before any pixel memory is allocated. Every failure logs one OF_ERROR line naming the
// file (or the call) and the reason and returns false. A failed load leaves the image empty
// (0 x 0, no pixels: it draws nothing and saves nothing); any other failed call leaves the image
// as it was.
//
// File names go through the data folder (ofToDataPath, ofFileUtils.h): a relative name is found
// in, and saved to, the sketch's data folder; saving makes the folders the name needs.
//
// Loading, saving and the pixel calls need no GL context and may run before the window exists;
// draw and grabScreen need the context's thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ofGraphics.h"
#include "ofPixels.h"
#include "ofTexture.h"

// The layout of an image's pixels; each value is its number of bytes a pixel.
enum ofImageType {
    OF_IMAGE_UNDEFINED = 0,    // an empty image
    OF_IMAGE_GRAYSCALE = 1,    // grey
    OF_IMAGE_COLOR = 3,        // red, green, blue
    OF_IMAGE_COLOR_ALPHA = 4,  // red, green, blue, alpha (not premultiplied)
};

class ofImage {
public:
    ofImage() = default;
    ~ofImage();
    // A copy has its own pixels and, from its first draw, its own texture.
    ofImage(const ofImage& other);
    ofImage& operator=(const ofImage& other);
    ofImage(ofImage&& other) noexcept;
    ofImage& operator=(ofImage&& other) noexcept;

    // ---- Loading and saving -----------------------------------------------------------------

    // Loads a PNG or JPEG file. A PNG keeps its type (palette becomes RGB or RGBA, grey with
    // alpha becomes RGBA, 16-bit channels become 8); a JPEG becomes grey or RGB. Fails on a
    // missing file, a directory, an empty file, a file that is neither format, a truncated or
    // corrupt one (libjpeg-turbo's warnings, such as a premature end of data, count as failures),
    // and one beyond the decoding limits.
    bool loadImage(const std::string& path);

    // The same for an image file's bytes held in memory; name is what the log line calls it.
    bool loadImage(const unsigned char* bytes, size_t size, const std::string& name = "<memory>");

    // Saves to path: PNG when the name ends in .png, JPEG when it ends in .jpg or .jpeg (either
    // case), at quality 1 (smallest) .. 100 (best); JPEG holds no alpha, so an RGBA image is saved
    // as its RGB; missing folders on the way are made first. A PNG is byte for byte the pixels
    // loaded back. The file appears complete or not at all. Fails (one OF_ERROR line, false) for an
    // empty image, another ending, a quality out of range, or a file that cannot be written.
    bool saveImage(const std::string& path, int quality = 90) const;

    // ---- Pixels -----------------------------------------------------------------------------

    // Copies width x height pixels of the given type from pixels (rows top first, packed). Fails
    // for a null pointer, a size of 0 or less or beyond the limits, or OF_IMAGE_UNDEFINED.
    bool setFromPixels(const unsigned char* pixels, int width, int height, ofImageType type);

    // Makes the image width x height of the given type, every byte 0. Fails as setFromPixels.
    bool allocate(int width, int height, ofImageType type);

    // Empties the image (0 x 0, no pixels) and releases its texture.
    void clear();

    // The pixels: width * height * bytes-a-pixel bytes, rows top first, packed; null when empty.
    // A sketch may change them in place; update() then makes the next draw show the change.
    unsigned char* getPixels();
    const unsigned char* getPixels() const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    ofImageType getType() const { return type; }
    // Whether the image holds pixels.
    bool isAllocated() const { return width > 0; }

    // Marks the pixels changed: the next draw uploads them to the texture again.
    void update();

    // Scales the pixels to width x height through pixman: bilinear when enlarging, averaging
    // each new pixel's footprint when shrinking. Fails for a size of 0 or less or beyond the
    // limits, and for an empty image.
    bool resize(int width, int height);

    // ---- Pixels by colour and by place (ofImagePixels.cpp) -------------------------------------
    // None of these needs a GL context. Those that change the pixels make the next draw show
    // the change without update().

    // The pixel at column x, row y (from the top left) as a colour on the 0..255 scale: grey
    // gives r = g = b, and an image without alpha gives a = 255. Outside the image, and for an
    // empty one, transparent black (0, 0, 0, 0), which draws nothing and logs nothing.
    ofColor getColor(int x, int y) const;

    // Sets the pixel at (x, y) to colour, each component clamped to 0..255 and rounded (NaN
    // counts as 0): a grey image takes the colour's luminance (the weights of setImageType), an
    // RGB one drops its alpha. Outside the image, or on an empty one, nothing happens.
    void setColor(int x, int y, const ofColor& colour);

    // Converts the pixels to type. Grey from colour is the luminance with the weights of
    // ITU-R BT.601, 0.299 R + 0.587 G + 0.114 B, rounded: the weights JPEG's own grey uses, so a
    // colour file loaded and made grey matches the same file saved grey. Colour from grey copies
    // the grey into R, G and B. Alpha is added opaque (255) and dropped when the new type has
    // none (grey from RGBA ignores it: the colour is not premultiplied). The same type changes
    // nothing. Fails (one OF_ERROR line, false, the image as it was) for an empty image or
    // OF_IMAGE_UNDEFINED.
    bool setImageType(ofImageType type);

    // Flips the image: vertical turns it upside down (the top row becomes the bottom one),
    // horizontal swaps left and right; both together turn it half round. An empty image stays
    // empty.
    void mirror(bool vertical, bool horizontal);

    // Keeps only the rectangle whose top-left corner is (x, y) and whose size is w x h, clipped
    // to the image (computed in 64 bits: huge coordinates do not overflow). When nothing of it
    // lies inside (a size of 0 or less, or a rectangle wholly outside), the image is left as it
    // was: one OF_ERROR line and false, never an empty image in place of the picture.
    bool crop(int x, int y, int w, int h);

    // Turns the image by quarterTurns quarter turns clockwise; any int works, negative turns
    // go anticlockwise and only the count modulo 4 matters (5 is 1, -1 is 3). An odd count
    // swaps width and height. An empty image stays empty.
    void rotate90(int quarterTurns);

    // Replaces the image with the RGB pixels of the window rectangle whose top-left corner is
    // (x, y) in window pixels, read from the buffer being drawn (GL's read buffer: the back
    // buffer during draw). The rectangle is clipped to the window as far as the drawable really
    // holds it (ofSaveScreen.h): after a scripted resize beyond the headless window's pbuffer,
    // only the window's lower-left part the size of the pbuffer can be grabbed. Fails when
    // nothing of it is there, or for a size of 0 or less.
    bool grabScreen(int x, int y, int width, int height);

    // ---- Drawing ----------------------------------------------------------------------------

    // Draws the image at its own size, or stretched to w x h (negative sizes mirror it), with
    // its top-left corner at (x, y) in current modelview units, or its centre there under
    // ofSetRectMode(OF_RECTMODE_CENTER), as rectangles are: as a textured quad, in the current
    // colour and blending, under the current transforms. An empty image (never loaded, or
    // after a failed load) draws nothing, and its first draw says so in one OF_WARNING line
    // (once for the object, not every frame).
    // Uploads the texture first when it has none or update() was called; otherwise allocates
    // nothing and makes only the quad's GL calls. Leaves the GL state as it found it.
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;

    // The GL texture (0 before the first draw), for a sketch that draws with it itself.
    unsigned int getTextureId() const { return texture.getTextureId(); }
    // The texture, uploaded first as draw() would, for a shader or a filter to sample (rows top
    // first). Without storage for an empty image.
    const ofTexture& getTexture() const;

private:
    void adopt(ofPixels& decoded);
    void releaseTexture();
    void upload() const;

    int width = 0;
    int height = 0;
    ofImageType type = OF_IMAGE_UNDEFINED;
    std::vector<unsigned char> pixels;
    // The texture is a cache of the pixels: drawing a const image still fills it. Left without
    // storage when the pixels are beyond GL's largest texture, so the image draws nothing.
    mutable ofTexture texture;
    mutable bool bTextureStale = true;        // the pixels changed since the last upload
    mutable bool bReportedEmptyDraw = false;  // the one OF_WARNING for drawing it empty was made
};
