/*
 * Keeps a picture in a plain byte buffer and treats the GL texture as a cache of it. Loading,
 * allocating, resizing and grabbing replace the buffer and its size and type together, then set
 * bTextureStale; the next draw or getTexture sees the flag and uploads. Decoding, encoding, file
 * access and size limits are delegated to other units, which report their reason in an error
 * string that is logged here. Scaling goes through pixman by way of padded copies of the rows.
 */
#include "ofImage.h"

#include <GL/gl.h>
#include <pixman.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ofDrawingRecorder.h"
#include "ofFileCheck.h"
#include "ofFileUtils.h"
#include "ofJpegFile.h"
#include "ofPixelLimits.h"
#include "ofPngFile.h"
#include "ofShapes.h"
#include "ofSurface.h"
#include "ofUtils.h"

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned char kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

// ---- File names ----------------------------------------------------------------------------

bool endsWith(const std::string& text, const char* ending) {
    const size_t n = std::strlen(ending);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != ending[i])
            return false;
    return true;
}

// ---- Sizes ----------------------------------------------------------------------------------

bool validType(ofImageType type) {
    // Also applied to a decoder's channel count cast to the enum, so a count of 2 is rejected
    // here.
    return type == OF_IMAGE_GRAYSCALE || type == OF_IMAGE_COLOR || type == OF_IMAGE_COLOR_ALPHA;
}

// Tight rows for the read-back that follows, the caller's modes saved; pair with
// glPopClientAttrib.
void pushPackedPixelStore() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // GL's default alignment of 4 would pad each row: 3 RGB pixels are 9 bytes but would be
    // written as 12, running past a tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
}

// ---- Scaling through pixman ----------------------------------------------------------------

// pixman's format for each layout, byte order as in memory on a little-endian machine (the
// formats name the bits of a pixel value, highest first).
pixman_format_code_t pixmanFormat(ofImageType type) {
    // In b8g8r8 red holds the lowest bits, hence the first byte in memory, which gives R, G, B
    // order. Grey travels as pixman's single alpha channel; source and target share the format, so
    // the values come back as grey.
    return type == OF_IMAGE_GRAYSCALE ? PIXMAN_a8
           : type == OF_IMAGE_COLOR   ? PIXMAN_b8g8r8
                                      : PIXMAN_a8b8g8r8;
}

// Copies packed rows into rows padded to a multiple of 4 bytes (pixman's stride rule), or back.
void repack(const unsigned char* from, size_t fromStride, unsigned char* to, size_t toStride,
            size_t rowBytes, int rows) {
    // Copies only rowBytes of each row, so padding is neither read nor carried into the packed
    // result.
    for (int r = 0; r < rows; ++r) std::memcpy(to + r * toStride, from + r * fromStride, rowBytes);
}

// Resamples source (w x h) to target (tw x th): bilinear when enlarging; when shrinking, a box
// average over each target pixel's footprint (pixman's separable convolution), so detail is
// averaged rather than skipped. Edges repeat outwards rather than wrapping.
bool scalePixels(const std::vector<unsigned char>& source, int w, int h, ofImageType type,
                 std::vector<unsigned char>& target, int tw, int th) {
    // The enum's value is the number of bytes a pixel, so it serves directly as a factor.
    const size_t rowIn = static_cast<size_t>(w) * type, rowOut = static_cast<size_t>(tw) * type;
    // Rounds up to a multiple of 4: a row of 5 RGB pixels is 15 bytes and gets a stride of 16.
    const size_t strideIn = (rowIn + 3) & ~size_t{3}, strideOut = (rowOut + 3) & ~size_t{3};
    // Vectors of 32-bit words give pixman the alignment it needs. The pixman images only refer to
    // this memory, so both vectors must outlive them.
    std::vector<uint32_t> in(strideIn / 4 * h), out(strideOut / 4 * th);
    repack(source.data(), rowIn, reinterpret_cast<unsigned char*>(in.data()), strideIn, rowIn, h);
    pixman_image_t* from =
        pixman_image_create_bits(pixmanFormat(type), w, h, in.data(), static_cast<int>(strideIn));
    pixman_image_t* to = pixman_image_create_bits(pixmanFormat(type), tw, th, out.data(),
                                                  static_cast<int>(strideOut));
    // One image may exist without the other, so failure goes on to the separate unref calls below
    // instead of returning at once.
    const bool ok = from && to;
    if (ok) {
        // pixman's transform maps target positions to source positions, so the factor is old size
        // over new: shrinking 200 pixels to 100 gives 2.
        const double sx = static_cast<double>(w) / tw, sy = static_cast<double>(h) / th;
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx),
                                    pixman_double_to_fixed(sy));
        pixman_image_set_transform(from, &transform);
        pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
        // Shrinking along either axis selects the convolution. There the scale of an axis that
        // grows is held at 1, so its footprint does not fall below one source pixel.
        if (sx <= 1.0 && sy <= 1.0) {
            pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        } else {
            int n = 0;
            pixman_fixed_t* params = pixman_filter_create_separable_convolution(
                &n, pixman_double_to_fixed(std::max(1.0, sx)),
                pixman_double_to_fixed(std::max(1.0, sy)), PIXMAN_KERNEL_LINEAR,
                PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
            pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
            // pixman_image_set_filter keeps its own copy of the parameters, so this array is
            // released here.
            std::free(params);
        }
        // The SRC operator writes the samples as they are, without blending them over the target.
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, tw, th);
    }
    if (from) pixman_image_unref(from);
    if (to) pixman_image_unref(to);
    if (!ok) return false;
    // target is touched only once scaling has worked.
    target.resize(rowOut * th);
    repack(reinterpret_cast<unsigned char*>(out.data()), strideOut, target.data(), rowOut, rowOut,
           th);
    return true;
}

}  // namespace

