// TrueType text on the real window, in DejaVu Sans (Debian's fonts-dejavu-core): what is drawn
// against what the font reports (ink read back with glReadPixels), the baseline shared with the
// bitmap font, sizes, kerning, accents and the euro sign, line feeds, colour, and the glyph
// atlas: one draw call a string, uploads only for new characters (GL_CALLS counts both).
// Bad font files, bad sizes and text that is not UTF-8 are rows of tests/hostile_test.cpp.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "GlCalls.h"
#include "GlWindow.h"
#include "ofGraphics.h"
#include "ofTrueTypeFont.h"
#include "ofTrueTypeFontBatch.h"

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t kWhite = 0xFFFFFF;

// The smallest rectangle holding every pixel that is not white; empty when there is none.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left; }
};

Box inkBox(const glwindow::Image& image) {
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != kWhite) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    if (box.right == 0) return {};
    return box;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        glwindow::open();
        ASSERT_TRUE(font.loadFont(kDejaVu, 32));
        clearFrame();
    }
    void TearDown() override {
        ofSetColor(255, 255, 255);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Pixel projection, white background, black ink.
    static void clearFrame() {
        glwindow::startFrame();
        ofSetColor(0, 0, 0);
    }
    // The window after drawing text alone at (x, y).
    glwindow::Image drawn(const ofTrueTypeFont& f, std::string_view text, float x = 100,
                          float y = 200) {
        clearFrame();
        f.drawString(text, x, y);
        return glwindow::readWindow();
    }
    ofTrueTypeFont font;
};

// ---- Metrics against ink --------------------------------------------------------------------

class FontMetrics : public FontTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FontMetrics, TheInkLiesWithinTheReportedWidthAndHeight) {
    const std::string text = GetParam();
    const Box ink = inkBox(drawn(font, text));
    ASSERT_FALSE(ink.empty());
    const float width = font.stringWidth(text);
    const float height = font.stringHeight(text);
    EXPECT_LE(ink.width(), width);
    EXPECT_LE(ink.height(), height);
    // And the report is no larger than the ink, but for a last glyph's advance past its ink
    // (a side bearing: under a fifth of the 32-pixel em).
    EXPECT_GE(ink.width(), width - 6);
    EXPECT_EQ(ink.height(), height);
    EXPECT_GE(ink.left, 100 - 2) << "ink starts at x (or a pixel or two left, for a bearing)";
    EXPECT_LE(ink.right, 100 + width);
}

INSTANTIATE_TEST_SUITE_P(Strings, FontMetrics,
                         ::testing::Values("Hello, World", "gjpqy", "AVATAR", "Tj!", "x",
                                           "caf\xC3\xA9 \xE2\x82\xAC"
                                           "5",
                                           "two\nlines", "wide line\nnarrow"));

// ---- The bounding box against ink -----------------------------------------------------------

struct BoxCase {
    const char* text;
    float x, y;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.text << " at " << c.x << ", " << c.y; }

