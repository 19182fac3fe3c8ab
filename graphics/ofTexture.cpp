#include "ofTexture.h"

#include <GL/gl.h>

#include <utility>

#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofTextureBatch.h"
#include "ofUtils.h"

namespace {

// ---- State ----------------------------------------------------------------------------------

// The open texture batch (ofTexture.h): what its begin found, for its end to put back, and what
// the batch's draws left set, which GL is taken to hold until the batch ends. Each texture
// holds its own storage, and GL holds the rest.
struct TextureBatch {
    bool open = false;
    bool wasTexturing = false;
    GLint wasBound = 0;
    bool wasCoordArray = false;
    bool texturing = false;   // GL_TEXTURE_2D as the batch left it
    GLuint bound = 0;         // the binding as the batch left it
    bool coordArray = false;  // GL_TEXTURE_COORD_ARRAY as the batch left it
};
TextureBatch batch;

void setForBatch(GLuint texture);

// The most quads one draw call can count (four vertices each, as an int).
constexpr int kMaxQuads = 0x7FFFFFFF / 4;

// ---- Layouts --------------------------------------------------------------------------------

// The GL formats of each layout: what the pixels are, and how GL stores them (8 bits a channel).
struct Layout {
    int channels;
    GLenum format;
    GLint internalFormat;
};
constexpr Layout kLayouts[] = {
    {1, GL_LUMINANCE, GL_LUMINANCE8},
    {3, GL_RGB, GL_RGB8},
    {4, GL_RGBA, GL_RGBA8},
    {OF_TEXTURE_ALPHA, GL_ALPHA, GL_ALPHA8},
};

// The layout of channels; null for a channel count that has none.
const Layout* layoutOf(int channels) {
    for (const Layout& layout : kLayouts)
        if (layout.channels == channels) return &layout;
    return nullptr;
}

bool validChannels(int channels) { return layoutOf(channels) != nullptr; }

// Only called with valid channels.
GLenum glFormat(int channels) { return layoutOf(channels)->format; }

GLint glInternalFormat(int channels) { return layoutOf(channels)->internalFormat; }

bool sizeAllowed(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const int largest = ofTexture::getMaxSize();
    return width <= largest && height <= largest;
}

// ---- Transfers ------------------------------------------------------------------------------

// Binds texture for a transfer with tight rows, the caller's binding and pixel-store modes saved
// in the returned binding and GL's client stack; pair with endTransfer.
GLint beginTransfer(GLuint texture) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    return bound;
}

void endTransfer(GLint bound) {
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

}  // namespace

// ---- Lifetime -------------------------------------------------------------------------------

ofTexture::~ofTexture() { clear(); }

ofTexture::ofTexture(ofTexture&& other) noexcept { *this = std::move(other); }

ofTexture& ofTexture::operator=(ofTexture&& other) noexcept {
    if (this == &other) return *this;
    clear();
    std::swap(id, other.id);
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(channels, other.channels);
    std::swap(storedFormat, other.storedFormat);
    return *this;
}

// ---- Storage --------------------------------------------------------------------------------

bool ofTexture::allocate(int w, int h, int c) {
    if (!validChannels(c) || !sizeAllowed(w, h)) return false;
    if (storedFormat) clear();
    if (id && w == width && h == height && c == channels) return true;
    store(nullptr, w, h, c);
    return true;
}

bool ofTexture::loadData(const unsigned char* pixels, int w, int h, int c) {
    if (!pixels || !validChannels(c) || !sizeAllowed(w, h)) return false;
    if (storedFormat) clear();
    store(pixels, w, h, c);
    return true;
}

bool ofTexture::allocateAs(int w, int h, int c, int glInternalFormat) {
    if ((c != 3 && c != 4) || !sizeAllowed(w, h)) return false;
    if (id && w == width && h == height && c == channels && glInternalFormat == storedFormat)
        return true;
    clear();
    storedFormat = glInternalFormat;
    store(nullptr, w, h, c);
    return true;
}

// Null pixels (from allocate) give new storage with the texels unspecified.
void ofTexture::store(const unsigned char* pixels, int w, int h, int c) {
    const bool fresh = !id || w != width || h != height || c != channels;
    if (!id) glGenTextures(1, &id);
    const GLint bound = beginTransfer(id);
    if (fresh) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, storedFormat ? storedFormat : glInternalFormat(c), w, h, 0,
                     glFormat(c), GL_UNSIGNED_BYTE, pixels);
        width = w;
        height = h;
        channels = c;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, glFormat(c), GL_UNSIGNED_BYTE, pixels);
    }
    endTransfer(bound);
}

