// ofTrueTypeFont: text in a TrueType or OpenType font file at any pixel size, through FreeType.
//
// A sketch loads a font once (usually in setup) and draws strings with it every frame. Text is
// UTF-8. Each glyph is rendered once by FreeType into the font's glyph atlas, one alpha texture
// (ofTexture.h); a string is then one textured draw call of one quad a glyph (a string of more
// than OF_TTF_BATCH_GLYPHS inked glyphs, one call for each such batch), in the current colour,
// under the current transforms. Loading fills the atlas with printable ASCII (U+0020..U+007E); any
// other character is rendered into the atlas the first time a string uses it, so only the first use
// of a new character allocates or uploads anything.
//
// Positions are in current modelview units, which after ofSetupScreen are window pixels, y
// down. As with ofDrawBitmapString, (x, y) is the left end of the first line's baseline:
// capitals stand on the pixel row just above y. The runtime ships no font: the sketch names an
// installed one ("DejaVu Sans", "serif", "DejaVu Sans Mono:bold"), found through fontconfig, or
// gives a font file (on Debian, fonts-dejavu-core installs
// /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf).
//
// Loading may happen before a GL context exists; drawing needs the context's thread. A font that
// is not loaded (never, or after a failed load) measures 0 and draws nothing; its first
// drawString says so in one OF_WARNING line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ofPath.h"
#include "ofRectangle.h"

// Smallest and largest pixel sizes loadFont accepts.
constexpr int OF_TTF_MIN_SIZE = 1;
constexpr int OF_TTF_MAX_SIZE = 512;

// Widest and tallest glyph atlas texture. Once the atlas is this full, further new characters
// draw nothing but still advance (one OF_WARNING says so); at 512 pixels it holds some 180
// glyphs, at 32 pixels thousands.
constexpr int OF_TTF_MAX_ATLAS_SIDE = 8192;

// The most glyph quads one draw call of drawString carries. A longer string is drawn in
// batches of this many, one after the other, so that the storage the fonts keep for drawing
// never grows past one batch (64 bytes a glyph: 64 KiB), however long a string was drawn.
constexpr int OF_TTF_BATCH_GLYPHS = 1024;

// Each font keeps the geometry of the strings it drew last, so that an unchanged string drawn
// again (a label, a status line) is copied rather than laid out again: at most this many
// strings and this many bytes a font (an entry counts its text, 64 bytes a glyph and 128 bytes
// of bookkeeping; a 40-character line is about 2.7 KB), the least recently drawn string
// dropped first, so that drawing ever new strings keeps the cache at its bound. A string of
// more than OF_TTF_BATCH_GLYPHS inked glyphs is not kept. Loading the font again, or the atlas
// growing for new characters, empties it.
constexpr int OF_TTF_STRING_CACHE_STRINGS = 256;
constexpr int OF_TTF_STRING_CACHE_BYTES = 1 << 20;

class ofTrueTypeFont {
public:
    ofTrueTypeFont();
    ~ofTrueTypeFont();
    ofTrueTypeFont(ofTrueTypeFont&& other) noexcept;
    ofTrueTypeFont& operator=(ofTrueTypeFont&& other) noexcept;
    // A font holds a FreeType face and a texture: move it, do not copy it.
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

    // ---- Loading ----------------------------------------------------------------------------

    // Loads a font with an em of size pixels (OF_TTF_MIN_SIZE..OF_TTF_MAX_SIZE), hinted, its
    // glyphs antialiased (256 levels of coverage) or, with antialiased false, in one bit (crisp,
    // unblended edges). Whatever the font held before is released first.
    //
    // fontName is a font file's path, or the name of an installed font. It is taken as a name
    // when it holds no '/', does not end in a font file's extension (.ttf, .otf, .ttc, .pfa,
    // .pfb, .woff, .woff2) and is not an existing file: a family, optionally with styles after
    // a colon, as fontconfig reads them ("DejaVu Sans", "DejaVu Sans:bold",
    // "DejaVu Serif:bold:italic"). The generic families "sans-serif", "serif" and "monospace"
    // (and fontconfig's "sans" and "mono") load whatever font fontconfig picks for them. Any
    // other family must be installed: fontconfig always offers its nearest font, and one of
    // another family is refused rather than drawn in place of the one asked for. A style the
    // family lacks gives its nearest style.
    //
    // On any failure (no such file, a directory, a file FreeType cannot read as a font, a font
    // without a Unicode character map, a size out of range, no installed font of the family
    // named) it logs one OF_ERROR line naming the file or name and the reason, returns false
    // and leaves the font not loaded.
    bool loadFont(const std::string& fontName, int size, bool antialiased = true);