class FontBoundingBox : public FontTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FontBoundingBox, HoldsEveryInkedPixelAndEachSideTouchesInk) {
    const BoxCase& c = GetParam();
    const glwindow::Image image = drawn(font, c.text, c.x, c.y);
    const Box ink = inkBox(image);
    ASSERT_FALSE(ink.empty());
    const ofRectangle box = font.getStringBoundingBox(c.text, c.x, c.y);
    // No ink outside: every inked pixel's centre lies in the box.
    int outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            outside += image.at(x, y) != kWhite && !box.inside(x + 0.5f, y + 0.5f);
    EXPECT_EQ(outside, 0);
    // And no slack: each side within a pixel of the ink's.
    EXPECT_NEAR(box.getLeft(), ink.left, 1.0f);
    EXPECT_NEAR(box.getRight(), ink.right, 1.0f);
    EXPECT_NEAR(box.getTop(), ink.top, 1.0f);
    EXPECT_NEAR(box.getBottom(), ink.bottom, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, FontBoundingBox,
    ::testing::Values(BoxCase{"caf\xC3\xA9", 100, 200},
                      BoxCase{"\xC3\x85ngstr\xC3\xB6m", 100, 200},  // Angstrom: a ring above
                      BoxCase{"gjpqy", 100, 200}, BoxCase{"\xE2\x82\xAC 12", 100, 200},
                      BoxCase{"\xC3\x85 gjpqy \xE2\x82\xAC \xC3\xA9", 37.3f, 100.6f},
                      BoxCase{"Tj\nwide second line\n\xC3\x85", 120.5f, 150.25f},
                      BoxCase{"   x", 10, 300}, BoxCase{"AVATAR", 0.75f, 40}));

TEST_F(FontTest, TextWithoutInkHasTheEmptyBoxAtItsPosition) {
    for (const char* text : {"", "   ", "\n\n", "\t"})
        EXPECT_EQ(font.getStringBoundingBox(text, 12, 34), ofRectangle(12, 34, 0, 0)) << text;
    const ofTrueTypeFont none;
    EXPECT_EQ(none.getStringBoundingBox("text", 5, 6), ofRectangle(5, 6, 0, 0));
    EXPECT_EQ(none.getAscent(), 0.0f);
    EXPECT_EQ(none.getDescent(), 0.0f);
}

TEST_F(FontTest, AscentIsAboveTheBaselineAndDescentBelowIt) {
    EXPECT_GT(font.getAscent(), 0.0f);
    EXPECT_LT(font.getDescent(), 0.0f);
    // DejaVu Sans: 0.928 and -0.236 em; together its line height.
    EXPECT_NEAR(font.getAscent(), 0.928 * 32, 1.0);
    EXPECT_NEAR(font.getDescent(), -0.236 * 32, 1.0);
    EXPECT_NEAR(font.getAscent() - font.getDescent(), font.getLineHeight(), 1.0);
    // Capitals and descenders drawn at baseline 200 lie between the two lines.
    const Box ink = inkBox(drawn(font, "Hgjpqy", 100, 200));
    EXPECT_GE(ink.top, 200 - font.getAscent() - 1);
    EXPECT_LE(ink.bottom, 200 - font.getDescent() + 1);
    EXPECT_GT(ink.bottom, 200 + 0.5f * -font.getDescent()) << "descenders reach well below";
}

// ---- Fonts by name --------------------------------------------------------------------------

const char kDejaVuDir[] = "/usr/share/fonts/truetype/dejavu/";

struct NameCase {
    const char* name;
    const char* file;  // the file fontconfig must find, in kDejaVuDir; null for a generic name
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class FontByName : public FontTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FontByName, LoadsTheInstalledFontItNames) {
    const NameCase& c = GetParam();
    ofTrueTypeFont named;
    ASSERT_TRUE(named.loadFont(c.name, 24));
    const glwindow::Image image = drawn(named, "Named 123");
    EXPECT_FALSE(inkBox(image).empty());
    if (!c.file) return;
    // The same pixels as the file loaded by its path.
    ofTrueTypeFont byFile;
    ASSERT_TRUE(byFile.loadFont(std::string(kDejaVuDir) + c.file, 24));
    EXPECT_EQ(image.rgb, drawn(byFile, "Named 123").rgb);
}

// The fonts fonts-dejavu-core installs, by family and style, in any case and spacing; and the
// generic families, which any installed font satisfies.
INSTANTIATE_TEST_SUITE_P(Names, FontByName,
                         ::testing::Values(NameCase{"DejaVu Sans", "DejaVuSans.ttf"},
                                           NameCase{"dejavu sans", "DejaVuSans.ttf"},
                                           NameCase{"DejaVuSans", "DejaVuSans.ttf"},
                                           NameCase{"DejaVu Sans:bold", "DejaVuSans-Bold.ttf"},
                                           NameCase{"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
                                           NameCase{"DejaVu Serif:bold", "DejaVuSerif-Bold.ttf"},
                                           NameCase{"sans-serif", nullptr},
                                           NameCase{"serif", nullptr},
                                           NameCase{"monospace", nullptr}));

TEST_F(FontTest, ABoldNameDrawsHeavierThanThePlainOne) {
    ofTrueTypeFont plain, bold;
    ASSERT_TRUE(plain.loadFont("DejaVu Sans", 32));
    ASSERT_TRUE(bold.loadFont("DejaVu Sans:bold", 32));
    const int plainInk = drawn(plain, "Heavy").count(0x000000);
    EXPECT_GT(drawn(bold, "Heavy").count(0x000000), plainInk * 5 / 4);
}

// ---- Long strings ---------------------------------------------------------------------------

TEST_F(FontTest, ALongStringDrawsTheSamePixelsAsItsLines) {
    // 40 lines of 90 inked glyphs: 3600 quads, drawn in batches of OF_TTF_BATCH_GLYPHS.
    ofTrueTypeFont small;
    ASSERT_TRUE(small.loadFont(kDejaVu, 10));
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; i < 40; ++i) {
        std::string line;
        for (int j = 0; j < 90; ++j) line += static_cast<char>('!' + (i * 7 + j * 13) % 94);
        lines.push_back(line);
        text += line + "\n";
    }
    glcalls::Scope scope;
    const glwindow::Image whole = drawn(small, text, 20, 30);
    EXPECT_EQ(scope.made().drawArrays, (3600 + OF_TTF_BATCH_GLYPHS - 1) / OF_TTF_BATCH_GLYPHS);
    clearFrame();
    for (size_t i = 0; i < lines.size(); ++i)
        small.drawString(lines[i], 20, 30 + static_cast<float>(i) * small.getLineHeight());
    const glwindow::Image pieces = glwindow::readWindow();
    EXPECT_GT(inkBox(whole).height(), 400);
    EXPECT_EQ(whole.rgb, pieces.rgb);
}

TEST_F(FontTest, WhatTheFontsKeepForDrawingStaysOneBatchAfterAHugeString) {
    const std::string huge(200000, 'W');
    font.drawString(huge, 0, 100);
    EXPECT_EQ(ofTrueTypeBatchCapacity(), static_cast<size_t>(OF_TTF_BATCH_GLYPHS));
    font.drawString("short", 0, 100);
    EXPECT_EQ(ofTrueTypeBatchCapacity(), static_cast<size_t>(OF_TTF_BATCH_GLYPHS));
    // And a string that fills a batch exactly draws in one call.
    glcalls::Scope scope;
    font.drawString(std::string(OF_TTF_BATCH_GLYPHS, 'x'), 0, 100);
    EXPECT_EQ(scope.made().drawArrays, 1);
}

TEST_F(FontTest, CapitalsStandOnTheSameRowAsTheBitmapFonts) {
    clearFrame();
    font.drawString("H", 100, 200);
    ofDrawBitmapString("H", 300, 200);
    const glwindow::Image image = glwindow::readWindow();
    const Box ttf = inkBox(glwindow::read(0, 0, 200, 768));
    const Box bitmap = inkBox(glwindow::read(250, 0, 200, 768));
    EXPECT_EQ(ttf.bottom, bitmap.bottom);
    EXPECT_EQ(ttf.bottom, 200) << "the last row of ink is row 199, just above y";
    (void)image;
}

TEST_F(FontTest, TheSameTextAtTwiceTheSizeIsTwiceAsLarge) {
    ofTrueTypeFont small, large;
    ASSERT_TRUE(small.loadFont(kDejaVu, 20));
    ASSERT_TRUE(large.loadFont(kDejaVu, 40));
    const char text[] = "Sizes scale";
    EXPECT_NEAR(large.stringWidth(text) / small.stringWidth(text), 2.0, 0.1);
    EXPECT_NEAR(large.getLineHeight() / small.getLineHeight(), 2.0, 0.1);
    const Box a = inkBox(drawn(small, text));
    const Box b = inkBox(drawn(large, text));
    EXPECT_NEAR(static_cast<double>(b.width()) / a.width(), 2.0, 0.1);
    EXPECT_NEAR(static_cast<double>(b.height()) / a.height(), 2.0, 0.15);
}

TEST_F(FontTest, AVIsKernedTighterThanItsAdvances) {
    EXPECT_LT(font.stringWidth("AV"), font.stringWidth("A") + font.stringWidth("V"));
    // Drawn: V after A ends left of where a V drawn one advance of A further along ends.
    const Box pair = inkBox(drawn(font, "AV"));
    const Box apart = inkBox(drawn(font, "V", 100 + font.stringWidth("A")));
    EXPECT_LT(pair.right, apart.right);
    // A pair without kerning is not moved.
    const Box plain = inkBox(drawn(font, "HH"));
    const Box plainApart = inkBox(drawn(font, "H", 100 + font.stringWidth("H")));
    EXPECT_EQ(plain.right, plainApart.right);
}

TEST_F(FontTest, AccentsAndTheEuroSignDrawTheirOwnGlyphs) {
    const glwindow::Image e = drawn(font, "e");
    const glwindow::Image eAcute = drawn(font, "\xC3\xA9");
    const glwindow::Image euro = drawn(font, "\xE2\x82\xAC");
    const glwindow::Image replacement = drawn(font, "\xEF\xBF\xBD");
    const glwindow::Image missing = drawn(font, "\xE4\xB8\x80");  // a CJK ideograph DejaVu lacks
    EXPECT_LT(inkBox(eAcute).top, inkBox(e).top) << "the accent rises above the e";
    EXPECT_EQ(inkBox(eAcute).bottom, inkBox(e).bottom);
    EXPECT_FALSE(inkBox(euro).empty());
    EXPECT_NE(euro.rgb, replacement.rgb);
    EXPECT_NE(euro.rgb, missing.rgb);
    EXPECT_NE(eAcute.rgb, replacement.rgb);
    EXPECT_FALSE(inkBox(missing).empty()) << "a missing character draws the missing-glyph box";
}

TEST_F(FontTest, ALineFeedStartsTheNextLineOneLineHeightLower) {
    const Box one = inkBox(drawn(font, "H"));
    const Box two = inkBox(drawn(font, "H\nH"));
    EXPECT_EQ(two.left, one.left);
    EXPECT_EQ(two.right, one.right);
    EXPECT_EQ(two.bottom - one.bottom, static_cast<int>(font.getLineHeight()));
    EXPECT_EQ(font.getLineHeight(), 37.0f) << "DejaVu Sans at 32 pixels: 1.164 em, rounded";
}

TEST_F(FontTest, ControlCharactersDrawNothingAndDoNotAdvance) {
    EXPECT_EQ(drawn(font,
                    "a\tb\rc\x7F"
                    "d")
                  .rgb,
              drawn(font, "abcd").rgb);
}

TEST_F(FontTest, ItDrawsInTheCurrentColourAndBlendsItsEdges) {
    clearFrame();
    ofSetColor(255, 0, 0);
    font.drawString("Ml", 100, 200);
    const glwindow::Image image = glwindow::readWindow();
    EXPECT_GT(image.count(0xFF0000), 50) << "glyph interiors in the colour";
    int edges = 0;  // antialiased: blends of red and white
    for (int y = 150; y < 210; ++y)
        for (int x = 95; x < 160; ++x) {
            const uint32_t c = image.at(x, y);
            edges += c != kWhite && c != 0xFF0000 && (c >> 16) == 0xFF;
        }
    EXPECT_GT(edges, 10);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending was off and is off again";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(FontTest, WithoutAntialiasingTheInkHasOneColour) {
    ofTrueTypeFont crisp;
    ASSERT_TRUE(crisp.loadFont(kDejaVu, 32, false));
    EXPECT_FALSE(crisp.isAntiAliased());
    const glwindow::Image image = drawn(crisp, "Quick brown fox");
    const int black = image.count(0x000000);
    EXPECT_GT(black, 500);
    EXPECT_EQ(black + image.count(kWhite), image.width * image.height);
}

// ---- The atlas ------------------------------------------------------------------------------

TEST_F(FontTest, EachStringIsOneDrawCallAndCachedGlyphsUploadNothing) {
    const std::string text = "Particle Size: 200";
    font.drawString(text, 10, 40);  // the first draw uploads the first fill
    glcalls::Scope scope;
    for (int i = 0; i < 10; ++i) font.drawString(text, 10, 40);
    EXPECT_EQ(scope.made().drawArrays, 10);
    EXPECT_EQ(scope.made().texImage + scope.made().texSubImage, 0);
    EXPECT_EQ(scope.made().bitmaps, 0);
}

TEST_F(FontTest, ANewCharacterIsAddedOnFirstUseOnly) {
    font.drawString("ASCII", 10, 40);
    glcalls::Scope first;
    font.drawString("\xCE\xA9mega", 10, 40);  // Omega: outside the first fill
    EXPECT_EQ(first.made().texSubImage, 1);
    EXPECT_EQ(first.made().texImage, 0);
    glcalls::Scope again;
    font.drawString("\xCE\xA9mega", 10, 40);
    EXPECT_EQ(again.made().texSubImage + again.made().texImage, 0);
}

TEST_F(FontTest, GlyphsDrawTheSameAfterTheAtlasGrows) {
    ofTrueTypeFont big;
    ASSERT_TRUE(big.loadFont(kDejaVu, 96));
    const glwindow::Image before = drawn(big, "Ag");
    const int height = big.getAtlasHeight();
    std::string greekAndCyrillic;
    for (char32_t c = 0x391; c < 0x3A9; ++c)
        greekAndCyrillic += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    for (char32_t c = 0x410; c < 0x450; ++c)
        greekAndCyrillic += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    big.stringWidth(greekAndCyrillic);  // measuring renders them too
    ASSERT_GT(big.getAtlasHeight(), height) << "the atlas had to grow";
    EXPECT_EQ(drawn(big, "Ag").rgb, before.rgb);
    EXPECT_FALSE(inkBox(drawn(big, greekAndCyrillic, 0, 100)).empty());
}

TEST_F(FontTest, AFontThatIsNotLoadedMeasuresNothingAndDrawsNothing) {
    ofTrueTypeFont none;
    EXPECT_FALSE(none.isLoaded());
    EXPECT_EQ(none.stringWidth("text"), 0.0f);
    EXPECT_EQ(none.stringHeight("text"), 0.0f);
    EXPECT_EQ(none.getLineHeight(), 0.0f);
    glcalls::Scope scope;
    EXPECT_TRUE(inkBox(drawn(none, "text")).empty());
    EXPECT_EQ(scope.made().drawArrays, 0);
    ofTrueTypeFont moved = std::move(font);
    EXPECT_TRUE(moved.isLoaded());
    EXPECT_FALSE(inkBox(drawn(moved, "text")).empty());
}

// ---- The string cache -----------------------------------------------------------------------

struct CachedString {
    const char* name;
    const char* text;
    float x, y;
};

void PrintTo(const CachedString& c, std::ostream* os) { *os << c.name; }

class FontStringCache : public FontTest, public ::testing::WithParamInterface<CachedString> {};

// The first draw lays the string out and keeps it; the next ones copy it from the cache, at
// its first place and at another, and draw the very pixels of the first.
TEST_P(FontStringCache, ACachedStringDrawsThePixelsOfItsFirstDraw) {
    const CachedString& c = GetParam();
    ofTrueTypeFont fresh;
    ASSERT_TRUE(fresh.loadFont(kDejaVu, 32));
    const glwindow::Image first = drawn(fresh, c.text, c.x, c.y);
    EXPECT_FALSE(inkBox(first).empty());
    const ofTrueTypeStringCacheUse kept = ofTrueTypeStringCacheUseOf(fresh);
    EXPECT_EQ(kept.strings, 1u);
    EXPECT_EQ(kept.hits, 0u);
    glcalls::Scope scope;
    const glwindow::Image again = drawn(fresh, c.text, c.x, c.y);
    const glwindow::Image elsewhere = drawn(fresh, c.text, c.x + 37.5f, c.y + 101.25f);
    const glwindow::Image back = drawn(fresh, c.text, c.x, c.y);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(fresh).hits, 3u);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(fresh).strings, 1u);
    EXPECT_EQ(scope.made().drawArrays, 3) << "still one draw call a string";
    EXPECT_EQ(scope.made().texImage + scope.made().texSubImage, 0);
    EXPECT_EQ(again.rgb, first.rgb);
    EXPECT_EQ(back.rgb, first.rgb);
    EXPECT_NE(elsewhere.rgb, first.rgb);
    // What the cached copy drew elsewhere is what a layout there draws.
    ofTrueTypeFont other;
    ASSERT_TRUE(other.loadFont(kDejaVu, 32));
    EXPECT_EQ(drawn(other, c.text, c.x + 37.5f, c.y + 101.25f).rgb, elsewhere.rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, FontStringCache,
    ::testing::Values(CachedString{"StatusLine", "Particle Size: 200", 100, 200},
                      CachedString{"KernedAtAFractionalPlace", "AVATAR Wave To", 10.3f, 60.7f},
                      CachedString{"TwoLines", "first line\nsecond", 40, 100},
                      CachedString{"NewCharactersOnFirstDraw", "\xCE\xA9mega 5\xE2\x82\xAC", 50,
                                   150},
                      CachedString{"NotUtf8", "bad \xFF byte", 50, 150}),
    [](const ::testing::TestParamInfo<CachedString>& info) {
        return std::string(info.param.name);
    });

