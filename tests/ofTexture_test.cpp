// Textures on the real window, read back with glReadPixels: each layout drawn one to one, tinted,
// centred, transformed, loaded again and in part, many quads in one call; the GL state left as
// found; and refused input leaving the texture as it was, with no GL error and no upload (GL_CALLS
// counts the uploads and draw calls).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GlCalls.h"
#include "GlWindow.h"
#include "LogText.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofTexture.h"

namespace {

// Colours are written 0xRRGGBB, the same form in which the window is read back, so a pixel can be
// compared with these directly.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// 16 x 16 RGB: red top left, green top right, blue bottom left, white bottom right.
std::vector<unsigned char> quadrants() {
    // Rows are packed tightly, 48 bytes each and 768 in all, which is the form the load calls in
    // these tests are given.
    std::vector<unsigned char> pixels(16 * 16 * 3);
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The quarter's index is its row times two plus its column. Texel (12, 3) gives 0 * 2 + 1 = 1,
    // green, and texel (3, 12) gives 1 * 2 + 0 = 2, blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            std::copy(colours[(y / 8) * 2 + x / 8], colours[(y / 8) * 2 + x / 8] + 3,
                      &pixels[(y * 16 + x) * 3]);
    return pixels;
}

// Left, top, right and bottom (exclusive) of everything not white.
std::vector<int> inkBoxOf(const glwindow::Image& image) {
    // The white quarter of the quadrants counts as background here, yet their box still spans all
    // 16 x 16: green reaches the right edge and blue the bottom one.
    const glwindow::Ink ink = glwindow::inkExcept(image, kWhite);
    return {ink.left, ink.top, ink.right, ink.bottom};
}

// Takes the same top-left based coordinates as the draw calls. A 16 x 16 texture drawn at (10, 10)
// shows its texel (3, 3) at (13, 13).
uint32_t pixelAt(int x, int y) { return glwindow::read(x, y, 1, 1).at(0, 0); }

// Each test starts from a fresh frame with a plain style and a white current colour. The colour
// matters because it multiplies the texels, and white leaves them unchanged. A GL error still
// pending when a test ends fails that test, even if its pixels were right.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        glwindow::open();
        glwindow::startFrame();
        glwindow::plainStyle();
        ofSetColor(255, 255, 255);
    }
    // Some tests end with another colour or with blending on, so the style is reset here as well
    // as at the start.
    void TearDown() override {
        glwindow::plainStyle();
        ofSetColor(255, 255, 255);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The quadrants, loaded.
    static ofTexture quadrantTexture() {
        // The vector from quadrants() is a temporary that lives until the end of the loading
        // statement, so its pointer holds for the whole call. The check is an EXPECT because an
        // ASSERT returns without a value and can't be used in a function that returns a texture.
        ofTexture texture;
        EXPECT_TRUE(texture.loadData(quadrants().data(), 16, 16, 3));
        return texture;
    }
};

// ---- Layouts --------------------------------------------------------------------------------