bool ofTexture::loadRegion(const unsigned char* pixels, int x, int y, int w, int h) {
    // In 64 bits: x + w may overflow an int.
    const bool inside = x >= 0 && y >= 0 && w > 0 && h > 0 &&
                        static_cast<long long>(x) + w <= width &&
                        static_cast<long long>(y) + h <= height;
    if (!id || !pixels || !inside) return false;
    const GLint bound = beginTransfer(id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, glFormat(channels), GL_UNSIGNED_BYTE, pixels);
    endTransfer(bound);
    return true;
}

void ofTexture::clear() {
    // Deleting the bound texture leaves GL bound to 0.
    if (id && batch.open && batch.bound == id) batch.bound = 0;
    if (id) glDeleteTextures(1, &id);
    id = 0;
    width = height = channels = storedFormat = 0;
}

int ofTexture::getMaxSize() {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest;
}

// ---- Drawing --------------------------------------------------------------------------------

void ofTexture::draw(float x, float y) const {
    draw(x, y, static_cast<float>(width), static_cast<float>(height));
}

void ofTexture::draw(float x, float y, float w, float h) const {
    if (!id) return;
    if (currentStyle.rectMode == OF_RECTMODE_CENTER) {
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    const float quad[16] = {x, y, 0, 0, x + w, y, 1, 0, x + w, y + h, 1, 1, x, y + h, 0, 1};
    drawQuads(quad, 1);
}

void ofTexture::drawQuads(const float* corners, int quads) const {
    if (!id || !corners || quads <= 0 || quads > kMaxQuads) return;
    if (batch.open) {
        setForBatch(id);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), corners);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), corners + 2);
        glDrawArrays(GL_QUADS, 0, 4 * quads);
        return;
    }
    bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), corners);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), corners + 2);
    glDrawArrays(GL_QUADS, 0, 4 * quads);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    unbind();
}

void ofTexture::bind() const {
    if (!id) return;
    if (batch.open) {
        setForBatch(id);
        return;
    }
    bWasTexturing = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &wasBound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    bBound = true;
}

void ofTexture::unbind() const {
    if (!bBound) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(wasBound));
    if (!bWasTexturing) glDisable(GL_TEXTURE_2D);
    bBound = false;
    // A bind() from before the batch began, undone inside it: what GL now holds.
    if (batch.open) {
        batch.bound = static_cast<GLuint>(wasBound);
        batch.texturing = bWasTexturing;
    }
}

// ---- Texture batches ------------------------------------------------------------------------

namespace {

// Texturing on with texture bound and the coordinate array on, switching only what the batch
// has not already set.
void setForBatch(GLuint texture) {
    if (!batch.texturing) glEnable(GL_TEXTURE_2D);
    if (batch.bound != texture) glBindTexture(GL_TEXTURE_2D, texture);
    if (!batch.coordArray) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    batch.texturing = batch.coordArray = true;
    batch.bound = texture;
}

}  // namespace

void ofBeginTextureBatch() {
    if (batch.open) {
        ofLog(OF_WARNING, "ofBeginTextureBatch: a texture batch is already open; ignored");
        return;
    }
    batch.open = true;
    batch.texturing = batch.wasTexturing = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    batch.coordArray = batch.wasCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &batch.wasBound);
    batch.bound = static_cast<GLuint>(batch.wasBound);
}

void ofEndTextureBatch() {
    if (!batch.open) {
        ofLog(OF_WARNING, "ofEndTextureBatch: no texture batch is open; ignored");
        return;
    }
    if (batch.bound != static_cast<GLuint>(batch.wasBound))
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(batch.wasBound));
    if (batch.texturing != batch.wasTexturing)
        batch.wasTexturing ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
    if (batch.coordArray != batch.wasCoordArray)
        batch.wasCoordArray ? glEnableClientState(GL_TEXTURE_COORD_ARRAY)
                            : glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    batch = TextureBatch{};
}

bool ofInTextureBatch() { return batch.open; }

void ofTextureBatchBeforeUntextured() {
    if (!batch.texturing || !batch.open) return;
    glDisable(GL_TEXTURE_2D);
    batch.texturing = false;
}

bool ofTextureBatchKeepsCoordArray() { return batch.open && batch.coordArray; }

void ofEndTextureBatchLeftOpen() {
    if (!batch.open) return;
    ofLog(OF_WARNING,
          "ofBeginTextureBatch: the texture batch had no ofEndTextureBatch by the end of draw; "
          "ended");
    ofEndTextureBatch();
}
