// Framebuffers on both windows, read back with glReadPixels: placement pixel for pixel, alpha
// compositing, float storage beyond 1, multisampled edges, nesting, the extreme sizes, content
// kept across frames of the real frame loop, reading and saving inside begin/end, and the state
// end() puts back.
#define GL_GLEXT_PROTOTYPES 1
#include "ofFbo.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BothWindows.h"
#include "TempFolder.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofDrawingStyle.h"
#include "ofFrameLoop.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofPixels.h"
#include "ofSaveScreen.h"
#include "ofShader.h"
#include "ofShapes.h"
#include "ofSurface.h"
#include "ofTransforms.h"

namespace {

using bothwindows::Kind;

// The colour expected wherever the window was not drawn on, packed as 0xRRGGBB like the results of
// rgbAt.
constexpr uint32_t kWhite = 0xFFFFFF;

uint32_t rgbAt(const std::vector<unsigned char>& pixels, int width, int channels, int x, int y) {
    // Rows follow each other from the top without padding. With width 200 and 3 channels, pixel
    // (50, 25) starts at (25 * 200 + 50) * 3 = 15150. The cast comes first so that the product is
    // not computed in int. A fourth channel is skipped over but never returned.
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

std::vector<unsigned char> contentOf(const ofFbo& fbo, int channels = 4) {
    std::vector<unsigned char> pixels(static_cast<size_t>(fbo.getWidth()) * fbo.getHeight() *
                                      channels);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // If the read fails, the test is marked as failed and goes on with whatever the buffer holds,
    // zeros at the start.
    EXPECT_TRUE(fbo.readPixels(pixels.data(), channels));
    return pixels;
}

// Four quadrants and a one-pixel marker at each corner, all distinct colours.
void drawPattern(int w, int h) {
    // The clear is opaque, so blending cannot change the pattern when the framebuffer is drawn
    // later. It also supplies the fourth quadrant: nothing paints the lower right, which stays
    // black.
    ofClear(0, 0, 0, 255);
    ofSetColor(255, 0, 0);
    ofRect(0, 0, w / 2.0f, h / 2.0f);
    ofSetColor(0, 255, 0);
    ofRect(w / 2.0f, 0, w / 2.0f, h / 2.0f);
    ofSetColor(0, 0, 255);
    ofRect(0, h / 2.0f, w / 2.0f, h / 2.0f);
    ofSetColor(255, 255, 0);
    // Drawn after the quadrants so that they lie on top: yellow at (0, 0) and cyan at (w - 1, h -
    // 1). A flipped or shifted image moves them, and an image one pixel short loses one.
    ofRect(0, 0, 1, 1);
    ofSetColor(0, 255, 255);
    ofRect(w - 1.0f, h - 1.0f, 1, 1);
    ofSetColor(255, 255, 255);
}

class FboTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { bothwindows::open(GetParam()); }
    void TearDown() override {
        // Runs even when an ASSERT ended the test early, so the next test does not inherit its
        // style or colour.
        glwindow::plainStyle();
        ofSetColor(255, 255, 255);
        // A GL error stays recorded until it is asked for, so this also catches a wrong call whose
        // pixels happened to come out right.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    glwindow::Image read(int x, int y, int w, int h) const {
        return bothwindows::read(GetParam(), x, y, w, h);
    }
};

// ---- Placement and compositing --------------------------------------------------------------

TEST_P(FboTest, DrawnAtAPointLandsThereOneToOne) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(200, 100));
    fbo.begin();
    drawPattern(200, 100);
    fbo.end();
    // Read after end(), so the content is fetched from the framebuffer object and not from
    // whatever is being drawn on. It then serves as the reference for the window.
    const std::vector<unsigned char> inside = contentOf(fbo, 3);
    // Top-left marker, quadrants, the far corner: the framebuffer's own origin is top left.
    EXPECT_EQ(rgbAt(inside, 200, 3, 0, 0), 0xFFFF00u);
    EXPECT_EQ(rgbAt(inside, 200, 3, 50, 25), 0xFF0000u);
    EXPECT_EQ(rgbAt(inside, 200, 3, 150, 25), 0x00FF00u);
    EXPECT_EQ(rgbAt(inside, 200, 3, 50, 75), 0x0000FFu);
    EXPECT_EQ(rgbAt(inside, 200, 3, 199, 99), 0x00FFFFu);

    fbo.draw(10, 20);
    // The area read is larger than the 200 by 100 drawn, with a margin on each side, so a drawing
    // that spills over is noticed too.
    const glwindow::Image shown = read(0, 0, 230, 140);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 230; ++x) {
            // Drawn at (10, 20), the framebuffer covers x 10 to 209 and y 20 to 119. Window pixel
            // (60, 45) must therefore equal framebuffer pixel (50, 25).
            const bool within = x >= 10 && x < 210 && y >= 20 && y < 120;
            const uint32_t expected = within ? rgbAt(inside, 200, 3, x - 10, y - 20) : kWhite;
            // ASSERT stops at the first wrong pixel; with EXPECT a shift by one could report
            // thousands of the 32200 compared.
            ASSERT_EQ(shown.at(x, y), expected) << x << ", " << y;
        }
}