// Loading again empties the cache: the same text then draws as a font freshly loaded with the
// new settings draws it.
TEST_F(FontTest, ReloadingEmptiesTheStringCache) {
    struct Setting {
        const char* file;
        int size;
        bool antialiased;
    };
    for (const Setting& setting : {Setting{kDejaVu, 48, true}, Setting{kDejaVu, 32, false},
                                   Setting{"DejaVu Serif", 32, true}}) {
        ASSERT_TRUE(font.loadFont(kDejaVu, 32));
        const glwindow::Image before = drawn(font, "Ag Wave");
        drawn(font, "Ag Wave");
        ASSERT_EQ(ofTrueTypeStringCacheUseOf(font).hits, 1u);
        ASSERT_TRUE(font.loadFont(setting.file, setting.size, setting.antialiased));
        EXPECT_EQ(ofTrueTypeStringCacheUseOf(font).strings, 0u) << setting.file << setting.size;
        const glwindow::Image after = drawn(font, "Ag Wave");
        ofTrueTypeFont fresh;
        ASSERT_TRUE(fresh.loadFont(setting.file, setting.size, setting.antialiased));
        EXPECT_EQ(after.rgb, drawn(fresh, "Ag Wave").rgb) << setting.file << setting.size;
        EXPECT_NE(after.rgb, before.rgb) << setting.file << setting.size;
    }
}

