#include "ofTrueTypeFont.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "ofDrawingRecorder.h"
#include "ofFileCheck.h"
#include "ofFileUtils.h"
#include "ofFontName.h"
#include "ofStringCache.h"
#include "ofTexture.h"
#include "ofTrueTypeFontBatch.h"
#include "ofUtf8.h"
#include "ofUtils.h"

namespace {

// FreeType's error texts, from its own error list (its FT_Error_String is compiled out in
// many builds).
struct FreeTypeError {
    int code;
    const char* message;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
    { 0, nullptr }        \
    }                     \
    ;
const FreeTypeError freeTypeErrors[] =
#include FT_ERRORS_H

    const char * freeTypeMessage(FT_Error error) {
    for (const FreeTypeError* e = freeTypeErrors; e->message; ++e)
        if (e->code == error) return e->message;
    return "unknown FreeType error";
}

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kPadding = 1;  // empty texels around each glyph, so linear filtering stays inside
constexpr int kFirstFillFrom = 0x20;
constexpr int kFirstFillTo = 0x7E;

// One glyph as the layout places it: its advance and its box in the atlas, in pixels.
struct Glyph {
    FT_UInt index = 0;  // in the face, for kerning
    float advance = 0;  // to the next pen position
    int left = 0;       // ink box relative to the pen: left edge, and top edge above the baseline
    int top = 0;
    int width = 0;  // ink box size; 0 for a glyph without ink
    int height = 0;
    int atlasX = 0;  // top-left texel of the ink box in the atlas
    int atlasY = 0;
};

// Where a glyph's ink box lands relative to the string's origin: left, top, right, bottom. A
// string drawn at (x, y) adds x and y to these, last, so that a string's cached quads and its
// freshly laid out ones (and its bounding box) come to the same floats.
struct InkBox {
    float x0, y0, x1, y1;
};

InkBox inkBox(const Glyph& glyph, float penX, float baseline) {
    const float x0 = penX + static_cast<float>(glyph.left);
    const float y0 = baseline - static_cast<float>(glyph.top);
    return {x0, y0, x0 + static_cast<float>(glyph.width), y0 + static_cast<float>(glyph.height)};
}

bool isControl(char32_t code) { return code < 0x20 || code == 0x7F; }

int nextPowerOfTwo(int value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}

// ---- State ----------------------------------------------------------------------------------

constexpr size_t kFloatsPerGlyph = 16;  // x, y, s, t for each corner of the glyph's quad
constexpr size_t kBatchFloats = OF_TTF_BATCH_GLYPHS * kFloatsPerGlyph;

// The quads of the batch being drawn, shared by every font: strings are drawn on the GL thread,
// one at a time, and a batch is drawn before the next is filled. Reserved for one whole batch at
// the first draw and never grown past it, so a long string leaves nothing large behind.
struct TextBatch {
    std::vector<float> vertices;
};
TextBatch batch;

// ---- Drawing helpers ------------------------------------------------------------------------

// Texel positions (the third and fourth float of each corner) scaled to 0..1 on the atlas's
// size as it stands, which any glyph added since the batch began has already given it
// (growing keeps every glyph's texels where they were).
void scaleTexels(std::vector<float>& v, int atlasWidth, int atlasHeight) {
    const float sScale = 1.0f / static_cast<float>(atlasWidth);
    const float tScale = 1.0f / static_cast<float>(atlasHeight);
    for (size_t i = 2; i < v.size(); i += 4) {
        v[i] *= sScale;
        v[i + 1] *= tScale;
    }
}

// Corners relative to the string's origin moved to the origin (x, y).
void placeCorners(std::vector<float>& v, float x, float y) {
    for (size_t i = 0; i < v.size(); i += 4) {
        v[i] = x + v[i];
        v[i + 1] = y + v[i + 1];
    }
}

// With blending off the glyphs still need their coverage blended in: turned on before the
// first batch is drawn and off again when the string is done. The blend function is set only
// when it differs and left set afterwards: it has no effect while blending is off, and changing
// it back and forth makes Mesa switch pipelines twice a string.
class TextBlending {
public:
    TextBlending() = default;
    TextBlending(const TextBlending&) = delete;
    TextBlending& operator=(const TextBlending&) = delete;
    ~TextBlending() {
        if (turnedOn) glDisable(GL_BLEND);
    }
    // Asked of GL at the first batch drawn, not for text without ink.
    void beforeBatch() {
        if (checked) return;
        checked = true;
        if (glIsEnabled(GL_BLEND)) return;
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &source);
        glGetIntegerv(GL_BLEND_DST_RGB, &destination);
        if (source != GL_SRC_ALPHA || destination != GL_ONE_MINUS_SRC_ALPHA)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        turnedOn = true;
    }

private:
    bool checked = false;
    bool turnedOn = false;
};

}  // namespace

