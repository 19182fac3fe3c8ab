// The built-in 8x13 font and the string routine, drawn into the real test window (Mesa under
// Xvfb) and read back from the back buffer. The reference for every glyph image is freeglut's own
// GLUT_BITMAP_8_BY_13 drawn at the same raster position.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "GlWindow.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;
constexpr int kCell = 8;  // width and advance of every glyph

using glwindow::Image;

// The raster position in window pixels from the top-left corner, as the text routines see it.
struct RasterPosition {
    float x;
    float y;
    bool valid;
};

RasterPosition rasterPosition() {
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return {position[0], static_cast<float>(ofGetHeight()) - position[1], valid == GL_TRUE};
}

// The unpack modes under which one-byte glyph rows read as stored; GL's default alignment of 4
// would not. ofDrawBitmapString sets them itself; a direct ofDrawBitmapCharacter needs them.
void setGlyphUnpacking() {
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void clear() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A 24x24 area with the glyph cell whose origin is (x, baseline) inside it: cell column c is at
// image x 8 + c, cell row r (counted from the bottom, the baseline being row 3) at image y 18 - r.
Image readAround(int x, int baseline) { return glwindow::read(x - 8, baseline - 16, 24, 24); }

int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

// One glyph drawn by a routine of ours at a point given in window pixels.
struct Placed {
    int code;
    float x;
    float baseline;
};

// The whole window after drawing each glyph with ofDrawBitmapCharacter at its own raster
// position: what a string must look like.
Image glyphsAt(const std::vector<Placed>& glyphs) {
    clear();
    for (const Placed& glyph : glyphs) {
        glRasterPos2f(glyph.x, glyph.baseline);
        ofDrawBitmapCharacter(glyph.code);
    }
    return glwindow::readWindow();
}

// The cells of a line of text starting at (x, baseline), one code per cell.
std::vector<Placed> cells(const std::string& codes, float x, float baseline) {
    std::vector<Placed> glyphs;
    for (size_t i = 0; i < codes.size(); ++i)
        glyphs.push_back({static_cast<unsigned char>(codes[i]), x + kCell * i, baseline});
    return glyphs;
}

Image stringAt(const std::string& text, float x, float y) {
    clear();
    ofDrawBitmapString(text, x, y);
    return glwindow::readWindow();
}

// The topmost and bottommost rows of lit pixels in columns x0..x1 (-1, -1 if none).
std::pair<int, int> litRows(const Image& image, int x0, int x1) {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x <= x1; ++x)
            if (image.at(x, y) != kBlack) {
                if (top < 0) top = y;
                bottom = y;
            }
    return {top, bottom};
}

// Pixel coordinates, y down, one unit per pixel, as every sketch draws; black window, white
// opaque colour, glyph unpacking. Each case sets all of it, so the cases also run in one process.
class BitmapFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glwindow::open(); }

    void SetUp() override {
        glViewport(0, 0, ofGetWidth(), ofGetHeight());
        ofSetupScreen();
        setGlyphUnpacking();
        ofSetColor(255, 255, 255);
        clear();
    }
};

using BitmapString = BitmapFont;

// ---- Glyphs ---------------------------------------------------------------------------------

TEST_F(BitmapFont, EveryImagedCodeDrawsExactlyAsFreeglutDoes) {
    // Both drawn at the same raster position; the area around the cell catches stray pixels too.
    constexpr int x = 100;
    constexpr int baseline = 100;
    std::vector<int> failing;
    for (int code = 1; code < 256; ++code) {
        if (code >= 127 && code <= 159) continue;
        clear();
        glRasterPos2f(x, baseline);
        ofDrawBitmapCharacter(code);
        const Image ours = readAround(x, baseline);
        clear();
        glRasterPos2f(x, baseline);
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, code);
        const Image theirs = readAround(x, baseline);
        if (ours.rgb != theirs.rgb) failing.push_back(code);
    }
    EXPECT_TRUE(failing.empty()) << "codes drawn unlike freeglut: "
                                 << ::testing::PrintToString(failing);
}