// ---- Lifetime -------------------------------------------------------------------------------

ofImage::~ofImage() { releaseTexture(); }

// The texture and flags are not copied but start from their defaults, so the copy counts as stale
// and uploads for itself when first drawn.
ofImage::ofImage(const ofImage& other)
    : width(other.width), height(other.height), type(other.type), pixels(other.pixels) {}

ofImage& ofImage::operator=(const ofImage& other) {
    if (this != &other) {
        width = other.width;
        height = other.height;
        type = other.type;
        pixels = other.pixels;
        // The texture object stays this image's own; its old content is replaced at the next
        // upload.
        bTextureStale = true;
    }
    return *this;
}

// The members already hold their empty defaults, so the assignment can take over everything.
ofImage::ofImage(ofImage&& other) noexcept { *this = std::move(other); }

// Pixels, texture and stale flag travel together, so a picture already uploaded is not uploaded
// again. Moving onto itself must return early, or the final clear would empty the image.
ofImage& ofImage::operator=(ofImage&& other) noexcept {
    if (this == &other) return *this;
    width = other.width;
    height = other.height;
    type = other.type;
    pixels = std::move(other.pixels);
    texture = std::move(other.texture);
    bTextureStale = other.bTextureStale;
    // Resets the size as well: a source left with a width but no pixels would still report itself
    // allocated.
    other.clear();
    return *this;
}

// The flag goes with the storage: any pixels still held, or set later, must be uploaded before
// they can be drawn.
void ofImage::releaseTexture() {
    texture.clear();
    bTextureStale = true;
}

void ofImage::clear() {
    releaseTexture();
    width = height = 0;
    type = OF_IMAGE_UNDEFINED;
    // Assigning a new vector gives the memory back; pixels.clear() would keep the capacity.
    pixels = std::vector<unsigned char>();
}

// ---- Loading and saving ---------------------------------------------------------------------

void ofImage::adopt(ofPixels& decoded) {
    // Expects channels to have passed validType. The decoded value gives up its data and should
    // not be used afterwards.
    width = decoded.width;
    height = decoded.height;
    type = static_cast<ofImageType>(decoded.channels);
    pixels = std::move(decoded.data);  // no copy of the decoded pixels
    bTextureStale = true;
}