size_t ofTrueTypeBatchCapacity() { return batch.vertices.capacity() / kFloatsPerGlyph; }

// ---- The font's state -----------------------------------------------------------------------

struct ofTrueTypeFont::Impl {
    std::string path;  // for log lines
    int size = 0;
    bool antialiased = true;
    FT_Library library = nullptr;  // one per font: fonts share no state
    FT_Face face = nullptr;
    bool kerning = false;  // the face has a kerning table
    float lineHeight = 0;
    float ascent = 0;              // pixels above the baseline, positive
    float descent = 0;             // pixels below the baseline, negative
    bool reportedBadText = false;  // the one OF_ERROR for text that is not UTF-8 has been written
    bool reportedFullAtlas = false;

    std::vector<Glyph> glyphs;                  // rendered glyphs, in the order they were added
    std::unordered_map<char32_t, int> glyphOf;  // character -> glyphs index, beyond ASCII
    int asciiGlyph[128];  // character -> glyphs index for ASCII, -1 where not rendered

    // The atlas: alpha coverage, rows top first, filled shelf by shelf from the top.
    std::vector<unsigned char> atlas;
    int atlasWidth = 0;
    int atlasHeight = 0;
    int shelfX = 0;       // where the next glyph goes on the current shelf
    int shelfY = 0;       // top of the current shelf
    int shelfHeight = 0;  // tallest glyph on it so far
    ofTexture texture;    // the atlas as uploaded; its height lags the atlas's after a growth
    int dirtyTop = 0;     // atlas rows [dirtyTop, dirtyBottom) not yet uploaded
    int dirtyBottom = 0;
    // The quads of strings drawn lately, relative to their origin, texture coordinates scaled
    // to the atlas's size: emptied when the atlas grows, which changes that scale.
    ofStringCache strings{OF_TTF_STRING_CACHE_STRINGS, OF_TTF_STRING_CACHE_BYTES};

    Impl() { std::fill(std::begin(asciiGlyph), std::end(asciiGlyph), -1); }
    ~Impl() { release(); }

    void release();
    bool open(const std::string& fontPath, int pixelSize, bool smooth, std::string& error);
    int glyphFor(char32_t code);
    bool render(char32_t code, Glyph& glyph);
    bool place(Glyph& glyph, const FT_Bitmap& bitmap);
    void grow();
    void upload();
    void reportBadText(std::string_view text, size_t offset);
    float kern(int previous, int next) const;

    // Adds the glyph's outline to path, its origin at (x, y) (y down).
    void outline(FT_UInt index, float x, float y, ofPath& path);

    // Walks text as drawString lays it out, calling visit(glyph, penX, baselineY) for each
    // glyph and line(penX) at the end of each line, with positions relative to (x, y).
    template <typename Visit, typename EndLine>
    void layout(std::string_view text, Visit visit, EndLine endLine);
    // Hands a recording the string's glyphs (ofDrawingRecorder.h).
    void record(ofDrawingRecorder& recorder, std::string_view text, float x, float y);
};

void ofTrueTypeFont::Impl::release() {
    texture.clear();
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
}

// ---- Loading --------------------------------------------------------------------------------

