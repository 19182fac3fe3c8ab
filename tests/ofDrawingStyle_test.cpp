// Line width, alpha blending and the style stack on the real window: what GL holds afterwards
// (glGet), what currentStyle says, and what translucent ink leaves (glReadPixels).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "GlWindow.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofShapes.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// `count` must be at least the number of values GL writes for `name`, such as 4 for the current
// colour or 2 for a range, or GL writes past the vector's end.
std::vector<float> glFloats(GLenum name, int count) {
    std::vector<float> values(count);
    glGetFloatv(name, values.data());
    return values;
}

// Only for names with a single value; GL would write any further ones beyond `value`.
GLint glInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The lowest and highest line widths GL reports, over its aliased and smoothed lines.
std::vector<float> lineWidthRange() {
    // The two ranges can differ, so the result runs from the lower minimum to the higher maximum.
    const std::vector<float> aliased = glFloats(GL_ALIASED_LINE_WIDTH_RANGE, 2);
    const std::vector<float> smooth = glFloats(GL_SMOOTH_LINE_WIDTH_RANGE, 2);
    return {std::min(aliased[0], smooth[0]), std::max(aliased[1], smooth[1])};
}

int warnings(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("OF_WARNING: "); at != std::string::npos;
         at = log.find("OF_WARNING: ", at + 1))
        ++n;
    return n;
}

// Everything a style holds, from currentStyle and from GL, for comparing two moments.
struct Snapshot {
    // The colour, width and blending are held twice, as the style says and as GL says, so a pop
    // that restores only one of the two is noticed.
    std::vector<float> styleColour;
    std::vector<float> glColour;
    bool fill;
    float lineWidth, glLineWidth;
    int rectMode, windingMode, circleResolution;
    bool smoothing, hinted;
    bool blending, glBlend;
    GLint blendSource, blendDestination;

    // Floats are compared exactly on purpose: a restored style has to hold the same values, not
    // close ones. A new field must be added here too, or a difference in it goes unseen.
    bool operator==(const Snapshot& o) const {
        return styleColour == o.styleColour && glColour == o.glColour && fill == o.fill &&
               lineWidth == o.lineWidth && glLineWidth == o.glLineWidth && rectMode == o.rectMode &&
               windingMode == o.windingMode && circleResolution == o.circleResolution &&
               smoothing == o.smoothing && hinted == o.hinted && blending == o.blending &&
               glBlend == o.glBlend && blendSource == o.blendSource &&
               blendDestination == o.blendDestination;
    }
};

// Google Test finds this through the type's namespace and uses it in failure messages; otherwise
// it would print the raw bytes.
void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "colour " << s.styleColour[0] << "," << s.styleColour[1] << "," << s.styleColour[2]
        << "," << s.styleColour[3] << " gl " << s.glColour[0] << "," << s.glColour[1] << ","
        << s.glColour[2] << "," << s.glColour[3] << (s.fill ? " filled" : " outlined") << " width "
        << s.lineWidth << "/" << s.glLineWidth << " rect " << s.rectMode << " winding "
        << s.windingMode << " resolution " << s.circleResolution
        << (s.smoothing ? " smoothing" : "") << (s.hinted ? " hinted" : "")
        << (s.blending ? " blending" : "") << (s.glBlend ? " GL blend" : "") << " func "
        << s.blendSource << "/" << s.blendDestination;
}

Snapshot snapshot() {
    const ofStyle& s = currentStyle;
    // The values fill the struct by position, so their order must follow the declarations in
    // Snapshot. Swapping two of the same type would still compile.
    return {{s.color.r, s.color.g, s.color.b, s.color.a},
            glFloats(GL_CURRENT_COLOR, 4),
            s.bFill,
            s.lineWidth,
            glFloats(GL_LINE_WIDTH, 1)[0],
            s.rectMode,
            s.windingMode,
            s.circleResolution,
            s.bSmoothing,
            bSmoothHinted,
            s.bBlending,
            glIsEnabled(GL_BLEND) == GL_TRUE,
            glInt(GL_BLEND_SRC),
            glInt(GL_BLEND_DST)};
}