TEST_P(FboTest, StretchedAndCentredAsAnImageIs) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(20, 10));
    fbo.begin();
    ofClear(255, 0, 0, 255);
    fbo.end();
    ofSetRectMode(OF_RECTMODE_CENTER);
    fbo.draw(100, 100, 40, 20);
    const glwindow::Image shown = read(0, 0, 200, 200);
    // Centred on (100, 100) at 40 by 20, the red covers x 80 to 119 and y 90 to 109. That is 800
    // pixels, with 120 and 110 as the first column and row beyond it.
    EXPECT_EQ(glwindow::inkOf(shown, 0xFF0000), (glwindow::Ink{800, 80, 90, 120, 110}));
}

struct Composite {
    const char* name;
    int red, green, blue, alpha;  // drawn into the transparent framebuffer, blending off
    uint32_t over;                // the window's colour under it
    // For half red over white, a is 128 / 255, so green is 255 * (1 - 0.502) = 127, or 0x7F, while
    // red stays 255.
    uint32_t expected;            // src * a + dst * (1 - a), each channel
};

class FboCompositeTest : public ::testing::TestWithParam<std::tuple<Kind, Composite>> {};

TEST_P(FboCompositeTest, BlendsByItsAlpha) {
    const Kind kind = std::get<0>(GetParam());
    const Composite c = std::get<1>(GetParam());
    // The suite has no SetUp or TearDown of its own, so the test opens the window here and puts
    // the plain style back at the end.
    bothwindows::open(kind);
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(8, 8));
    fbo.begin();
    ofSetColor(c.red, c.green, c.blue, c.alpha);
    ofRect(0, 0, 4, 8);  // the right half stays transparent black
    fbo.end();
    std::vector<unsigned char> inside = contentOf(fbo);
    // The first pixel must hold the alpha exactly as given: if it had been blended on the way in,
    // the formula below would start from the wrong value. The next check looks at the alpha of
    // pixel (7, 0), which was never painted.
    EXPECT_EQ(inside[3], c.alpha);
    EXPECT_EQ(inside[4 * 7 + 3], 0);
    // The window gets the case's background directly through GL, each byte of 0xRRGGBB scaled to
    // the range 0 to 1.
    glClearColor(((c.over >> 16) & 255) / 255.0f, ((c.over >> 8) & 255) / 255.0f,
                 (c.over & 255) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The current colour still has the case's alpha from the painting above. Opaque white leaves
    // only the alpha stored in the framebuffer to act.
    ofSetColor(255, 255, 255);
    ofEnableAlphaBlending();
    fbo.draw(0, 0);
    const glwindow::Image shown = bothwindows::read(kind, 0, 0, 8, 8);
    // Shift 0 is blue, 8 green and 16 red. One step of difference is allowed because the blended
    // value is rounded to a byte.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int got = static_cast<int>((shown.at(1, 1) >> shift) & 255);
        const int want = static_cast<int>((c.expected >> shift) & 255);
        EXPECT_NEAR(got, want, 1) << "channel at bit " << shift;
    }
    // The right half has alpha 0, so there is nothing to round and the comparison is exact.
    EXPECT_EQ(shown.at(6, 1), c.over) << "transparent pixels leave the window as it was";
    glwindow::plainStyle();
}