bool ofTrueTypeFont::Impl::open(const std::string& fontPath, int pixelSize, bool smooth,
                                std::string& error) {
    path = fontPath;
    size = pixelSize;
    antialiased = smooth;
    if (pixelSize < OF_TTF_MIN_SIZE || pixelSize > OF_TTF_MAX_SIZE) {
        error = "size " + std::to_string(pixelSize) + " is outside " +
                std::to_string(OF_TTF_MIN_SIZE) + ".." + std::to_string(OF_TTF_MAX_SIZE);
        return false;
    }
    long long fileSize = 0;
    if (!ofCheckFile(fontPath, fileSize, error)) return false;
    FT_Error ft = FT_Init_FreeType(&library);
    if (!ft) ft = FT_New_Face(library, fontPath.c_str(), 0, &face);
    if (ft) {
        error = std::string("not a font FreeType can read (") + freeTypeMessage(ft) + ")";
        return false;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
        error = "the font has no Unicode character map";
        return false;
    }
    if ((ft = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)))) {
        error = std::string("the font has no size ") + std::to_string(pixelSize) + " (" +
                freeTypeMessage(ft) + ")";
        return false;
    }
    kerning = FT_HAS_KERNING(face);
    lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    descent = static_cast<float>(face->size->metrics.descender) / 64.0f;
    // Wide enough for the first fill to come out roughly square.
    atlasWidth =
        std::min(OF_TTF_MAX_ATLAS_SIDE, std::max(64, nextPowerOfTwo(10 * (pixelSize + 2))));
    atlasHeight = std::min(OF_TTF_MAX_ATLAS_SIDE, nextPowerOfTwo(pixelSize + 2 * kPadding));
    atlas.assign(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
    shelfX = shelfY = shelfHeight = 0;
    for (int code = kFirstFillFrom; code <= kFirstFillTo; ++code)
        glyphFor(static_cast<char32_t>(code));
    glyphFor(kReplacement);
    return true;
}

// ---- Glyphs and the atlas -------------------------------------------------------------------

// The glyph of a character, rendered on first use; always a valid index once loaded.
int ofTrueTypeFont::Impl::glyphFor(char32_t code) {
    if (code < 128 && asciiGlyph[code] >= 0) return asciiGlyph[code];
    if (code >= 128) {
        const auto found = glyphOf.find(code);
        if (found != glyphOf.end()) return found->second;
    }
    Glyph glyph;
    render(code, glyph);
    const int index = static_cast<int>(glyphs.size());
    glyphs.push_back(glyph);
    if (code < 128)
        asciiGlyph[code] = index;
    else
        glyphOf.emplace(code, index);
    return index;
}

// Renders one character into a glyph record and the atlas. A glyph FreeType cannot render
// keeps no ink and no advance; the character then draws nothing.
bool ofTrueTypeFont::Impl::render(char32_t code, Glyph& glyph) {
    glyph.index = FT_Get_Char_Index(face, code);  // 0, the missing-glyph box, if absent
    const FT_Int32 flags =
        FT_LOAD_RENDER |
        (antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    if (FT_Load_Glyph(face, glyph.index, flags)) return false;
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool supported =
        bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!supported || bitmap.width == 0 || bitmap.rows == 0) return true;
    return place(glyph, bitmap);
}

// Finds room for the bitmap on the current shelf, a new shelf or a taller atlas, and copies
// its coverage in as 0..255.
bool ofTrueTypeFont::Impl::place(Glyph& glyph, const FT_Bitmap& bitmap) {
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    const int cellWidth = width + 2 * kPadding;
    const int cellHeight = height + 2 * kPadding;
    if (cellWidth > atlasWidth) return false;
    if (shelfX + cellWidth > atlasWidth) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    while (shelfY + cellHeight > atlasHeight) {
        if (atlasHeight >= OF_TTF_MAX_ATLAS_SIDE) {
            if (!reportedFullAtlas)
                ofLog(OF_WARNING,
                      "ofTrueTypeFont: %s at size %d: the glyph atlas is full; new characters draw "
                      "nothing",
                      path.c_str(), size);
            reportedFullAtlas = true;
            return false;
        }
        grow();
    }
    glyph.width = width;
    glyph.height = height;
    glyph.atlasX = shelfX + kPadding;
    glyph.atlasY = shelfY + kPadding;
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int row = 0; row < height; ++row) {
        const unsigned char* source =
            bitmap.buffer + static_cast<size_t>(bitmap.pitch < 0 ? height - 1 - row : row) * pitch;
        unsigned char* target =
            &atlas[static_cast<size_t>(glyph.atlasY + row) * atlasWidth + glyph.atlasX];
        for (int column = 0; column < width; ++column) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                target[column] = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            else
                target[column] = static_cast<unsigned char>(
                    bitmap.num_grays == 256 ? source[column]
                                            : source[column] * 255 / (bitmap.num_grays - 1));
        }
    }
    shelfX += cellWidth;
    shelfHeight = std::max(shelfHeight, cellHeight);
    dirtyTop = std::min(dirtyTop, glyph.atlasY);
    dirtyBottom = std::max(dirtyBottom, glyph.atlasY + height);
    return true;
}