// Reads the whole file, then leaves format detection and decoding to the overload for memory,
// passing the resolved path as the name for its log line.
bool ofImage::loadImage(const std::string& name) {
    const std::string path = ofToDataPath(name);
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    std::string error;
    if (!ofReadWholeFile(path, OF_IMAGE_MAX_FILE_BYTES, "any image within the decoding limits",
                         bytes, size, error)) {
        clear();
        ofLog(OF_ERROR, "ofImage: cannot load \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return loadImage(bytes.get(), size, path);
}

bool ofImage::loadImage(const unsigned char* bytes, size_t size, const std::string& name) {
    ofPixels decoded;
    std::string error;
    bool ok = false;
    // The branches run in order, and each signature's length is checked before memcmp, so a file
    // of a few bytes is never read past its end.
    if (!bytes || size == 0)
        error = "no data";
    else if (size >= sizeof kPngSignature &&
             std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
        ok = ofDecodePng(bytes, size, decoded, error);
    else if (size >= sizeof kJpegSignature &&
             std::memcmp(bytes, kJpegSignature, sizeof kJpegSignature) == 0)
        ok = ofDecodeJpeg(bytes, size, decoded, error);
    else
        error = "neither a PNG nor a JPEG file";
    // Casting an arbitrary count is acceptable only because it is checked before adopt stores it
    // as the type.
    if (ok && !validType(static_cast<ofImageType>(decoded.channels))) {
        error = "unsupported layout of " + std::to_string(decoded.channels) + " channels";
        ok = false;
    }
    if (!ok) {
        clear();
        ofLog(OF_ERROR, "ofImage: cannot load \"%s\": %s", name.c_str(), error.c_str());
        return false;
    }
    // Reached only after a complete decode, so the old picture is replaced in one step.
    adopt(decoded);
    return true;
}

bool ofImage::saveImage(const std::string& name, int quality) const {
    const std::string path = ofToDataPath(name);
    std::string error;
    bool ok = false;
    const bool png = endsWith(path, ".png");
    const bool jpeg = endsWith(path, ".jpg") || endsWith(path, ".jpeg");
    // An empty image and an unknown ending are ruled out before any folder is made, so such a
    // refusal leaves nothing on disk. In the other branches the file is written only if its
    // folders could be made, and error keeps the reason of the step that failed. quality concerns
    // JPEG alone.
    if (!isAllocated())
        error = "the image is empty";
    else if (!png && !jpeg)
        error = "the name ends in neither .png nor .jpg/.jpeg";
    else if (png)
        ok = ofCreateParentFolders(path, error) &&
             ofSavePng(path, pixels.data(), width, height, type, error);
    else
        ok = ofCreateParentFolders(path, error) &&
             ofSaveJpeg(path, pixels.data(), width, height, type, quality, error);
    if (!ok) ofLog(OF_ERROR, "ofImage: cannot save \"%s\": %s", path.c_str(), error.c_str());
    return ok;
}

// ---- Pixels ---------------------------------------------------------------------------------

bool ofImage::allocate(int w, int h, ofImageType t) {
    std::string error;
    if (!validType(t)) error = "the type is not grey, RGB or RGBA";
    // The size is checked only when the type passed, so the first reason found is the one logged.
    // No member has changed by this point.
    if (!error.empty() || !ofPixelSizeAllowed(w, h, error)) {
        ofLog(OF_ERROR, "ofImage: cannot allocate: %s", error.c_str());
        return false;
    }
    width = w;
    height = h;
    type = t;
    // The cast comes first so that the whole product is computed in size_t.
    pixels.assign(static_cast<size_t>(w) * h * t, 0);
    bTextureStale = true;
    return true;
}

bool ofImage::setFromPixels(const unsigned char* source, int w, int h, ofImageType t) {
    if (!source) {
        ofLog(OF_ERROR, "ofImage: cannot set from pixels: no pixels given");
        return false;
    }
    // allocate checks the size and type and marks the texture stale; after it, pixels.size() is
    // exactly the number of bytes to copy.
    if (!allocate(w, h, t)) return false;
    std::memcpy(pixels.data(), source, pixels.size());
    return true;
}

// Tests for emptiness itself, because data() of an empty vector need not be null.
unsigned char* ofImage::getPixels() { return pixels.empty() ? nullptr : pixels.data(); }
const unsigned char* ofImage::getPixels() const { return pixels.empty() ? nullptr : pixels.data(); }

void ofImage::update() { bTextureStale = true; }

bool ofImage::resize(int w, int h) {
    std::string error;
    if (!isAllocated()) error = "the image is empty";
    if (!error.empty() || !ofPixelSizeAllowed(w, h, error)) {
        ofLog(OF_ERROR, "ofImage: cannot resize: %s", error.c_str());
        return false;
    }
    // Returns without marking the texture stale, as no pixel changed.
    if (w == width && h == height) return true;
    // Scaling into a separate buffer keeps the present picture whole should pixman fail.
    std::vector<unsigned char> scaled;
    if (!scalePixels(pixels, width, height, type, scaled, w, h)) {
        ofLog(OF_ERROR, "ofImage: cannot resize to %d x %d: pixman failed", w, h);
        return false;
    }
    width = w;
    height = h;
    pixels = std::move(scaled);
    bTextureStale = true;
    return true;
}

bool ofImage::grabScreen(int x, int y, int w, int h) {
    const int windowWidth = ofGetSurfaceWidth();
    const int windowHeight = ofGetSurfaceHeight();
    // The drawable holds the window's lower-left visibleWidth x visibleHeight (ofSurface.h): in
    // the window's rows from the top, x from 0 and y from windowHeight - visibleHeight on.
    const long long visibleTop = static_cast<long long>(windowHeight) - ofGetVisibleHeight();
    // Clip to what the drawable holds, in 64 bits: x + w may overflow an int.
    const long long left = std::max<long long>(x, 0);
    // In a 400 x 300 window of which 320 x 240 is visible, visibleTop is 60. Grabbing 0, 0, 400 x
    // 300 then clips to left 0, top 60, right 320, bottom 300, which is a 320 x 240 image.
    const long long top = std::max<long long>(y, visibleTop);
    const long long right = std::min<long long>(static_cast<long long>(x) + w, ofGetVisibleWidth());
    const long long bottom = std::min<long long>(static_cast<long long>(y) + h, windowHeight);
    // Tests w and h as given as well as the clipped edges; the message then depends on whether the
    // drawable holds the whole window.
    if (w <= 0 || h <= 0 || left >= right || top >= bottom) {
        if (ofGetVisibleWidth() == windowWidth && ofGetVisibleHeight() == windowHeight)
            ofLog(OF_ERROR,
                  "ofImage: cannot grab the screen: the rectangle %d, %d, %d x %d lies outside the "
                  "%d x %d window",
                  x, y, w, h, windowWidth, windowHeight);
        else
            ofLog(OF_ERROR,
                  "ofImage: cannot grab the screen: the rectangle %d, %d, %d x %d lies outside the "
                  "lower-left %d x %d of the %d x %d window, all the drawable holds",
                  x, y, w, h, ofGetVisibleWidth(), ofGetVisibleHeight(), windowWidth, windowHeight);
        return false;
    }
    // The clipped edges lie within the window, so the differences fit an int again.
    const int gw = static_cast<int>(right - left);
    const int gh = static_cast<int>(bottom - top);
    // Comes after the clipping, so a rectangle with nothing to read leaves the old picture alone.
    // It also marks the texture stale for the new pixels.
    if (!allocate(gw, gh, OF_IMAGE_COLOR)) return false;
    // The read below starts at GL row windowHeight - bottom: in a fully visible window 300 high, y
    // = 10 and h = 20 give bottom 30 and GL row 270.
    pushPackedPixelStore();
    // GL counts rows from the bottom of the window; the image's rows go top first.
    glReadPixels(static_cast<int>(left), static_cast<int>(windowHeight - bottom), gw, gh, GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    const size_t row = static_cast<size_t>(gw) * 3;
    unsigned char* rows = pixels.data();
    // Swaps rows from both ends towards the middle, without a second buffer. With 5 rows, 0 and 4
    // then 1 and 3 change places, and row 2 stays.
    for (int r = 0; r < gh / 2; ++r)
        std::swap_ranges(rows + r * row, rows + (r + 1) * row, rows + (gh - 1 - r) * row);
    return true;
}

// ---- Drawing --------------------------------------------------------------------------------

// Sends the pixels to the texture (new storage when the size or type changed, else in place).
// Pixels beyond GL's largest texture leave it without storage, said once until they change.
void ofImage::upload() const {
    // Cleared before the attempt, so a picture too large for GL is not tried, and warned about,
    // again at every draw.
    bTextureStale = false;
    if (texture.loadData(pixels.data(), width, height, type)) return;
    // Drops whatever an earlier upload left, so an outdated picture is not drawn in place of this
    // one.
    texture.clear();
    ofLog(OF_WARNING, "ofImage: %d x %d is larger than this GL's textures (%d a side): not drawn",
          width, height, ofTexture::getMaxSize());
}

const ofTexture& ofImage::getTexture() const {
    if (isAllocated() && bTextureStale) upload();
    return texture;
}

void ofImage::draw(float x, float y) const {
    draw(x, y, static_cast<float>(width), static_cast<float>(height));
}

void ofImage::draw(float x, float y, float w, float h) const {
    if (!isAllocated()) {
        if (!bReportedEmptyDraw)
            ofLog(OF_WARNING, "ofImage: draw on an image that is not loaded draws nothing");
        bReportedEmptyDraw = true;
        return;
    }
    if (bTextureStale) upload();
    texture.draw(x, y, w, h);
    // A recording embeds the pixels themselves, in the rectangle the texture was drawn in.
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder()) {
        // The recorder takes a top-left corner, so a centred rectangle is shifted by half its
        // size: x = 100 with w = 40 is recorded at 80.
        const bool centred = currentStyle.rectMode == OF_RECTMODE_CENTER;
        // Takes the pixel buffer, not the texture: pixels changed in place without update() appear
        // in the recording though the screen still shows the old ones, and a picture too large for
        // a texture is recorded as well.
        recorder->image(pixels.data(), width, height, static_cast<int>(type),
                        centred ? x - w / 2.0f : x, centred ? y - h / 2.0f : y, w, h);
    }
}