// Two complete styles, every field of each different from the other's.
void applyFirstStyle() {
    // The fraction in 12.5 would be lost if a colour were saved in whole numbers.
    ofSetColor(ofColor(12.5f, 200.0f, 99.0f, 180.0f));
    ofFill();
    ofSetLineWidth(3.5f);
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofSetPolyMode(OF_POLY_WINDING_NONZERO);
    ofEnableSmoothing();
    ofEnableAlphaBlending();
    ofSetCircleResolution(40);
}

void applySecondStyle() {
    ofSetHexColor(0x102030);
    ofNoFill();
    ofSetLineWidth(7.0f);
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetPolyMode(OF_POLY_WINDING_ABS_GEQ_TWO);
    ofDisableSmoothing();
    ofDisableAlphaBlending();
    ofSetCircleResolution(12);
}

class DrawingStyle : public ::testing::Test {
protected:
    // The viewport and projection are set on the open window so that rectangle coordinates match
    // the pixels read back.
    void SetUp() override {
        glwindow::open();
        glViewport(0, 0, kWidth, kHeight);
        ofSetupScreen();
        reset();
    }
    void TearDown() override { reset(); }
    // The style is global, so it is put back on both sides of a test and between the cases of the
    // style stack test.
    static void reset() {
        ofFill();
        ofDisableSmoothing();
        ofDisableAlphaBlending();
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofSetPolyMode(OF_POLY_WINDING_ODD);
        ofSetLineWidth(1.0f);
        ofSetColor(255, 255, 255);
    }
};

// ---- Line width ------------------------------------------------------------------------------