// Doubles the atlas's height; glyphs keep their texel positions (texture coordinates are
// computed from them at each draw), and the texture is made anew at the next draw.
void ofTrueTypeFont::Impl::grow() {
    atlasHeight = std::min(OF_TTF_MAX_ATLAS_SIDE, atlasHeight * 2);
    strings.clear();
    atlas.resize(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
}

// Brings the texture up to date with the atlas: all of it when the texture is new or the atlas
// grew, else only the rows glyphs were added to since the last draw.
// An atlas beyond GL's largest texture leaves the texture without storage: the font then
// draws nothing.
void ofTrueTypeFont::Impl::upload() {
    const bool whole = !texture.isAllocated() || texture.getHeight() != atlasHeight;
    if (!whole && dirtyTop >= dirtyBottom) return;
    if (whole) {
        if (!texture.loadData(atlas.data(), atlasWidth, atlasHeight, OF_TEXTURE_ALPHA))
            texture.clear();
    } else {
        texture.loadRegion(&atlas[static_cast<size_t>(dirtyTop) * atlasWidth], 0, dirtyTop,
                           atlasWidth, dirtyBottom - dirtyTop);
    }
    dirtyTop = atlasHeight;
    dirtyBottom = 0;
}

float ofTrueTypeFont::Impl::kern(int previous, int next) const {
    if (!kerning || previous < 0) return 0.0f;
    FT_Vector delta;
    if (FT_Get_Kerning(face, glyphs[previous].index, glyphs[next].index, FT_KERNING_DEFAULT,
                       &delta))
        return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

void ofTrueTypeFont::Impl::reportBadText(std::string_view text, size_t offset) {
    if (reportedBadText) return;
    reportedBadText = true;
    ofLog(OF_ERROR,
          "ofTrueTypeFont: %s: text is not valid UTF-8 (byte 0x%02X at offset %zu of %zu); "
          "drawn as U+FFFD",
          path.c_str(), static_cast<unsigned char>(text[offset]), offset, text.size());
}

// ---- Outlines -------------------------------------------------------------------------------

namespace {

// Where FreeType's outline walk draws: the path and the glyph's origin on it.
struct OutlineTarget {
    ofPath* path;
    float x, y;
    bool open;  // a contour has been started and not closed
    float px(const FT_Vector* v) const { return x + static_cast<float>(v->x) / 64.0f; }
    float py(const FT_Vector* v) const { return y - static_cast<float>(v->y) / 64.0f; }
};

int outlineMove(const FT_Vector* to, void* user) {
    auto* t = static_cast<OutlineTarget*>(user);
    if (t->open) t->path->close();
    t->path->moveTo(t->px(to), t->py(to));
    t->open = true;
    return 0;
}

int outlineLine(const FT_Vector* to, void* user) {
    auto* t = static_cast<OutlineTarget*>(user);
    t->path->lineTo(t->px(to), t->py(to));
    return 0;
}

int outlineConic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* t = static_cast<OutlineTarget*>(user);
    t->path->quadBezierTo(t->px(control), t->py(control), t->px(to), t->py(to));
    return 0;
}

int outlineCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* t = static_cast<OutlineTarget*>(user);
    t->path->bezierTo(t->px(c1), t->py(c1), t->px(c2), t->py(c2), t->px(to), t->py(to));
    return 0;
}

}  // namespace

void ofTrueTypeFont::Impl::outline(FT_UInt index, float x, float y, ofPath& path) {
    const FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, flags) || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_Outline& shape = face->glyph->outline;
    path.setPolyWindingMode((shape.flags & FT_OUTLINE_EVEN_ODD_FILL) ? OF_POLY_WINDING_ODD
                                                                     : OF_POLY_WINDING_NONZERO);
    FT_Outline_Funcs walk = {};
    walk.move_to = outlineMove;
    walk.line_to = outlineLine;
    walk.conic_to = outlineConic;
    walk.cubic_to = outlineCubic;
    OutlineTarget target{&path, x, y, false};
    FT_Outline_Decompose(&shape, &walk, &target);
    if (target.open) path.close();
}

ofPath ofTrueTypeFont::getCharacterAsPoints(char32_t codePoint) const {
    ofPath path;
    if (!impl || isControl(codePoint)) return path;
    const int glyph = impl->glyphFor(codePoint);
    impl->outline(impl->glyphs[glyph].index, 0.0f, 0.0f, path);
    return path;
}