    // Whether a font is loaded.
    bool isLoaded() const;

    // The size and antialiasing loadFont was given; 0 and false when not loaded.
    int getSize() const;
    bool isAntiAliased() const;

    // ---- Metrics ----------------------------------------------------------------------------
    // Measured by the same layout as drawString, so they describe exactly what it draws.

    // Distance from one baseline to the next, in pixels: what a line feed moves down.
    float getLineHeight() const;

    // The font's ascender and descender at its size, in pixels, as the font states them: the
    // ascent is the height of its tallest letters above the baseline (positive), the descent
    // the depth of its descenders below it, given as a negative number, the font's own sign.
    // With y down, a line drawn at baseline y spans rows y - getAscent() to y - getDescent().
    // Accented capitals and some symbols may reach past them; getStringBoundingBox measures
    // the ink. 0 when not loaded.
    float getAscent() const;
    float getDescent() const;

    // Width of the text as drawn: from the leftmost of the start x and any ink to the rightmost
    // of any line's end (its last advance) and any ink.
    float stringWidth(std::string_view text) const;

    // Height of the text's ink: from the top of the highest glyph to the bottom of the lowest,
    // over all lines. 0 for text with no ink (empty, spaces, line feeds).
    float stringHeight(std::string_view text) const;

    // The box of the ink drawString(text, x, y) draws, in the same units: the union of the
    // glyphs' quads, so every pixel the text inks has its centre inside the box, and each side
    // of the box lies within a pixel of the ink (a glyph's faintest edge may blend to nothing).
    // Text without ink (empty, spaces, line feeds, a font not loaded) gives the empty
    // rectangle at (x, y).
    ofRectangle getStringBoundingBox(std::string_view text, float x, float y) const;

    // ---- Drawing ----------------------------------------------------------------------------

    // Draws text with the left end of its first baseline at (x, y), in the current colour
    // (its alpha too) and under the current transforms, as one textured draw call for each
    // OF_TTF_BATCH_GLYPHS inked glyphs (one for most text). A line feed
    // starts the next line at x, getLineHeight() lower. Pairs of letters are kerned where the
    // font's kerning table says so. Other control characters (U+0000..U+001F, U+007F) draw
    // nothing and do not advance. A character the font lacks draws its missing-glyph box. A
    // byte sequence that is not UTF-8 draws U+FFFD, the replacement character, one for each
    // maximal invalid part; nothing past text's end is ever read; the first such text a font
    // sees is reported in one OF_ERROR line (not every frame). With GL blending off the glyphs
    // are blended over what is there (source alpha, one minus source alpha) and blending is off
    // again afterwards, the blend function left at that pair (it acts only once a sketch turns
    // blending on, and a sketch that does sets its own); with blending on, the sketch's blend
    // function is used as it stands. Everything else of the GL state is left as it was found.
    // A string drawn again while the string cache holds it (OF_TTF_STRING_CACHE_STRINGS) is
    // copied from there, not laid out: the same floats, so the same pixels. Text whose glyphs
    // are all in the atlas allocates nothing once the cache holds it; a string new to the cache
    // takes the storage of the one it evicts, allocating only when it is longer. A font that is not
    // loaded draws nothing, and its first call says so in one OF_WARNING line (once for the object,
    // not every frame).
    void drawString(std::string_view text, float x, float y) const;

    // ---- Outlines ---------------------------------------------------------------------------

    // The outline of one character as FreeType gives it for the glyph drawString draws
    // (hinted the same way), placed as drawString(character, 0, 0) places its ink: one closed
    // sub-path a contour, curves in the path's pieces, filled by the font's own rule (non-zero
    // for TrueType and OpenType, odd where a font says so). Outer contours and holes run opposite
    // ways round. A space, a control character, or a font not loaded gives an empty path.
    ofPath getCharacterAsPoints(char32_t codePoint) const;
    // One path a character of text, as drawString(text, x, y) lays them out (kerning, line
    // feeds; an invalid byte sequence as U+FFFD), so every outline lies within
    // getStringBoundingBox(text, x, y). Characters without ink give empty paths; control
    // characters none.
    std::vector<ofPath> getStringAsPoints(std::string_view text, float x = 0.0f,
                                          float y = 0.0f) const;

    // The GL texture of the glyph atlas (0 before the first draw or when not loaded), and its
    // size in pixels.
    unsigned int getAtlasTexture() const;
    int getAtlasWidth() const;
    int getAtlasHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    mutable bool reportedNotLoaded = false;  // the one OF_WARNING for drawing unloaded was made
    friend struct ofTrueTypeFontProbe;       // what the tests read of the string cache
};