// In the grey case a is 191 / 255 = 0.749: red is 100 * 0.749 + 255 * 0.251 = 139, or 0x8B, and
// the other two are 75, or 0x4B.
const Composite kComposites[] = {
    {"Opaque", 10, 200, 30, 255, 0xFFFFFF, 0x0AC81E},
    {"HalfRedOverWhite", 255, 0, 0, 128, 0xFFFFFF, 0xFF7F7F},
    {"QuarterBlueOverBlack", 0, 0, 255, 64, 0x000000, 0x000040},
    {"ThreeQuartersGreyOverRed", 100, 100, 100, 191, 0xFF0000, 0x8B4B4B},
    {"Invisible", 0, 0, 0, 0, 0x336699, 0x336699},
};

INSTANTIATE_TEST_SUITE_P(Windows, FboCompositeTest,
                         ::testing::Combine(::testing::Values(Kind::Glut, Kind::Headless),
                                            ::testing::ValuesIn(kComposites)),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, Composite>>& info) {
                             return bothwindows::nameOf(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

// ---- Formats and samples --------------------------------------------------------------------

TEST_P(FboTest, FloatFormatsKeepValuesBeyondOne) {
    ofShader shader;
    // The shader writes 2.5 and -1.0 itself, since colours set as bytes could not leave the range
    // 0 to 1.
    ASSERT_TRUE(shader.setupShaderFromSource(
        GL_FRAGMENT_SHADER,
        "#version 120\nvoid main() { gl_FragColor = vec4(2.5, -1.0, 0.25, 1000.0); }\n"));
    ASSERT_TRUE(shader.linkProgram());
    struct Case {
        int format;
        // The two float formats keep both values, and GL_RGBA8 clamps them to 1 and 0.
        float red, green;  // what the storage keeps of 2.5 and -1.0
    };
    const Case cases[] = {
        {GL_RGBA32F, 2.5f, -1.0f}, {GL_RGBA16F, 2.5f, -1.0f}, {GL_RGBA8, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ofFbo fbo;
        ASSERT_TRUE(fbo.allocate(16, 16, c.format));
        fbo.begin();
        shader.begin();
        ofRect(0, 0, 16, 16);
        shader.end();
        float value[4] = {};
        // Read as floats and before end(), while the framebuffer is still the one GL reads from.
        // The bytes that contentOf returns could not show 2.5.
        glReadPixels(5, 5, 1, 1, GL_RGBA, GL_FLOAT, value);
        fbo.end();
        EXPECT_FLOAT_EQ(value[0], c.red);
        EXPECT_FLOAT_EQ(value[1], c.green);
        // Eight bits store 0.25 as 64 / 255 = 0.25098, off by 0.00098. The tolerance is half a
        // step of 1 / 255, plus a little for float arithmetic.
        EXPECT_NEAR(value[2], 0.25f, 0.5f / 255.0f + 1e-6f);
    }
}

TEST_P(FboTest, RgbFormatHasNoAlpha) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(4, 4, GL_RGB8));
    fbo.begin();
    // The clear asks for alpha 0, but the format has nowhere to keep it, so reading back gives
    // three channels and the colour unchanged.
    ofClear(10, 20, 30, 0);
    fbo.end();
    ofPixels pixels;
    ASSERT_TRUE(fbo.readToPixels(pixels));
    EXPECT_EQ(pixels.channels, 3);
    EXPECT_EQ(rgbAt(pixels.data, 4, 3, 3, 3), 0x0A141Eu);
}

// How many pixels are neither fully on nor fully off after a white triangle on black.
int intermediatePixels(int samples) {
    ofFbo fbo;
    EXPECT_TRUE(fbo.allocate(64, 64, GL_RGBA8, samples));
    fbo.begin();
    ofClear(0, 0, 0, 255);
    ofSetColor(255, 255, 255);
    ofTriangle(3, 5, 60, 20, 17, 61);
    fbo.end();
    const std::vector<unsigned char> pixels = contentOf(fbo);
    int between = 0;
    // Only red is looked at, the first of four bytes, which is enough because white on black has
    // equal channels. Each comparison adds 0 or 1.
    for (size_t i = 0; i < pixels.size(); i += 4) between += pixels[i] != 0 && pixels[i] != 255;
    return between;
}

TEST_P(FboTest, MultisampledEdgesHaveIntermediateValues) {
    // Without multisampling a pixel is either covered by the triangle or not, so no grey can
    // appear.
    EXPECT_EQ(intermediatePixels(0), 0);
    // With four samples an edge pixel covered by one to three of them becomes grey. Which pixels
    // those are depends on the GL implementation, so the test asks for a minimum and not an exact
    // count.
    EXPECT_GT(intermediatePixels(4), 40);
}

// ---- Nesting and state ----------------------------------------------------------------------

TEST_P(FboTest, NestedFramebuffersEachGetTheirOwnDrawing) {
    ofFbo outer, inner;
    ASSERT_TRUE(outer.allocate(40, 30));
    ASSERT_TRUE(inner.allocate(10, 10));
    outer.begin();
    ofClear(255, 0, 0, 255);
    inner.begin();
    EXPECT_TRUE(inner.isCurrent());
    // The surface size follows the innermost framebuffer begun: 10 here, and 40 again once inner
    // has ended, not the window's width.
    EXPECT_EQ(ofGetSurfaceWidth(), 10);
    ofClear(0, 255, 0, 255);
    ofSetColor(0, 0, 255);
    ofRect(0, 0, 5, 5);
    inner.end();
    EXPECT_TRUE(outer.isCurrent());
    EXPECT_EQ(ofGetSurfaceWidth(), 40);
    // The colour set for the inner rectangle is still blue; white keeps it from tinting the inner
    // framebuffer as it is drawn.
    ofSetColor(255, 255, 255);
    inner.draw(20, 10);
    outer.end();
    const std::vector<unsigned char> o = contentOf(outer, 3), i = contentOf(inner, 3);
    EXPECT_EQ(rgbAt(i, 10, 3, 1, 1), 0x0000FFu);
    EXPECT_EQ(rgbAt(i, 10, 3, 8, 8), 0x00FF00u);
    EXPECT_EQ(rgbAt(o, 40, 3, 1, 1), 0xFF0000u);
    // inner lies at (20, 10) in outer, so its blue pixel (1, 1) is found at (21, 11) and its green
    // pixel (8, 8) at (28, 18). (31, 21) is past its 10 by 10 area and must still be red.
    EXPECT_EQ(rgbAt(o, 40, 3, 21, 11), 0x0000FFu);
    EXPECT_EQ(rgbAt(o, 40, 3, 28, 18), 0x00FF00u);
    EXPECT_EQ(rgbAt(o, 40, 3, 31, 21), 0xFF0000u);
    EXPECT_EQ(read(0, 0, 1, 1).at(0, 0), kWhite) << "the window was not drawn on";
}

TEST_P(FboTest, EndPutsBackWhatBeginFound) {
    // An offset viewport and a shifted modelview are values that no default would give, so an
    // end() that only reset the state to the window's usual one would fail here.
    glViewport(3, 4, 500, 400);
    ofSetupScreen();
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(7, 8, 0);
    const auto viewport = glwindow::getInts(GL_VIEWPORT, 4);
    const auto projection = glwindow::getFloats(GL_PROJECTION_MATRIX, 16);
    const auto modelview = glwindow::getFloats(GL_MODELVIEW_MATRIX, 16);
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(64, 32));
    fbo.begin();
    EXPECT_EQ(glwindow::getInts(GL_VIEWPORT, 4), (std::vector<int>{0, 0, 64, 32}));
    EXPECT_NE(glwindow::getInt(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    // Rotating and leaving the projection mode selected disturb the state inside the pair; end()
    // must undo both, although the caller did not.
    ofRotate(30);
    glMatrixMode(GL_PROJECTION);
    fbo.end();
    EXPECT_EQ(glwindow::getInt(GL_MATRIX_MODE), GL_MODELVIEW) << "the mode begin() found";
    EXPECT_EQ(glwindow::getInts(GL_VIEWPORT, 4), viewport);
    EXPECT_EQ(glwindow::getFloats(GL_PROJECTION_MATRIX, 16), projection);
    EXPECT_EQ(glwindow::getFloats(GL_MODELVIEW_MATRIX, 16), modelview);
    EXPECT_EQ(glwindow::getInt(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(glwindow::getInt(GL_READ_FRAMEBUFFER_BINDING), 0);
    // The surface is the window's 1024 by 768 again, not the 500 by 400 of the viewport set above.
    EXPECT_EQ(ofGetSurfaceWidth(), 1024);
    EXPECT_EQ(ofGetSurfaceHeight(), 768);
}

TEST_P(FboTest, BackgroundInsideClearsTheFramebufferOnly) {
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(8, 8));
    fbo.begin();
    ofBackground(0, 128, 255);
    fbo.end();
    EXPECT_EQ(rgbAt(contentOf(fbo), 8, 4, 4, 4), 0x0080FFu);
    // The same point read from the window must still be white, which shows that the clear stayed
    // inside the framebuffer.
    EXPECT_EQ(read(4, 4, 1, 1).at(0, 0), kWhite);
    ofBackground(200, 200, 200);
}

// ---- Sizes ----------------------------------------------------------------------------------

TEST_P(FboTest, OneByOneAndTheLargestSideWork) {
    const int largest = ofFbo::getMaxSize();
    ASSERT_GE(largest, 4096);
    // The largest side is tried as a strip one pixel thick in each direction, which reaches the
    // limit without the memory of a full square.
    const int sizes[][2] = {{1, 1}, {largest, 1}, {1, largest}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        ofFbo fbo;
        ASSERT_TRUE(fbo.allocate(size[0], size[1]));
        fbo.begin();
        ofClear(0, 0, 0, 255);
        ofSetColor(255, 0, 0);
        // Only the last pixel is painted, so a size or a projection that is off by one at the far
        // end loses it.
        ofRect(size[0] - 1.0f, size[1] - 1.0f, 1, 1);
        fbo.end();
        const std::vector<unsigned char> pixels = contentOf(fbo);
        EXPECT_EQ(rgbAt(pixels, size[0], 4, size[0] - 1, size[1] - 1), 0xFF0000u);
        // At 1 by 1 the first pixel is also the last and is red, so the black check makes sense
        // only for the strips.
        if (size[0] * size[1] > 1) {
            EXPECT_EQ(rgbAt(pixels, size[0], 4, 0, 0), 0x000000u);
        }
    }
}

// ---- Reading and saving ---------------------------------------------------------------------

// The framebuffer is the whole surface while it is begun: a save there reads all of it, even a
// framebuffer wider than the window, and even outside the window's draw.
TEST_P(FboTest, SaveScreenInsideAFramebufferWiderThanTheWindowSavesAllOfIt) {
    TempFolder folder("ofFbo");
    // Wider than the window by 300, so a save that used the window's size would cut off the red
    // strip in the last 10 columns.
    const int wide = ofGetWidth() + 300;
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(wide, 20));
    fbo.begin();
    ofBackground(0, 0, 255);
    ofSetColor(255, 0, 0);
    ofRect(static_cast<float>(wide - 10), 0.0f, 10.0f, 20.0f);
    ASSERT_TRUE(ofSaveScreen(folder.file("wide.png")));
    fbo.end();
    ofImage saved;
    ASSERT_TRUE(saved.loadImage(folder.file("wide.png")));
    ASSERT_EQ(saved.getWidth(), wide);
    ASSERT_EQ(saved.getHeight(), 20);
    // The last pixel of the top row, in an image of three bytes per pixel. It must be red without
    // blue, while the first pixel of the row has the full blue of the background.
    const unsigned char* last = saved.getPixels() + (wide - 1) * 3;
    EXPECT_EQ(last[0], 255);
    EXPECT_EQ(last[2], 0);
    EXPECT_EQ(saved.getPixels()[2], 255) << "the left end keeps the background";
}

TEST_P(FboTest, SaveScreenAndGrabScreenInsideReadTheFramebuffer) {
    TempFolder folder("ofFbo");
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(50, 30));
    fbo.begin();
    drawPattern(50, 30);
    ASSERT_TRUE(ofSaveScreen(folder.file("inside.png")));
    ofImage grabbed;
    // Both the save and the grab happen before end(), because afterwards they would read the
    // window.
    ASSERT_TRUE(grabbed.grabScreen(0, 0, 50, 30));
    fbo.end();
    ofImage saved;
    ASSERT_TRUE(saved.loadImage(folder.file("inside.png")));
    ASSERT_EQ(saved.getWidth(), 50);
    ASSERT_EQ(saved.getHeight(), 30);
    ofPixels pixels;
    ASSERT_TRUE(fbo.readToPixels(pixels));
    ofImage read;
    // The default format reads back with four channels, so the image must be told that there is
    // alpha.
    ASSERT_TRUE(read.setFromPixels(pixels.data.data(), 50, 30, OF_IMAGE_COLOR_ALPHA));
    ASSERT_TRUE(read.saveImage(folder.file("read.png")));
    const std::vector<unsigned char> content = contentOf(fbo, 3);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            const uint32_t want = rgbAt(content, 50, 3, x, y);
            // The saved file and the grabbed image are each compared with the framebuffer's own
            // content, so they must agree in colour and also in which row is on top.
            ASSERT_EQ(rgbAt(std::vector<unsigned char>(saved.getPixels(),
                                                       saved.getPixels() + 50 * 30 * 3),
                            50, 3, x, y),
                      want);
            ASSERT_EQ(rgbAt(std::vector<unsigned char>(grabbed.getPixels(),
                                                       grabbed.getPixels() + 50 * 30 * 3),
                            50, 3, x, y),
                      want);
        }
    ofImage reloaded;
    ASSERT_TRUE(reloaded.loadImage(folder.file("read.png")));
    // Bytes 0 and 2 are red and blue of the first pixel whether the file came back with three or
    // four channels. Yellow has 255 and 0 there, and a flipped image would show the blue quadrant
    // instead.
    EXPECT_EQ(reloaded.getPixels()[0], 255);  // the yellow marker, top left
    EXPECT_EQ(reloaded.getPixels()[2], 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, FboTest, ::testing::Values(Kind::Glut, Kind::Headless),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return bothwindows::nameOf(info.param);
                         });