struct Layout {
    const char* name;
    // Either a number of channels or OF_TEXTURE_ALPHA. The texel below must hold as many bytes as
    // the layout reads for one texel, since the test repeats it to fill the whole picture.
    int channels;
    std::vector<unsigned char> texel;  // one texel of the layout
    uint32_t colour;                   // the current colour, 0xRRGGBB
    bool blending;
    // With blending, the alpha weighs the source against the white behind it. Black at alpha 0x80
    // (128) leaves 255 * (255 - 128) / 255 = 127 of the white, hence 0x7F7F7F.
    uint32_t drawn;  // what a texel shows over the white background
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one TextureTest already has.
class TextureLayout : public TextureTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(TextureLayout, EveryTexelShowsAsItsLayoutSays) {
    const Layout& c = GetParam();
    // An RGB row is 37 * 3 = 111 bytes. With GL's default unpack alignment of 4 each row would be
    // taken as 112 bytes and the picture would slant, so this size shows whether the upload sets
    // the alignment.
    constexpr int kW = 37, kH = 23;  // odd sizes: no row padding, no power of two
    std::vector<unsigned char> pixels;
    for (int i = 0; i < kW * kH; ++i) pixels.insert(pixels.end(), c.texel.begin(), c.texel.end());
    ofTexture texture;
    ASSERT_TRUE(texture.loadData(pixels.data(), kW, kH, c.channels));
    EXPECT_EQ(texture.getWidth(), kW);
    EXPECT_EQ(texture.getHeight(), kH);
    EXPECT_EQ(texture.getChannels(), c.channels);
    ofSetHexColor(static_cast<int>(c.colour));
    if (c.blending) ofEnableAlphaBlending();
    texture.draw(100, 50);
    // The area read has a margin of 10 pixels on every side. No expected colour in the table is
    // white, so the count (37 * 23 = 851) and the ink box together prove a solid rectangle at the
    // right place, with nothing drawn around it.
    const glwindow::Image drawn = glwindow::read(90, 40, kW + 20, kH + 20);
    EXPECT_EQ(drawn.count(c.drawn), kW * kH);
    EXPECT_EQ(inkBoxOf(drawn), (std::vector<int>{10, 10, 10 + kW, 10 + kH}));
}

// The third row has alpha 0 but must still show its colour, because with blending off alpha has no
// effect. The two alpha rows take their colour from the current colour and only their coverage
// from the texel.
INSTANTIATE_TEST_SUITE_P(
    Table, TextureLayout,
    ::testing::Values(
        Layout{"Grey", 1, {0x55}, kWhite, false, 0x555555},
        Layout{"Rgb", 3, {0x12, 0x34, 0x56}, kWhite, false, 0x123456},
        Layout{"RgbaOpaqueWithBlendingOff", 4, {0x12, 0x34, 0x56, 0x00}, kWhite, false, 0x123456},
        Layout{"RgbaTransparentWithBlending", 4, {0x00, 0x00, 0x00, 0x80}, kWhite, true, 0x7F7F7F},
        Layout{"AlphaIsTheCurrentColoursCoverage", OF_TEXTURE_ALPHA, {0xFF}, kBlue, true, kBlue},
        Layout{
            "HalfCoverageBlendsHalfTheColour", OF_TEXTURE_ALPHA, {0x80}, kBlack, true, 0x7F7F7F}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// ---- Drawing --------------------------------------------------------------------------------

TEST_F(TextureTest, TheCurrentColourTintsIt) {
    const ofTexture texture = quadrantTexture();
    // Tinting multiplies channel by channel: green (0, 255, 0) times red (255, 0, 0) is black,
    // while white becomes the tint itself.
    ofSetColor(255, 0, 0);
    texture.draw(10, 10);
    EXPECT_EQ(pixelAt(22, 22), kRed) << "white tinted red";
    EXPECT_EQ(pixelAt(13, 13), kRed) << "red stays red";
    EXPECT_EQ(pixelAt(22, 13), kBlack) << "green has no red in it";
    ofSetColor(0, 255, 255);
    texture.draw(40, 10);
    EXPECT_EQ(pixelAt(43, 13), kBlack) << "red has no green or blue";
    EXPECT_EQ(pixelAt(52, 22), 0x00FFFFu) << "white tinted cyan";
}

TEST_F(TextureTest, InCentreRectModeItIsCentredOnThePoint) {
    const ofTexture texture = quadrantTexture();
    // A 16 x 16 texture centred on (100, 100) covers 92 to 108 both ways, and the 32 x 32 one at
    // (200, 100) covers 184 to 216 across and 84 to 116 down. The expected box is the union of the
    // two; the corner-mode draw at x = 300 lies outside the 280 pixels read.
    ofSetRectMode(OF_RECTMODE_CENTER);
    texture.draw(100, 100);
    texture.draw(200, 100, 32, 32);
    ofSetRectMode(OF_RECTMODE_CORNER);
    texture.draw(300, 100);
    EXPECT_EQ(inkBoxOf(glwindow::read(0, 0, 280, 200)), (std::vector<int>{92, 84, 216, 116}));
    EXPECT_EQ(pixelAt(92, 92), kRed) << "the top-left texel half a size up and left";
    EXPECT_EQ(pixelAt(184, 84), kRed);
    EXPECT_EQ(pixelAt(300, 100), kRed) << "the corner mode again";
}

TEST_F(TextureTest, TransformsPlaceAndStretchIt) {
    const ofTexture texture = quadrantTexture();
    glPushMatrix();
    // The translation is applied outside the scale, so x = 10 lands at 200 + 2 * 10 = 220 and y =
    // 10 at 100 + 3 * 10 = 130. Popping the matrix lets the mirrored draw below use plain window
    // coordinates.
    glTranslatef(200.0f, 100.0f, 0.0f);
    glScalef(2.0f, 3.0f, 1.0f);
    texture.draw(10, 10);  // lands at (220, 130), 32 x 48
    glPopMatrix();
    EXPECT_EQ(inkBoxOf(glwindow::read(0, 0, 400, 300)), (std::vector<int>{220, 130, 252, 178}));
    EXPECT_EQ(pixelAt(222, 133), kRed);
    EXPECT_EQ(pixelAt(249, 133), kGreen);
    EXPECT_EQ(pixelAt(222, 175), kBlue);
    EXPECT_EQ(pixelAt(249, 175), kWhite);
    // A negative size mirrors it about its corner: blue comes to the top.
    texture.draw(500, 50, 16, -16);
    // The quad runs upwards from y = 50 to 34, with the texture's top row at 50. Row 46 is thus 3
    // texels into the red quarter and row 37 is 12 texels in, in the blue one.
    EXPECT_EQ(pixelAt(503, 37), kBlue);
    EXPECT_EQ(pixelAt(503, 46), kRed);
}

TEST_F(TextureTest, ManyQuadsOfItsPartsDrawInOneCall) {
    const ofTexture texture = quadrantTexture();
    // The green quarter at (10, 10) and the blue one at (40, 10), each 8 x 8.
    const float corners[32] = {10,   10,   0.5f, 0,    18,   10, 1,  0,  18,   18, 1,
                               0.5f, 10,   18,   0.5f, 0.5f, 40, 10, 0,  0.5f, 48, 10,
                               0.5f, 0.5f, 48,   18,   0.5f, 1,  40, 18, 0,    1};
    // A scope counts the GL calls made since it was constructed, so the upload in
    // quadrantTexture() isn't included.
    glcalls::Scope scope;
    texture.drawQuads(corners, 2);
    EXPECT_EQ(scope.made().drawArrays, 1);
    const glwindow::Image drawn = glwindow::read(0, 0, 60, 30);
    EXPECT_EQ(drawn.count(kGreen), 64);
    EXPECT_EQ(drawn.count(kBlue), 64);
    EXPECT_EQ(drawn.count(kWhite), 60 * 30 - 128);
}

TEST_F(TextureTest, LoadingAgainShowsTheNewPixelsInTheSameStorage) {
    ofTexture texture = quadrantTexture();
    std::vector<unsigned char> pixels = quadrants();
    for (unsigned char& byte : pixels) byte = static_cast<unsigned char>(255 - byte);
    glcalls::Scope whole;
    ASSERT_TRUE(texture.loadData(pixels.data(), 16, 16, 3));
    EXPECT_EQ(whole.made().texImage, 0) << "same size and layout: the storage is reused";
    EXPECT_EQ(whole.made().texSubImage, 1);
    texture.draw(10, 10);
    EXPECT_EQ(pixelAt(13, 13), 0x00FFFFu) << "red inverted";
    EXPECT_EQ(pixelAt(22, 22), kBlack) << "white inverted";

    // A 2 x 2 black region in the middle of the top-left quarter; the rest stays.
    const unsigned char black[12] = {};
    // A region takes no channel count: it is read in the texture's own layout, so 2 x 2 RGB texels
    // need exactly 12 bytes. It covers texels 3 and 4 both ways, leaving 64 - 4 = 60 of the
    // quarter's pixels cyan.
    ASSERT_TRUE(texture.loadRegion(black, 3, 3, 2, 2));
    texture.draw(40, 10);
    const glwindow::Image drawn = glwindow::read(40, 10, 8, 8);
    EXPECT_EQ(drawn.count(kBlack), 4);
    EXPECT_EQ(drawn.at(3, 3), kBlack);
    EXPECT_EQ(drawn.at(4, 4), kBlack);
    EXPECT_EQ(drawn.count(0x00FFFF), 60);

    glcalls::Scope resized;
    // 8 * 32 texels are as many as 16 * 16, so the same pixel buffer suffices, but the changed
    // sides still call for new storage.
    ASSERT_TRUE(texture.loadData(pixels.data(), 8, 32, 3));
    EXPECT_EQ(resized.made().texImage, 1) << "a new size: new storage, in one call";
    EXPECT_EQ(texture.getWidth(), 8);
    EXPECT_EQ(texture.getHeight(), 32);
}

TEST_F(TextureTest, EveryCallLeavesTheGlStateAsItFoundIt) {
    GLuint other = 0;
    glGenTextures(1, &other);
    // A texture of the sketch's own is bound first. With 0 bound, a call that simply unbound its
    // texture could not be told from one that put the earlier binding back.
    glBindTexture(GL_TEXTURE_2D, other);
    const std::vector<unsigned char> pixels = quadrants();
    const auto expectFound = [&](const char* after) {
        EXPECT_EQ(static_cast<GLuint>(glwindow::getInt(GL_TEXTURE_BINDING_2D)), other) << after;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << after;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << after;
        // 4 is GL's default. Tightly packed rows need another value during an upload, and leaving
        // that in place would change how the sketch's own uploads are read.
        EXPECT_EQ(glwindow::getInt(GL_UNPACK_ALIGNMENT), 4) << after;
    };
    ofTexture texture;
    ASSERT_TRUE(texture.allocate(16, 16, 3));
    expectFound("allocate");
    ASSERT_TRUE(texture.loadData(pixels.data(), 16, 16, 3));
    expectFound("loadData");
    ASSERT_TRUE(texture.loadRegion(pixels.data(), 0, 0, 4, 4));
    expectFound("loadRegion");
    texture.draw(10, 10);
    expectFound("draw");
    texture.bind();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLuint>(glwindow::getInt(GL_TEXTURE_BINDING_2D)), texture.getTextureId());
    texture.unbind();
    expectFound("bind and unbind");
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY)) << "left on, as every shape leaves it";
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);
}