TEST_F(DrawingStyle, LineWidthIsClampedToGlsRange) {
    const std::vector<float> range = lineWidthRange();
    ASSERT_GT(range[0], 0.0f);
    ASSERT_GT(range[1], 2.5f) << "the cases below need a wider range";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float requested;
        float expected;  // NaN: unchanged
    };
    // Zero, negative widths and minus infinity go to the lowest width and huge ones to the
    // highest, while NaN has no place in the range and leaves the width alone.
    const Case cases[] = {
        {1.0f, 1.0f},         {2.5f, 2.5f},         {0.0f, range[0]}, {-3.0f, range[0]},
        {1e9f, range[1]},     {inf, range[1]},      {-inf, range[0]}, {nan, nan},
        {range[1], range[1]}, {range[0], range[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ofSetLineWidth(" << c.requested << ")");
        // A known width of 2 comes first, so an ignored request can be told from one that was
        // applied. NaN never equals itself, so it serves as a mark in the table and is swapped for
        // 2 before comparing.
        ofSetLineWidth(2.0f);
        ofSetLineWidth(c.requested);
        const float expected = std::isnan(c.expected) ? 2.0f : c.expected;
        EXPECT_EQ(currentStyle.lineWidth, expected);
        EXPECT_EQ(glFloats(GL_LINE_WIDTH, 1)[0], expected);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// ---- Blending --------------------------------------------------------------------------------

TEST_F(DrawingStyle, TranslucentBlackOverWhiteBlendsByItsAlpha) {
    struct Case {
        bool blending;
        int alpha;
        int lowest, highest;  // the grey left where the rect was drawn
    };
    // Black at alpha a over white leaves 255 - a: 127 for 128, 191 for 64. One level more is
    // allowed for rounding. With blending off the alpha has no effect and the result is plain
    // black.
    const Case cases[] = {
        {true, 128, 127, 128}, {true, 255, 0, 0},  {true, 0, 255, 255},
        {true, 64, 191, 192},  {false, 128, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.blending ? "blending" : "no blending") << ", alpha " << c.alpha);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        c.blending ? ofEnableAlphaBlending() : ofDisableAlphaBlending();
        EXPECT_EQ(currentStyle.bBlending, c.blending);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending);
        ofSetColor(0, 0, 0, c.alpha);
        ofRect(100, 100, 50, 50);
        const glwindow::Image image = glwindow::read(100, 100, 50, 50);
        const uint32_t pixel = image.at(0, 0);
        EXPECT_EQ(image.count(pixel), 50 * 50) << "one colour all over";
        const int grey = static_cast<int>(pixel & 0xFF);
        // Multiplying by 0x010101 copies the level into all three channels, 127 becoming 0x7F7F7F,
        // so this checks that red, green and blue are equal.
        EXPECT_EQ(pixel, static_cast<uint32_t>(grey * 0x010101));
        EXPECT_GE(grey, c.lowest);
        EXPECT_LE(grey, c.highest);
    }
    // The last case switched blending off, but GL keeps the blend function while GL_BLEND is
    // disabled, so it can still be read here.
    EXPECT_EQ(glInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(glInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
}

// ---- The style stack -------------------------------------------------------------------------

TEST_F(DrawingStyle, PopStyleRestoresTheWholeStyleExactly) {
    struct Case {
        const char* name;
        void (*saved)();
        void (*changed)();
    };
    const Case cases[] = {
        {"the fixture's style, then another", [] {}, applySecondStyle},
        {"a style of its own, then another", applyFirstStyle, applySecondStyle},
        {"and the other way round", applySecondStyle, applyFirstStyle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.saved();
        const Snapshot before = snapshot();
        ofPushStyle();
        c.changed();
        // If the change had no visible effect, the comparison after the pop would prove nothing.
        EXPECT_FALSE(snapshot() == before) << "the change shows";
        ofPopStyle();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(ofGetFill(), before.fill);
        reset();
    }
}

TEST_F(DrawingStyle, PoppedRectModeAndFillApplyToTheNextShape) {
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofSetColor(0, 0, 0);
    ofPushStyle();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofNoFill();
    ofSetColor(255, 0, 0);
    ofPopStyle();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ofRect(200, 200, 20, 20);  // centred on (200, 200), filled, black
    // The centred square covers 190 to 209 on both axes. With the read starting at 180, its first
    // pixel is (10, 10), and (30, 30) is the first one past it. Drawn from its corner it would
    // begin at (20, 20) instead.
    const glwindow::Image image = glwindow::read(180, 180, 40, 40);
    EXPECT_EQ(image.count(0x000000), 400);
    EXPECT_EQ(image.at(10, 10), 0x000000u);
    EXPECT_EQ(image.at(30, 30), 0xFFFFFFu);
}

TEST_F(DrawingStyle, ThirtyTwoNestedStylesComeBackInOrder) {
    std::vector<Snapshot> saved;
    for (int level = 0; level < OF_MAX_STYLE_HISTORY; ++level) {
        // The colour differs at each level, so a pop that returns the wrong one is caught, though
        // the widths repeat every eight levels. At level 31 the channels are 248, 7 and 31, still
        // within 0 to 255.
        ofSetColor(level * 8, 255 - level * 8, level);
        ofSetLineWidth(1.0f + static_cast<float>(level % 8));
        level % 2 ? ofNoFill() : ofFill();
        saved.push_back(snapshot());
        ofPushStyle();
    }
    // Changes the current style first, so even the topmost pop has something to restore.
    applyFirstStyle();
    for (int level = OF_MAX_STYLE_HISTORY - 1; level >= 0; --level) {
        ofPopStyle();
        EXPECT_EQ(snapshot(), saved[static_cast<size_t>(level)]) << "level " << level;
    }
}

TEST_F(DrawingStyle, UnbalancedPopsAndTooManyPushesWarnAndChangeNothing) {
    applyFirstStyle();
    const Snapshot start = snapshot();
    ::testing::internal::CaptureStdout();
    ofPopStyle();
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(warnings(log), 1) << log;
    EXPECT_EQ(snapshot(), start);

    ::testing::internal::CaptureStdout();
    // The three pushes beyond the limit each warn and are dropped, so OF_MAX_STYLE_HISTORY pops,
    // not three more, empty the stack again.
    for (int i = 0; i < OF_MAX_STYLE_HISTORY + 3; ++i) ofPushStyle();
    log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(warnings(log), 3) << log;
    applySecondStyle();
    for (int i = 0; i < OF_MAX_STYLE_HISTORY; ++i) ofPopStyle();
    EXPECT_EQ(snapshot(), start);
    ::testing::internal::CaptureStdout();
    // One more pop warns once, which shows that none of the surplus pushes was kept.
    ofPopStyle();
    log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(warnings(log), 1) << log;
    EXPECT_EQ(snapshot(), start);
}

}  // namespace