TEST_F(BitmapFont, ListedRecordsDrawTheirRowsBottomFirstLeftmostBitFirst) {
    struct Case {
        int code;
        std::array<uint8_t, 15> bytes;
    };
    const Case cases[] = {
        {0,
         {0x08, 0x00, 0x00, 0x00, 0xaa, 0x00, 0x82, 0x00, 0x82, 0x00, 0x82, 0x00, 0xaa, 0x00,
          0x00}},
        {1,
         {0x08, 0x00, 0x00, 0x00, 0x00, 0x10, 0x38, 0x7c, 0xfe, 0x7c, 0x38, 0x10, 0x00, 0x00,
          0x00}},
        {32,
         {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00}},
        {48,
         {0x08, 0x00, 0x00, 0x00, 0x18, 0x24, 0x42, 0x42, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00,
          0x00}},
        {65,
         {0x08, 0x00, 0x00, 0x00, 0x42, 0x42, 0x42, 0x7e, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00,
          0x00}},
        {103,
         {0x08, 0x00, 0x3c, 0x42, 0x3c, 0x40, 0x38, 0x44, 0x44, 0x3a, 0x00, 0x00, 0x00, 0x00,
          0x00}},
    };
    constexpr int x = 100;
    constexpr int baseline = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        EXPECT_EQ(bmpChar_8x13_Map[c.code][0], 8);
        clear();
        glRasterPos2f(x, baseline);
        ofDrawBitmapCharacter(c.code);
        const Image drawn = readAround(x, baseline);
        int wrong = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int column = 0; column < drawn.width; ++column) {
                const int row = 18 - y;
                const int bit = column - 8;
                const bool set = row >= 0 && row < 14 && bit >= 0 && bit < 8 &&
                                 (c.bytes[1 + row] & (0x80 >> bit));
                wrong += drawn.at(column, y) != (set ? kWhite : kBlack);
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels unlike the record's bits";
    }
}

TEST_F(BitmapFont, EveryCodeAdvancesOneCellOnItsBaseline) {
    std::vector<int> failing;
    for (int code = 0; code < 256; ++code) {
        glRasterPos2f(100.0f, 100.0f);
        const RasterPosition before = rasterPosition();
        ofDrawBitmapCharacter(code);
        const RasterPosition after = rasterPosition();
        if (after.x != before.x + kCell || after.y != before.y || !after.valid)
            failing.push_back(code);
    }
    EXPECT_TRUE(failing.empty()) << "codes not advancing 8 pixels: "
                                 << ::testing::PrintToString(failing);
}

TEST_F(BitmapFont, CodesWithoutImagesDrawABlankCell) {
    std::vector<int> failing;
    for (int code = 127; code <= 159; ++code) {
        clear();
        glRasterPos2f(100.0f, 100.0f);
        ofDrawBitmapCharacter(code);
        const Image drawn = readAround(100, 100);
        if (drawn.count(kBlack) != drawn.width * drawn.height) failing.push_back(code);
    }
    EXPECT_TRUE(failing.empty()) << "codes drawing pixels: " << ::testing::PrintToString(failing);
}

TEST_F(BitmapFont, CodesOutsideTheFontDrawNothingAndStayPut) {
    for (int code : {-1, 256, INT_MIN, INT_MAX}) {
        SCOPED_TRACE("code " + std::to_string(code));
        clear();
        glRasterPos2f(100.0f, 100.0f);
        const RasterPosition before = rasterPosition();
        ofDrawBitmapCharacter(code);
        const RasterPosition after = rasterPosition();
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        const Image window = glwindow::readWindow();
        EXPECT_EQ(window.count(kBlack), window.width * window.height);
    }
}

// ---- Strings --------------------------------------------------------------------------------