// The atlas's growth changes the texture coordinates' scale: the cache is emptied, and the
// string laid out again draws as before.
TEST_F(FontTest, AGrowingAtlasEmptiesTheStringCache) {
    ofTrueTypeFont big;
    ASSERT_TRUE(big.loadFont(kDejaVu, 96));
    const glwindow::Image before = drawn(big, "Ag");
    ASSERT_EQ(ofTrueTypeStringCacheUseOf(big).strings, 1u);
    std::string greek;
    for (char32_t c = 0x391; c < 0x3A9; ++c)
        greek += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    const int height = big.getAtlasHeight();
    big.stringWidth(greek);
    ASSERT_GT(big.getAtlasHeight(), height);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(big).strings, 0u);
    EXPECT_EQ(drawn(big, "Ag").rgb, before.rgb);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(big).hits, 0u) << "laid out again, not copied";
    EXPECT_EQ(drawn(big, "Ag").rgb, before.rgb);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(big).hits, 1u);
}

// A hundred thousand distinct short strings (a counter) hit the bound on strings; two thousand
// long ones the bound on bytes. Neither is ever passed, the latest strings stay cached, and a
// string longer than one batch is not kept at all.
TEST_F(FontTest, DistinctStringsKeepTheStringCacheWithinItsBounds) {
    ofTrueTypeFont small;
    ASSERT_TRUE(small.loadFont(kDejaVu, 10));
    char text[700];
    const auto withinBounds = [&](int i) {
        const ofTrueTypeStringCacheUse use = ofTrueTypeStringCacheUseOf(small);
        return use.strings <= static_cast<size_t>(OF_TTF_STRING_CACHE_STRINGS) &&
               use.bytes <= static_cast<size_t>(OF_TTF_STRING_CACHE_BYTES) && i >= 0;
    };
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(text, sizeof text, "frame %d", i);
        small.drawString(text, 10, -50);  // above the window: laid out and drawn, not rasterised
        ASSERT_TRUE(withinBounds(i)) << i;
    }
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(small).strings,
              static_cast<size_t>(OF_TTF_STRING_CACHE_STRINGS));
    const glwindow::Image latest = drawn(small, "frame 99999", 20, 40);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(small).hits, 1u) << "the latest is still cached";
    drawn(small, "frame 0", 20, 40);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(small).hits, 1u) << "the first was evicted";

    for (int i = 0; i < 2000; ++i) {
        const int n = std::snprintf(text, sizeof text, "%05d ", i);
        for (int k = n; k < 600; ++k) text[k] = static_cast<char>('!' + (i + k) % 94);
        text[600] = '\0';
        small.drawString(text, 10, -50);
        ASSERT_TRUE(withinBounds(i)) << i;
    }
    const ofTrueTypeStringCacheUse use = ofTrueTypeStringCacheUseOf(small);
    EXPECT_LT(use.strings, static_cast<size_t>(OF_TTF_STRING_CACHE_STRINGS)) << "bytes bind";
    EXPECT_GT(use.bytes, static_cast<size_t>(OF_TTF_STRING_CACHE_BYTES) * 9 / 10);
    EXPECT_EQ(drawn(small, "frame 99999", 20, 40).rgb, latest.rgb) << "laid out again";

    const size_t strings = ofTrueTypeStringCacheUseOf(small).strings;
    small.drawString(std::string(OF_TTF_BATCH_GLYPHS + 1, 'x'), 10, -50);
    EXPECT_EQ(ofTrueTypeStringCacheUseOf(small).strings, strings) << "two batches: not kept";
}

}  // namespace
