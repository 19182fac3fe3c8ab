// ofTexture: pixels held by GL, drawn as textured quads.
//
// The one place where the runtime uploads pixels to GL and draws them: ofImage draws its pictures
// through it, ofTrueTypeFont its glyph atlas; a sketch uses it for pixels it makes itself (load
// them once, or again each time they change, then draw). A texture is width x height texels of
// one layout, given as a channel count: grey (1), RGB (3) or RGBA (4, not premultiplied), the
// numbers of ofImageType; or OF_TEXTURE_ALPHA, one byte of coverage a texel (a font's glyphs).
// Pixels are given rows top first, 8 bits a channel, tightly packed (no row padding). Any size up
// to GL's largest texture (getMaxSize()) works, powers of two or not. Filtering is linear and
// the edges clamp, so a stretched texture stays smooth and its border does not wrap.
//
// Drawing multiplies the texels by the current colour: white shows the pixels as they are, any
// other colour tints them, and an alpha texture draws the current colour with its alpha scaled
// by the coverage. Transparency shows only while GL blending is on, with the blend function the
// sketch set (ofEnableAlphaBlending). The quad lies in current modelview units (window pixels,
// y down, after ofSetupScreen), placed as ofRect places a rectangle (ofSetRectMode), under the
// current transforms.
//
// Every call leaves GL's texture binding, GL_TEXTURE_2D's enable, the texture-coordinate array
// and the pixel-store modes as it found them (the vertex array is left enabled, as every shape
// leaves it). Drawing allocates nothing; only loading a texture of a new size or layout makes GL
// allocate new storage, and loading the same size again reuses it.
//
// Queries and state switches around every draw cost llvmpipe a revalidation of the texture
// state at each draw (about 8 us without rasterising, bench/ofTextureState_bench.cpp): a sketch
// drawing many textured things in a row can open a texture batch (ofBeginTextureBatch, below)
// inside which draws leave the state set for the next one.
//
// Refused input is harmless: a size of 0 or less or beyond getMaxSize(), a channel count other
// than 1, 3, 4 or OF_TEXTURE_ALPHA, null pixels, or a region outside the texture make the call
// return false before any GL call that could fail, and leave the texture as it was. A texture
// without storage draws nothing and binds nothing. Nothing here logs: callers say what failed.
//
// Everything needs the GL context's thread, and a texture must be cleared or destroyed while the
// context is alive (as a sketch's members are, before the window closes).
#pragma once

// The channel count of a one-byte coverage texture: drawn as the current colour, its alpha
// scaled by the texel.
constexpr int OF_TEXTURE_ALPHA = 0x101;

class ofTexture {
public:
    ofTexture() = default;
    ~ofTexture();
    // A texture is one GL object: it moves (the source is left without storage) but does not
    // copy. Something that copies a picture gives the copy a texture of its own, loaded from the
    // copied pixels (ofImage does so at the copy's first draw).
    ofTexture(ofTexture&& other) noexcept;
    ofTexture& operator=(ofTexture&& other) noexcept;
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;

    // ---- Storage ----------------------------------------------------------------------------

    // Storage for width x height texels of the layout; what they show is unspecified until
    // pixels are loaded (Mesa gives black). The same size and layout again does nothing.
    bool allocate(int width, int height, int channels);
    // The same in the GL internal format glInternalFormat (GL_RGBA16F, say) instead of the
    // layout's 8 bits a channel, for a framebuffer to draw into; channels (3 or 4) is the layout
    // loading and drawing use. Loading or allocating again without it goes back to 8 bits.
    bool allocateAs(int width, int height, int channels, int glInternalFormat);

    // Sends width x height pixels of the layout (rows top first, packed): into the storage held
    // when size and layout are the same (glTexSubImage2D), else into new storage of that size
    // (glTexImage2D, one call).
    bool loadData(const unsigned char* pixels, int width, int height, int channels);

    // Replaces the width x height texels whose top-left texel is (x, y) with pixels (the
    // region's own rows, packed, in the texture's layout). Fails without storage, and for a
    // region not wholly inside the texture.
    bool loadRegion(const unsigned char* pixels, int x, int y, int width, int height);

    // Deletes the GL texture: the texture has no storage, 0 x 0, and draws nothing.
    void clear();

    // Whether the texture has storage.
    bool isAllocated() const { return id != 0; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // As allocate was given it: 1, 3, 4 or OF_TEXTURE_ALPHA; 0 without storage.
    int getChannels() const { return channels; }
    // The GL texture name, for a sketch that draws with it itself; 0 without storage.
    unsigned int getTextureId() const { return id; }

    // The widest and tallest texture this GL takes, asked of GL each call.
    static int getMaxSize();

    // ---- Drawing ----------------------------------------------------------------------------

    // The whole texture over the rectangle of its own size, or stretched to w x h (a negative
    // size mirrors it), whose top-left corner is (x, y), or whose centre is there under
    // ofSetRectMode(OF_RECTMODE_CENTER). One draw call.
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;

    // Many quads in one draw call, for a caller that places parts of the texture itself (a
    // font's glyphs): for each of the four corners of each quad, x and y in modelview units then
    // s and t on the 0..1 scale of the whole texture (0, 0 the top-left texel's corner). The
    // rect mode does not apply. corners holds 16 * quads floats; nothing is drawn for quads of 0
    // or less or null corners.
    void drawQuads(const float* corners, int quads) const;

    // For a sketch's own GL drawing: bind() turns texturing on with this texture bound, unbind()
    // puts back the texturing and binding that bind() found. Pair them, without nesting. Without
    // storage bind() does nothing, and so does the unbind() after it.
    void bind() const;
    void unbind() const;

private:
    // Sends checked pixels (null: none) into the storage held, or into new storage.
    void store(const unsigned char* pixels, int width, int height, int channels);

    unsigned int id = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    int storedFormat = 0;  // the GL internal format given to allocateAs; 0: the layout's own
    // What bind() found, for unbind() to put back.
    mutable bool bBound = false;  // bind() bound this texture and unbind() has not followed
    mutable bool bWasTexturing = false;
    mutable int wasBound = 0;
};

// ---- Texture batches --------------------------------------------------------------------------
// Between ofBeginTextureBatch() and ofEndTextureBatch(), textured draws (ofTexture, and so
// ofImage, ofTrueTypeFont and ofFbo) ask GL nothing and leave GL_TEXTURE_2D enabled, their
// texture bound and the texture-coordinate array on, so that the next one switches only what
// differs: consecutive draws of one texture switch nothing. The runtime's untextured drawing
// inside a batch (shapes, bitmap text) turns texturing off first, and the next textured draw on
// again. bind() inside a batch binds as a draw does, and its unbind() leaves the binding to the
// batch. ofEndTextureBatch() puts back the texturing, the binding and the texture-coordinate
// array that ofBeginTextureBatch() found. Inside a batch the sketch changes texture state only
// through the runtime: raw glBindTexture or glEnable(GL_TEXTURE_2D) calls are not seen.
//
// A batch still open when the sketch's draw returns is ended there, with one OF_WARNING line.
// A begin inside a batch, or an end outside one, logs one OF_WARNING line and does nothing.
void ofBeginTextureBatch();
void ofEndTextureBatch();
// Whether a texture batch is open.
bool ofInTextureBatch();
