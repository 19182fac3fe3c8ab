#include "ofBitmapFont.h"

#include <GL/gl.h>

#include "ofTextureBatch.h"

// ---- Font tables ----------------------------------------------------------------------------

// The 223 glyph records bmpChar_8x13_000 ... bmpChar_8x13_255 and bmpChar_8x13_Map, generated
// by scripts/gen-bitmap-font. Read-only, so drawing never allocates or builds anything.
#include "ofBitmapFontGlyphs.inc"

namespace {
constexpr int kGlyphRows = 14;
constexpr float kRowsBelowBaseline = 3.0f;  // descender rows under the raster position
}  // namespace

// ---- Glyphs ---------------------------------------------------------------------------------

void ofDrawBitmapCharacter(int code) {
    // Nothing in the runtime passes other codes; they must not read past the map.
    if (code < 0 || code > 255) return;
    const unsigned char* record = bmpChar_8x13_Map[code];
    const int width = record[0];
    ofTextureBatchBeforeUntextured();
    // The rows are one byte each: GL reads them as stored only with an unpack alignment of 1
    // and the other unpack modes at their defaults, which ofDrawBitmapString sets around its
    // glyphs. A direct caller sets them itself.
    glBitmap(width, kGlyphRows, 0.0f, kRowsBelowBaseline, static_cast<float>(width), 0.0f,
             record + 1);
}