TEST_F(BitmapString, LineFeedsStartLinesAtXOnTheTruncatedRunningSumOf13_6) {
    struct Case {
        int lineFeeds;
        float offset;
    };
    const Case cases[] = {{1, 13}, {2, 27},  {3, 40},  {4, 54},   {5, 68},   {6, 81},
                          {7, 95}, {8, 108}, {9, 122}, {10, 136}, {49, 666}, {50, 679}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lineFeeds) + " line feeds");
        std::string text;
        for (int i = 0; i < c.lineFeeds; ++i) text += "ab\n";
        ofDrawBitmapString(text, 20.0f, 20.0f);
        // The last byte is a line feed, so the raster position is the start of the next line.
        const RasterPosition next = rasterPosition();
        EXPECT_TRUE(next.valid);
        EXPECT_NEAR(next.x, 20.0f, 1e-3f);
        EXPECT_NEAR(next.y, 20.0f + c.offset, 1e-3f);
    }
}

TEST_F(BitmapString, SecondLineStartsAtXOnBaseline33) {
    const Image drawn = stringAt("a\nb", 20.0f, 20.0f);
    const Image expected = glyphsAt({{'a', 20.0f, 20.0f}, {'b', 20.0f, 33.0f}});
    EXPECT_EQ(differingPixels(drawn, expected), 0);
    // Neither letter has a descender: each one's bottom row is the pixel row just above its
    // baseline.
    EXPECT_EQ(litRows(drawn, 20, 27).second, 32);
    EXPECT_EQ(litRows(drawn, 28, 1023), std::make_pair(-1, -1)) << "b is not back at x = 20";
}