std::vector<ofPath> ofTrueTypeFont::getStringAsPoints(std::string_view text, float x,
                                                      float y) const {
    std::vector<ofPath> paths;
    if (!impl) return paths;
    impl->layout(
        text,
        [&](const Glyph& glyph, float penX, float baseline) {
            paths.emplace_back();
            if (glyph.width > 0) impl->outline(glyph.index, x + penX, y + baseline, paths.back());
        },
        [](float) {});
    return paths;
}

// ---- Layout ---------------------------------------------------------------------------------

template <typename Visit, typename EndLine>
void ofTrueTypeFont::Impl::layout(std::string_view text, Visit visit, EndLine endLine) {
    float penX = 0.0f;
    float baseline = 0.0f;
    int previous = -1;
    size_t offset = 0;
    while (offset < text.size()) {
        const size_t start = offset;
        bool valid = true;
        const char32_t code = ofUtf8Next(text, offset, valid);
        if (!valid) reportBadText(text, start);
        if (code == '\n') {
            endLine(penX);
            penX = 0.0f;
            baseline += lineHeight;
            previous = -1;
            continue;
        }
        if (isControl(code)) continue;
        const int glyph = glyphFor(code);
        penX += kern(previous, glyph);
        visit(glyphs[glyph], penX, baseline);
        penX += glyphs[glyph].advance;
        previous = glyph;
    }
    endLine(penX);
}

// ---- The public face ------------------------------------------------------------------------

ofTrueTypeFont::ofTrueTypeFont() = default;
ofTrueTypeFont::~ofTrueTypeFont() = default;
ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&& other) noexcept = default;
ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&& other) noexcept = default;