// ---- Across frames of the frame loop --------------------------------------------------------

// Paints its framebuffer on the first frame only, then shows it every frame.
class PaintOnce : public ofBaseApp {
public:
    ofFbo layer;
    void setup() override { layer.allocate(30, 20); }
    void draw() override {
        // No later frame paints the layer, so what it shows from the second frame on must have
        // been kept by the framebuffer itself.
        if (ofFrameLoop::frameNum() == 0) {
            layer.begin();
            ofClear(0, 0, 255, 255);
            ofSetColor(255, 0, 0);
            ofRect(0, 0, 10, 10);
            ofSetColor(255, 255, 255);
            layer.end();
        }
        layer.draw(100, 100);
    }
};

// The bool is the automatic clearing of the window's background; the layer must keep its content
// with it on and off.
class FboFramesTest : public ::testing::TestWithParam<std::tuple<Kind, bool>> {};

TEST_P(FboFramesTest, ContentStaysWithoutRedrawing) {
    const Kind kind = std::get<0>(GetParam());
    bothwindows::open(kind);
    ofSetBackgroundAuto(std::get<1>(GetParam()));
    ofBackground(255, 255, 255);
    PaintOnce app;
    // Starting the loop has to run setup, which allocates the layer, and count from frame 0 again;
    // otherwise the sketch would never paint.
    ofFrameLoop::start(&app);
    for (int frame = 0; frame < 6; ++frame) {
        ofFrameLoop::display(nullptr);
        SCOPED_TRACE(frame);
        // The layer is read after each of the six frames: (2, 2) lies in the red 10 by 10 square
        // and (20, 15) on the blue around it.
        const std::vector<unsigned char> pixels = contentOf(app.layer, 3);
        EXPECT_EQ(rgbAt(pixels, 30, 3, 2, 2), 0xFF0000u);
        EXPECT_EQ(rgbAt(pixels, 30, 3, 20, 15), 0x0000FFu);
    }
    // The window shows the layer after the last frame's draw, whatever the clearing rules did.
    glwindow::startFrame();
    app.layer.draw(100, 100);
    // The area read starts where the layer was drawn, so the same two points can be checked with
    // the layer's own coordinates.
    const glwindow::Image shown = bothwindows::read(kind, 100, 100, 30, 20);
    EXPECT_EQ(shown.at(2, 2), 0xFF0000u);
    EXPECT_EQ(shown.at(20, 15), 0x0000FFu);
    // Automatic clearing is switched on again for the tests that follow, and the loop is started
    // without a sketch because app is a local about to be destroyed.
    ofSetBackgroundAuto(true);
    ofFrameLoop::start(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, FboFramesTest,
                         ::testing::Combine(::testing::Values(Kind::Glut, Kind::Headless),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, bool>>& info) {
                             return bothwindows::nameOf(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "AutoClear" : "NoAutoClear");
                         });

}  // namespace