TEST_F(BitmapString, SkipsControlAndHighBytesWithoutMovingAndDrawsByte127Blank) {
    struct Case {
        const char* label;
        std::string text;
        std::string cells;  // what each cell from x = 20 shows
    };
    const Case cases[] = {
        {"tab", "a\tb", "ab"},
        {"carriage return", "a\rb", "ab"},
        {"NUL", std::string("a\0b", 3), "ab"},
        {"byte 31",
         "a\x1f"
         "b",
         "ab"},
        {"UTF-8 e acute",
         "a\xc3\xa9"
         "b",
         "ab"},
        {"byte 128",
         "a\x80"
         "b",
         "ab"},
        {"byte 160",
         "a\xa0"
         "b",
         "ab"},
        {"byte 255",
         "a\xff"
         "b",
         "ab"},
        {"byte 127",
         "a\x7f"
         "b",
         "a b"},
        {"only skipped bytes", "\t\r\xc3\xa9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Image drawn = stringAt(c.text, 20.0f, 20.0f);
        const RasterPosition end = rasterPosition();
        const Image expected = glyphsAt(cells(c.cells, 20.0f, 20.0f));
        EXPECT_EQ(differingPixels(drawn, expected), 0);
        EXPECT_NEAR(end.x, 20.0f + kCell * c.cells.size(), 1e-3f);
    }
}

TEST_F(BitmapString, DrawsEveryLineInTheColourCurrentAtTheCall) {
    const int lit = glyphsAt(cells("Ag", 20.0f, 20.0f)).count(kWhite);
    ASSERT_GT(lit, 0);
    struct Case {
        int r, g, b;
        uint32_t pixel;
    };
    const Case cases[] = {{255, 0, 0, 0xff0000}, {0, 128, 255, 0x0080ff}, {300, -5, 64, 0xff0040}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ofSetColor(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
                     std::to_string(c.b) + ")");
        clear();
        // A stale raster colour from an earlier raster-position call must not be used.
        glColor3f(0.0f, 1.0f, 0.0f);
        glRasterPos2f(500.0f, 500.0f);
        ofSetColor(c.r, c.g, c.b);
        ofDrawBitmapString("Ag\nAg", 20.0f, 20.0f);
        const Image drawn = glwindow::readWindow();
        EXPECT_EQ(drawn.count(c.pixel), 2 * lit);
        EXPECT_EQ(drawn.count(kBlack) + drawn.count(c.pixel), drawn.width * drawn.height);
    }
}

TEST_F(BitmapString, DrawsUnderItsOwnUnpackModesAndRestoresTheCallers) {
    struct Mode {
        GLenum name;
        const char* label;
        GLint value;  // far from what glyph rows need
    };
    const Mode modes[] = {
        {GL_UNPACK_SWAP_BYTES, "GL_UNPACK_SWAP_BYTES", 1},
        {GL_UNPACK_LSB_FIRST, "GL_UNPACK_LSB_FIRST", 1},
        {GL_UNPACK_ROW_LENGTH, "GL_UNPACK_ROW_LENGTH", 3},
        {GL_UNPACK_SKIP_ROWS, "GL_UNPACK_SKIP_ROWS", 2},
        {GL_UNPACK_SKIP_PIXELS, "GL_UNPACK_SKIP_PIXELS", 5},
        {GL_UNPACK_ALIGNMENT, "GL_UNPACK_ALIGNMENT", 8},
    };
    const Image expected = glyphsAt(cells("Hi", 20.0f, 20.0f));
    for (const Mode& mode : modes) glPixelStorei(mode.name, mode.value);

    const Image drawn = stringAt("Hi", 20.0f, 20.0f);
    EXPECT_EQ(differingPixels(drawn, expected), 0);
    for (const Mode& mode : modes) {
        GLint value = -1;
        glGetIntegerv(mode.name, &value);
        EXPECT_EQ(value, mode.value) << mode.label;
    }
}

TEST_F(BitmapString, EmptyStringOnlyMovesTheRasterPosition) {
    glRasterPos2f(500.0f, 500.0f);
    const Image drawn = stringAt("", 20.0f, 20.0f);
    EXPECT_EQ(drawn.count(kBlack), drawn.width * drawn.height);
    const RasterPosition position = rasterPosition();
    EXPECT_TRUE(position.valid);
    EXPECT_NEAR(position.x, 20.0f, 1e-3f);
    EXPECT_NEAR(position.y, 20.0f, 1e-3f);
}

TEST_F(BitmapString, LineStartingOutsideTheWindowDrawsNothingLaterLinesInsideDo) {
    struct Case {
        const char* label;
        std::string text;
        float x, y;
        std::vector<Placed> expected;
    };
    const Case cases[] = {
        // The descender rows of g, one row below the baseline at y -1, would reach row 0.
        {"above the top", "gggg\nAB", 20.0f, -1.0f, cells("AB", 20.0f, 12.0f)},
        // Every A but the first would lie inside.
        {"left of the window", "AAAA\nAAAA", -4.0f, 20.0f, {}},
        // The capitals of the first line would reach 9 rows up into the window.
        {"below the bottom", "AAAA", 20.0f, 770.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Image drawn = stringAt(c.text, c.x, c.y);
        const Image expected = glyphsAt(c.expected);
        EXPECT_EQ(differingPixels(drawn, expected), 0);
    }
}

TEST_F(BitmapString, StatusLineSpans18CellsWithCapitalsAndDigitsOnTheBaseline) {
    const std::string status = "Particle Size: 200";
    const Image drawn = stringAt(status, 20.0f, 20.0f);
    const RasterPosition end = rasterPosition();
    EXPECT_NEAR(end.x, 20.0f + 144.0f, 1e-3f);
    EXPECT_NEAR(end.y, 20.0f, 1e-3f);
    EXPECT_EQ(differingPixels(drawn, glyphsAt(cells(status, 20.0f, 20.0f))), 0);
    EXPECT_EQ(litRows(drawn, 0, 19), std::make_pair(-1, -1));
    EXPECT_EQ(litRows(drawn, 164, 1023), std::make_pair(-1, -1));
    EXPECT_NE(litRows(drawn, 156, 163).first, -1) << "the last 0 is not in the 18th cell";
    // Rows 11..19 are the 9 pixel rows directly above the line y = 20.
    for (size_t cell : {0, 9, 15, 16, 17}) {
        SCOPED_TRACE(std::string("cell ") + status[cell]);
        const int left = 20 + kCell * static_cast<int>(cell);
        EXPECT_EQ(litRows(drawn, left, left + kCell - 1), std::make_pair(11, 19));
    }
}

}  // namespace