bool ofTrueTypeFont::loadFont(const std::string& fontName, int size, bool antialiased) {
    impl.reset();
    auto fresh = std::make_unique<Impl>();
    std::string error;
    // A name rather than a file: the file of the installed font it names. A file's relative
    // path is taken in the data folder.
    std::string path = ofToDataPath(fontName);
    const bool bName = ofIsFontName(fontName) && !ofFile::doesFileExist(path, false);
    if (bName && !ofFindFontFile(fontName, path, error)) {
        ofLog(OF_ERROR, "ofTrueTypeFont: cannot load font \"%s\": %s", fontName.c_str(),
              error.c_str());
        return false;
    }
    if (!fresh->open(path, size, antialiased, error)) {
        ofLog(OF_ERROR, "ofTrueTypeFont: cannot load font \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    impl = std::move(fresh);
    return true;
}

bool ofTrueTypeFont::isLoaded() const { return impl != nullptr; }
int ofTrueTypeFont::getSize() const { return impl ? impl->size : 0; }
bool ofTrueTypeFont::isAntiAliased() const { return impl && impl->antialiased; }
float ofTrueTypeFont::getLineHeight() const { return impl ? impl->lineHeight : 0.0f; }
float ofTrueTypeFont::getAscent() const { return impl ? impl->ascent : 0.0f; }
float ofTrueTypeFont::getDescent() const { return impl ? impl->descent : 0.0f; }
unsigned int ofTrueTypeFont::getAtlasTexture() const {
    return impl ? impl->texture.getTextureId() : 0;
}
int ofTrueTypeFont::getAtlasWidth() const { return impl ? impl->atlasWidth : 0; }
int ofTrueTypeFont::getAtlasHeight() const { return impl ? impl->atlasHeight : 0; }

float ofTrueTypeFont::stringWidth(std::string_view text) const {
    if (!impl) return 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    impl->layout(
        text,
        [&](const Glyph& glyph, float penX, float) {
            if (glyph.width == 0) return;
            left = std::min(left, penX + static_cast<float>(glyph.left));
            right = std::max(right, penX + static_cast<float>(glyph.left + glyph.width));
        },
        [&](float penX) { right = std::max(right, penX); });
    return right - left;
}

float ofTrueTypeFont::stringHeight(std::string_view text) const {
    if (!impl) return 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool inked = false;
    impl->layout(
        text,
        [&](const Glyph& glyph, float, float baseline) {
            if (glyph.width == 0) return;
            const float glyphTop = baseline - static_cast<float>(glyph.top);
            const float glyphBottom = glyphTop + static_cast<float>(glyph.height);
            top = inked ? std::min(top, glyphTop) : glyphTop;
            bottom = inked ? std::max(bottom, glyphBottom) : glyphBottom;
            inked = true;
        },
        [](float) {});
    return bottom - top;
}

ofRectangle ofTrueTypeFont::getStringBoundingBox(std::string_view text, float x, float y) const {
    if (!impl) return ofRectangle(x, y, 0.0f, 0.0f);
    float left = 0, top = 0, right = 0, bottom = 0;
    bool inked = false;
    impl->layout(
        text,
        [&](const Glyph& glyph, float penX, float baseline) {
            if (glyph.width == 0) return;
            // The quad's corners exactly as drawString computes them.
            const InkBox box = inkBox(glyph, penX, baseline);
            const float x0 = x + box.x0, y0 = y + box.y0, x1 = x + box.x1, y1 = y + box.y1;
            left = inked ? std::min(left, x0) : x0;
            top = inked ? std::min(top, y0) : y0;
            right = inked ? std::max(right, x1) : x1;
            bottom = inked ? std::max(bottom, y1) : y1;
            inked = true;
        },
        [](float) {});
    if (!inked) return ofRectangle(x, y, 0.0f, 0.0f);
    return ofRectangle(left, top, right - left, bottom - top);
}

// A recording gets the glyphs' outlines rather than the atlas's pixels: the face's glyph
// indices at the pen positions the layout gives, the same layout drawString draws by.
void ofTrueTypeFont::Impl::record(ofDrawingRecorder& recorder, std::string_view text, float x,
                                  float y) {
    std::vector<ofRecordedGlyph> placed;
    layout(
        text,
        [&](const Glyph& glyph, float penX, float baseline) {
            if (glyph.width > 0) placed.push_back({glyph.index, x + penX, y + baseline});
        },
        [](float) {});
    if (!placed.empty()) recorder.glyphs(path.c_str(), size, placed.data(), placed.size());
}

void ofTrueTypeFont::drawString(std::string_view text, float x, float y) const {
    if (!impl) {
        if (!reportedNotLoaded)
            ofLog(OF_WARNING,
                  "ofTrueTypeFont: drawString on a font that is not loaded draws nothing "
                  "(loadFont failed or was not called)");
        reportedNotLoaded = true;
        return;
    }
    Impl& font = *impl;
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder()) font.record(*recorder, text, x, y);
    std::vector<float>& v = batch.vertices;
    v.clear();
    if (v.capacity() < kBatchFloats) v.reserve(kBatchFloats);
    TextBlending blending;
    const auto drawBatch = [&] {
        if (v.empty()) return;
        placeCorners(v, x, y);
        font.upload();
        if (font.texture.isAllocated()) {
            blending.beforeBatch();
            font.texture.drawQuads(v.data(), static_cast<int>(v.size() / kFloatsPerGlyph));
        }
        v.clear();
    };
    // The cache holds only strings of one batch, which the batch storage has room for.
    if (const std::vector<float>* cached = font.strings.find(text)) {
        v.assign(cached->begin(), cached->end());
        drawBatch();
        return;
    }
    bool split = false;  // a batch was drawn before the layout ended: the string is not cached
    font.layout(
        text,
        [&](const Glyph& glyph, float penX, float baseline) {
            if (glyph.width == 0) return;
            const auto [x0, y0, x1, y1] = inkBox(glyph, penX, baseline);
            // Texel positions now; scaled to 0..1 when the batch is done.
            const float s0 = static_cast<float>(glyph.atlasX);
            const float t0 = static_cast<float>(glyph.atlasY);
            const float s1 = s0 + static_cast<float>(glyph.width);
            const float t1 = t0 + static_cast<float>(glyph.height);
            const float quad[kFloatsPerGlyph] = {x0, y0, s0, t0, x1, y0, s1, t0,
                                                 x1, y1, s1, t1, x0, y1, s0, t1};
            v.insert(v.end(), std::begin(quad), std::end(quad));
            if (v.size() == kBatchFloats) {
                scaleTexels(v, font.atlasWidth, font.atlasHeight);
                drawBatch();
                split = true;
            }
        },
        [](float) {});
    scaleTexels(v, font.atlasWidth, font.atlasHeight);
    if (!split) font.strings.put(text, v.data(), v.size());
    drawBatch();
}

// ---- What the tests read ----------------------------------------------------------------------

struct ofTrueTypeFontProbe {
    static ofStringCache* strings(const ofTrueTypeFont& font) {
        return font.impl ? &font.impl->strings : nullptr;
    }
};

ofTrueTypeStringCacheUse ofTrueTypeStringCacheUseOf(const ofTrueTypeFont& font) {
    const ofStringCache* strings = ofTrueTypeFontProbe::strings(font);
    if (!strings) return {};
    return {strings->size(), strings->bytes(), strings->hits()};
}