TEST_F(TextureTest, AMovedTextureKeepsItsGlTextureAndTheSourceHasNone) {
    ofTexture source = quadrantTexture();
    const unsigned int id = source.getTextureId();
    // An id of 0 would make the comparison after the move meaningless, so the test stops here if
    // there is no GL texture.
    ASSERT_NE(id, 0u);
    ofTexture moved = std::move(source);
    EXPECT_EQ(moved.getTextureId(), id);
    EXPECT_FALSE(source.isAllocated());  // NOLINT(bugprone-use-after-move): documented empty
    EXPECT_EQ(source.getWidth(), 0);
    moved.draw(10, 10);
    EXPECT_EQ(pixelAt(13, 13), kRed);
    moved.clear();
    EXPECT_FALSE(glIsTexture(id)) << "clear deletes the GL texture";
    EXPECT_EQ(moved.getTextureId(), 0u);
}

// ---- Refused input --------------------------------------------------------------------------

struct Refusal {
    const char* name;
    // Receives a texture already holding the quadrants and hands back the result of the refused
    // call, which must be false.
    std::function<bool(ofTexture&)> call;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class TextureRefusal : public TextureTest, public ::testing::WithParamInterface<Refusal> {};

// Each refused call returns false and leaves the loaded quadrants as they were: same GL texture,
// size and layout, the same picture drawn, no upload made and no GL error.
TEST_P(TextureRefusal, LeavesTheTextureAsItWas) {
    ofTexture texture = quadrantTexture();
    const unsigned int id = texture.getTextureId();
    // Opened after the quadrants are loaded, so that their upload isn't counted against the
    // refused call.
    glcalls::Scope scope;
    EXPECT_FALSE(GetParam().call(texture));
    EXPECT_EQ(scope.made().texImage + scope.made().texSubImage, 0);
    // Read before the drawing below, so an error here belongs to the refused call and not to the
    // draw.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(texture.getTextureId(), id);
    EXPECT_EQ(texture.getWidth(), 16);
    EXPECT_EQ(texture.getHeight(), 16);
    EXPECT_EQ(texture.getChannels(), 3);
    texture.draw(10, 10);
    EXPECT_EQ(pixelAt(13, 13), kRed);
    EXPECT_EQ(pixelAt(22, 22), kWhite);
    EXPECT_EQ(pixelAt(9, 9), kWhite);
}

// All zeros, so if a refused call did load them, black would show in place of red. Some rows ask
// for far more than these 16384 bytes, so the refusal has to come before the pixels are read.
const std::vector<unsigned char> kPixels(64 * 64 * 4, 0);

// The past-the-edge region ends at 10 + 8 = 18, beyond 16. In the overflowing one, 8 + INT_MAX
// doesn't fit an int, so a bounds check has to compare the width with 16 - 8 instead of adding. An
// empty region is refused too, not accepted as nothing to do.
INSTANTIATE_TEST_SUITE_P(
    Table, TextureRefusal,
    ::testing::Values(
        Refusal{"ZeroWidth", [](ofTexture& t) { return t.loadData(kPixels.data(), 0, 16, 3); }},
        Refusal{"NegativeHeight",
                [](ofTexture& t) { return t.loadData(kPixels.data(), 16, -16, 3); }},
        Refusal{"WiderThanGlTakes",
                [](ofTexture& t) {
                    // The limit is asked for when the test runs, after SetUp has opened the
                    // window, and not while the table is being built.
                    return t.loadData(kPixels.data(), ofTexture::getMaxSize() + 1, 1, 3);
                }},
        Refusal{"IntMaxSides", [](ofTexture& t) { return t.allocate(INT_MAX, INT_MAX, 4); }},
        Refusal{"TwoChannels", [](ofTexture& t) { return t.loadData(kPixels.data(), 4, 4, 2); }},
        Refusal{"NegativeChannels", [](ofTexture& t) { return t.allocate(4, 4, -3); }},
        Refusal{"NullPixels", [](ofTexture& t) { return t.loadData(nullptr, 16, 16, 3); }},
        Refusal{"NullRegion", [](ofTexture& t) { return t.loadRegion(nullptr, 0, 0, 2, 2); }},
        Refusal{"RegionPastTheEdge",
                [](ofTexture& t) { return t.loadRegion(kPixels.data(), 10, 10, 8, 8); }},
        Refusal{"RegionAtANegativeTexel",
                [](ofTexture& t) { return t.loadRegion(kPixels.data(), -1, 0, 2, 2); }},
        Refusal{"RegionOverflowingAnInt",
                [](ofTexture& t) { return t.loadRegion(kPixels.data(), 8, 0, INT_MAX, 1); }},
        Refusal{"EmptyRegion",
                [](ofTexture& t) { return t.loadRegion(kPixels.data(), 0, 0, 0, 4); }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Drawing or binding without storage is a quiet no-op: no draw call, no upload, texturing still
// off, and an unbind after such a bind changes nothing either.
TEST_F(TextureTest, WithoutStorageNothingIsDrawnBoundOrUploaded) {
    ofTexture texture;
    EXPECT_FALSE(texture.allocate(0, 0, 3));
    EXPECT_FALSE(texture.isAllocated());
    const unsigned char pixel[3] = {0, 0, 0};
    EXPECT_FALSE(texture.loadRegion(pixel, 0, 0, 1, 1)) << "no storage to load into";
    const float corners[16] = {};
    glcalls::Scope scope;
    texture.draw(10, 10);
    texture.draw(10, 10, 100, 100);
    texture.drawQuads(corners, 1);
    texture.bind();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    texture.unbind();
    EXPECT_EQ(scope.made().drawArrays, 0);
    EXPECT_EQ(scope.made().texImage + scope.made().texSubImage, 0);
    EXPECT_EQ(glwindow::read(0, 0, 200, 200).count(kWhite), 200 * 200);

    // Nor for a null or empty batch of quads on a texture that has storage.
    const ofTexture loaded = quadrantTexture();
    glcalls::Scope batch;
    // The null pointer comes with a positive count and the valid pointer with counts of 0 and -1,
    // so each condition is tested by itself.
    loaded.drawQuads(nullptr, 4);
    loaded.drawQuads(corners, 0);
    loaded.drawQuads(corners, -1);
    EXPECT_EQ(batch.made().drawArrays, 0);
}

// ---- Texture batches ------------------------------------------------------------------------

// The texture state a sketch sees, read back with glGet.
struct TextureState {
    bool texturing;
    GLuint bound;
    bool coordArray;
    bool operator==(const TextureState& o) const {
        return texturing == o.texturing && bound == o.bound && coordArray == o.coordArray;
    }
};
std::ostream& operator<<(std::ostream& os, const TextureState& s) {
    return os << "{texturing " << s.texturing << ", bound " << s.bound << ", coordinate array "
              << s.coordArray << "}";
}
TextureState textureState() {
    return {glIsEnabled(GL_TEXTURE_2D) == GL_TRUE,
            static_cast<GLuint>(glwindow::getInt(GL_TEXTURE_BINDING_2D)),
            glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE};
}

// Inside a batch each textured draw leaves its texture on and bound, a shape turns texturing off
// (and draws in its plain colour), and the end puts back what the sketch had, whether texturing
// was off or on before it.
TEST_F(TextureTest, ABatchLeavesTheStateSetBetweenDrawsAndPutsBackWhatItFound) {
    const ofTexture first = quadrantTexture();
    const ofTexture second = quadrantTexture();
    GLuint other = 0;
    glGenTextures(1, &other);
    // The second round has texturing already on with a foreign texture bound, so an end that
    // merely switched texturing off would fail it.
    for (const bool sketchTexturing : {false, true}) {
        glBindTexture(GL_TEXTURE_2D, other);
        if (sketchTexturing) {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        const TextureState found = textureState();
        ofBeginTextureBatch();
        EXPECT_TRUE(ofInTextureBatch());
        EXPECT_EQ(textureState(), found) << "beginning changes nothing";
        first.draw(10, 10);
        EXPECT_EQ(textureState(), (TextureState{true, first.getTextureId(), true}));
        second.draw(40, 10);
        EXPECT_EQ(textureState(), (TextureState{true, second.getTextureId(), true}));
        ofSetColor(0, 0, 255);
        ofRect(70, 10, 8, 8);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "a shape draws untextured";
        ofSetColor(255, 255, 255);
        first.bind();
        EXPECT_EQ(textureState(), (TextureState{true, first.getTextureId(), true}));
        first.unbind();
        // Outside a batch unbind puts the earlier state back at once. Inside one it leaves texture
        // and binding alone, which saves switches when the same texture is drawn next.
        EXPECT_EQ(textureState(), (TextureState{true, first.getTextureId(), true}))
            << "the binding is the batch's until it ends";
        ofEndTextureBatch();
        EXPECT_FALSE(ofInTextureBatch());
        EXPECT_EQ(textureState(), found) << "sketch texturing " << sketchTexturing;
        EXPECT_EQ(pixelAt(13, 13), kRed);
        EXPECT_EQ(pixelAt(62, 22), kWhite);
        EXPECT_EQ(pixelAt(72, 12), kBlue) << "sketch texturing " << sketchTexturing;
        // After the second round the batch has rightly restored texturing to on, so the test
        // itself must turn off what it enabled.
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);
}

// The same draws, textured and not, in a batch and out of one: the same pixels. In the batch
// nothing is asked of GL per draw, and a run of one texture switches nothing after its first.
TEST_F(TextureTest, ABatchDrawsThePicturesOfSeparateDrawsWithoutQueriesOrSwitches) {
    const ofTexture texture = quadrantTexture();
    const std::vector<unsigned char> grey(8 * 8, 128);
    ofTexture alpha;
    ASSERT_TRUE(alpha.loadData(grey.data(), 8, 8, OF_TEXTURE_ALPHA));
    const auto scene = [&] {
        for (int i = 0; i < 4; ++i) texture.draw(10.0f + 20.0f * i, 10, 16, 16);
        ofSetColor(0, 128, 0);
        ofCircle(30, 60, 8);
        ofDrawBitmapString("ab", 50, 70);
        alpha.draw(90, 50, 16, 16);
        // White is needed for the last draw and also for the next run of the scene, whose first
        // draws use whatever colour is current. Without it the two pictures would differ in tint.
        ofSetColor(255, 255, 255);
        texture.draw(10, 90);
    };
    glwindow::startFrame();
    scene();
    const glwindow::Image apart = glwindow::read(0, 0, 128, 128);
    glwindow::startFrame();
    ofBeginTextureBatch();
    scene();
    ofEndTextureBatch();
    EXPECT_EQ(glwindow::read(0, 0, 128, 128).rgb, apart.rgb);

    ofBeginTextureBatch();
    // This first draw binds the texture before counting starts, so the run that follows should
    // need no switch at all. Its ten draws still make ten draw calls: a batch saves state changes
    // and doesn't merge quads.
    texture.draw(10, 10);
    glcalls::Scope run;
    for (int i = 0; i < 10; ++i) texture.draw(10.0f + i, 10);
    EXPECT_EQ(run.made().queries, 0);
    EXPECT_EQ(run.made().textureSwitches, 0);
    EXPECT_EQ(run.made().drawArrays, 10);
    alpha.draw(10, 10);
    ofRect(0, 0, 4, 4);
    texture.draw(10, 10);
    // The scope has been counting since before the run, so these four are all the switches so far.
    // The rectangle only turns texturing off, which is why going back to the first texture takes
    // both an enable and a bind.
    EXPECT_EQ(run.made().textureSwitches, 4) << "bind alpha, texturing off, on, bind back";
    EXPECT_EQ(run.made().queries, 0);
    ofEndTextureBatch();

    glcalls::Scope apartCalls;
    texture.draw(10, 10);
    EXPECT_EQ(apartCalls.made().queries, 2) << "outside a batch a draw asks what to put back";
}

// Misuse: a second begin, an end without a begin, a texture deleted while bound in a batch.
TEST_F(TextureTest, ABatchRefusesNestingAndAnEndWithoutABegin) {
    ofTexture texture = quadrantTexture();
    const TextureState found = textureState();
    ::testing::internal::CaptureStdout();
    // The three warnings come from this end without a begin, the second begin, and the last end.
    // Begins aren't counted: the refused one leaves the open batch as it is, and the first end
    // after it closes that batch.
    ofEndTextureBatch();
    ofBeginTextureBatch();
    texture.draw(10, 10);
    ofBeginTextureBatch();
    EXPECT_TRUE(ofInTextureBatch());
    // Deleting a bound texture makes GL fall back to binding 0, so the batch's last binding is
    // gone by the time it ends. The end must still bring back the state found before the batch.
    texture.clear();  // GL binds 0 in its place
    ofEndTextureBatch();
    ofEndTextureBatch();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(countWarnings(log), 3) << log;
    EXPECT_FALSE(ofInTextureBatch());
    EXPECT_EQ(textureState(), found);
}

}  // namespace
