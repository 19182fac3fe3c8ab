// Images on the real window: files saved and loaded back, pixels drawn, stretched, rotated,
// tinted and blended as Mesa draws them under Xvfb (read back with glReadPixels), the texture
// uploaded only when the pixels changed (GL_CALLS counts the uploads), the screen grabbed and
// the pixels scaled. Bad files and bad arguments are rows of tests/hostile_test.cpp.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "GlCalls.h"
#include "GlWindow.h"
#include "TempFolder.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofShapes.h"

namespace {

// Colours are compared as one number, 0xRRGGBB, the form in which glwindow's images return a
// pixel.
constexpr uint32_t kWhite = 0xFFFFFF;

// ---- Fixtures -------------------------------------------------------------------------------

// A picture with smooth gradients (JPEG keeps them well) and a transparency ramp.
std::vector<unsigned char> picture(int width, int height, int channels) {
    // Width and height have to be at least 2, because the ramps below divide by the size less one.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
            // Red grows from left to right, green from top to bottom and blue along the diagonal,
            // each reaching 255 at the far edge, so only the bottom right pixel is pure white.
            // Alpha falls from 255 but not to zero: at a width of 37 the last column has 255 - 194
            // = 61.
            const int values[4] = {x * 255 / (width - 1), y * 255 / (height - 1),
                                   (x + y) * 255 / (width + height - 2), 255 - x * 200 / width};
            // With one channel only the horizontal ramp is used, and with three the alpha ramp is
            // left out.
            for (int c = 0; c < channels; ++c) p[c] = static_cast<unsigned char>(values[c]);
        }
    return pixels;
}

// Four 8x8 blocks: red top left, green top right, blue bottom left, white bottom right.
ofImage quadrants() {
    std::vector<unsigned char> pixels(16 * 16 * 3);
    // Indexed by (y / 8) * 2 + x / 8: the point 12, 3 gives 0 * 2 + 1, which is green.
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            std::copy(colours[(y / 8) * 2 + x / 8], colours[(y / 8) * 2 + x / 8] + 3,
                      &pixels[(y * 16 + x) * 3]);
    ofImage image;
    image.setFromPixels(pixels.data(), 16, 16, OF_IMAGE_COLOR);
    return image;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Left, top, right and bottom (exclusive) of everything not white; the background is white.
std::vector<int> inkBoxOf(const glwindow::Image& image) {
    // White parts of a drawing do not count as ink, so the white quarter of quadrants() widens the
    // box only through its coloured neighbours.
    const glwindow::Ink ink = glwindow::inkExcept(image, kWhite);
    return {ink.left, ink.top, ink.right, ink.bottom};
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        glwindow::open();
        startFrame();
    }
    void TearDown() override {
        // Blending and the tint are put back here because some tests leave them changed.
        glDisable(GL_BLEND);
        ofSetColor(255, 255, 255);
        // GL keeps an error until it is asked for, so this one check covers the calls of the whole
        // test.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Pixel projection, white background, white colour (so images show as they are).
    static void startFrame() {
        // The current colour multiplies an image's pixels, so anything but white would change the
        // colours the tests read back.
        glwindow::startFrame();
        ofSetColor(255, 255, 255);
    }
    // The window rectangle as RGB bytes, rows top first, like an image's pixels.
    static std::vector<unsigned char> windowPixels(int x, int y, int w, int h) {
        return glwindow::read(x, y, w, h).rgb;
    }
    // A folder of its own for each test's files, removed afterwards.
    TempFolder dir{"ofImage_test"};
};

// ---- Round trips ----------------------------------------------------------------------------

struct RoundTrip {
    // Also becomes part of the test's name, so it has to be unique in the table and made of
    // letters and digits only.
    const char* name;
    // The type's value is also its number of channels, and the test uses it as such for sizes and
    // strides.
    ofImageType saved;
    const char* file;
    int quality;
    ofImageType loaded;
    int maxError;  // largest difference of any channel byte; 0: identical
};

// GoogleTest finds this overload because it is in the same namespace as RoundTrip. Without it a
// failing row would be printed as raw bytes.
void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

class ImageRoundTrip : public ImageTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ImageRoundTrip, LoadsBackWhatWasSaved) {
    const RoundTrip& r = GetParam();
    constexpr int kW = 37, kH = 23;  // odd sizes: no row padding, no power of two
    const std::vector<unsigned char> pixels = picture(kW, kH, r.saved);
    ofImage image;
    ASSERT_TRUE(image.setFromPixels(pixels.data(), kW, kH, r.saved));
    const std::string path = dir.file(r.file);
    ASSERT_TRUE(image.saveImage(path, r.quality));

    ofImage back;
    ASSERT_TRUE(back.loadImage(path));
    // Size and type are asserted before the loop, since it uses the expected values to index the
    // loaded pixels.
    ASSERT_EQ(back.getWidth(), kW);
    ASSERT_EQ(back.getHeight(), kH);
    ASSERT_EQ(back.getType(), r.loaded);
    const unsigned char* got = back.getPixels();
    // Only the channels that the loaded image has are compared, and each side steps by its own
    // pixel size. For RGBA saved as JPEG that means steps of 3 against 4, with the source's alpha
    // skipped.
    int worst = 0;
    for (int i = 0; i < kW * kH; ++i)
        for (int c = 0; c < r.loaded; ++c)
            worst = std::max(worst, std::abs(got[i * r.loaded + c] - pixels[i * r.saved + c]));
    EXPECT_LE(worst, r.maxError);
}

// PNG is lossless, so its rows allow no error at all, while JPEG rows allow a few steps even at
// quality 95. JPEG has no alpha, so RGBA comes back as RGB. The upper-case endings check that the
// extension is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageRoundTrip,
    ::testing::Values(
        RoundTrip{"RgbaPng", OF_IMAGE_COLOR_ALPHA, "rgba.png", 90, OF_IMAGE_COLOR_ALPHA, 0},
        RoundTrip{"RgbPng", OF_IMAGE_COLOR, "rgb.png", 90, OF_IMAGE_COLOR, 0},
        RoundTrip{"GreyPng", OF_IMAGE_GRAYSCALE, "grey.PNG", 90, OF_IMAGE_GRAYSCALE, 0},
        RoundTrip{"RgbJpegQuality95", OF_IMAGE_COLOR, "rgb.jpg", 95, OF_IMAGE_COLOR, 6},
        RoundTrip{"GreyJpegQuality95", OF_IMAGE_GRAYSCALE, "grey.jpeg", 95, OF_IMAGE_GRAYSCALE, 4},
        RoundTrip{"RgbaJpegKeepsTheColour", OF_IMAGE_COLOR_ALPHA, "rgba.JPG", 95, OF_IMAGE_COLOR,
                  6}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST_F(ImageTest, TellsTheFormatByContentNotByName) {
    const std::vector<unsigned char> pixels = picture(8, 8, 3);
    ofImage image;
    image.setFromPixels(pixels.data(), 8, 8, OF_IMAGE_COLOR);
    ASSERT_TRUE(image.saveImage(dir.file("a.png")));
    ASSERT_TRUE(image.saveImage(dir.file("b.jpg"), 100));
    // After these two renames a.jpg holds PNG data and b.png holds JPEG data, so a loader that
    // believed the extension would use the wrong decoder for both.
    ASSERT_EQ(std::rename(dir.file("a.png").c_str(), dir.file("a.jpg").c_str()), 0);
    ASSERT_EQ(std::rename(dir.file("b.jpg").c_str(), dir.file("b.png").c_str()), 0);
    ofImage png, jpeg;
    EXPECT_TRUE(png.loadImage(dir.file("a.jpg")));
    // The PNG has to come back exactly. For the lossy JPEG only the type is checked.
    EXPECT_EQ(std::vector<unsigned char>(png.getPixels(), png.getPixels() + 8 * 8 * 3), pixels);
    EXPECT_TRUE(jpeg.loadImage(dir.file("b.png")));
    EXPECT_EQ(jpeg.getType(), OF_IMAGE_COLOR);
}

TEST_F(ImageTest, LowerJpegQualityMakesASmallerFile) {
    const std::vector<unsigned char> pixels = picture(64, 64, 3);
    ofImage image;
    image.setFromPixels(pixels.data(), 64, 64, OF_IMAGE_COLOR);
    ASSERT_TRUE(image.saveImage(dir.file("q10.jpg"), 10));
    ASSERT_TRUE(image.saveImage(dir.file("q100.jpg"), 100));
    const auto size = [](const std::string& path) {
        // The size is the file position after seeking to the end. Both files were just saved under
        // an ASSERT, so they are there to open.
        FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long n = std::ftell(f);
        std::fclose(f);
        return n;
    };
    // Asks for less than half the size, not merely less, so a quality value that hardly has an
    // effect would fail.
    EXPECT_LT(size(dir.file("q10.jpg")) * 2, size(dir.file("q100.jpg")));
}

// ---- Drawing --------------------------------------------------------------------------------

TEST_F(ImageTest, DrawsItsPixelsOneToOneAtANonPowerOfTwoSize) {
    constexpr int kW = 37, kH = 23;
    // The window is read back as RGB, so a three-channel picture can be compared with it byte for
    // byte. Rows of 37 x 3 = 111 bytes are not a multiple of 4, which would skew the picture if
    // the upload assumed padded rows.
    const std::vector<unsigned char> pixels = picture(kW, kH, 3);
    ofImage image;
    image.setFromPixels(pixels.data(), kW, kH, OF_IMAGE_COLOR);
    image.draw(100, 50);
    EXPECT_EQ(windowPixels(100, 50, kW, kH), pixels);
    // Nothing outside the image's rectangle (the picture's one white pixel is inside it).
    const glwindow::Image around = glwindow::read(90, 40, kW + 20, kH + 20);
    // The area read is 57 x 43 = 2451 pixels, 10 wider than the image on each side. Less the
    // image's 851, plus its own white pixel, 1601 have to be white.
    EXPECT_EQ(around.count(kWhite), (kW + 20) * (kH + 20) - kW * kH + 1);
}

TEST_F(ImageTest, GreyDrawsGreyNotRed) {
    // 85 and 170 are 0x55 and 0xAA, so the expected colours repeat that byte in all three
    // channels. A texture that filled only the red channel would read back as 0x550000.
    const unsigned char grey[4] = {0, 85, 170, 255};
    ofImage image;
    image.setFromPixels(grey, 4, 1, OF_IMAGE_GRAYSCALE);
    image.draw(10, 10);
    const glwindow::Image drawn = glwindow::read(10, 10, 4, 1);
    EXPECT_EQ(drawn.at(1, 0), 0x555555u);
    EXPECT_EQ(drawn.at(2, 0), 0xAAAAAAu);
}

TEST_F(ImageTest, StretchedTwiceEachBlockCoversTwiceItsSize) {
    // Each 8 x 8 block becomes 16 x 16, so the borders lie at 16. The samples at 13 and 18 are far
    // enough from them to be free of mixed colours.
    const ofImage image = quadrants();
    image.draw(200, 100, 32, 32);
    const glwindow::Image drawn = glwindow::read(200, 100, 32, 32);
    // Away from the blocks' borders, where linear filtering mixes neighbours.
    for (const auto& [x, y, colour] : {std::tuple{2, 2, kRed},
                                       {13, 13, kRed},
                                       {18, 2, kGreen},
                                       {29, 13, kGreen},
                                       {2, 18, kBlue},
                                       {13, 29, kBlue},
                                       {18, 18, kWhite},
                                       {29, 29, kWhite}})
        EXPECT_EQ(drawn.at(x, y), colour) << x << ", " << y;
    // The quad covers x 200 to 231 and y 100 to 131, so the column at 232 and the row at 132 are
    // the first outside and must still be background.
    EXPECT_EQ(glwindow::read(232, 100, 1, 32).count(kWhite), 32) << "right of the quad";
    EXPECT_EQ(glwindow::read(200, 132, 32, 1).count(kWhite), 32) << "below the quad";
}

TEST_F(ImageTest, RotatedItLandsWhereTheMatrixPutsIt) {
    const ofImage image = quadrants();
    // The matrix is saved and restored so that the turn does not carry over into later drawing.
    glPushMatrix();
    glTranslatef(300.0f, 200.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);  // with y down: a quarter turn clockwise
    image.draw(0, 0);
    glPopMatrix();
    // (u, v) in the image lands at (300 - v, 200 + u): the top-left block right of x 292.
    const glwindow::Image drawn = glwindow::read(284, 200, 16, 16);
    // Here (u, v) is at (16 - v, u).
    EXPECT_EQ(drawn.at(12, 3), kRed);     // u 3, v 4
    // The blocks meet at 8 in both directions, and these samples keep 4 pixels or more away from
    // that line. The four colours together also rule out a turn the other way or a mirrored
    // picture.
    EXPECT_EQ(drawn.at(12, 12), kGreen);  // u 12, v 4
    EXPECT_EQ(drawn.at(3, 3), kBlue);     // u 3, v 13
    EXPECT_EQ(drawn.at(3, 12), kWhite);   // u 12, v 13
    // An image drawn without the rotation would start at x 300 and fill this area.
    EXPECT_EQ(glwindow::read(300, 200, 8, 16).count(kWhite), 8 * 16) << "nothing right of x 300";
}

TEST_F(ImageTest, InCentreRectModeItIsCentredOnThePoint) {
    const ofImage image = quadrants();
    // The mode is global and lasts beyond this test, so it is set back to corner mode right after
    // the two draws.
    ofSetRectMode(OF_RECTMODE_CENTER);
    image.draw(100, 100);
    image.draw(200, 100, 32, 32);
    ofSetRectMode(OF_RECTMODE_CORNER);
    // The 16 x 16 image around 100, 100 covers 92 to 108, and the 32 x 32 one around 200, 100
    // covers 184 to 216 across and 84 to 116 down. The box around both is 92, 84, 216, 116.
    EXPECT_EQ(inkBoxOf(glwindow::read(0, 0, 300, 200)), (std::vector<int>{92, 84, 216, 116}));
    EXPECT_EQ(glwindow::read(92, 92, 1, 1).at(0, 0), kRed);
    EXPECT_EQ(glwindow::read(107, 107, 1, 1).at(0, 0), kWhite);
    EXPECT_EQ(glwindow::read(184, 84, 1, 1).at(0, 0), kRed);
}

TEST_F(ImageTest, TheCurrentColourTintsIt) {
    const ofImage image = quadrants();
    // Texture and current colour are multiplied channel by channel: white times red is red, while
    // green times red leaves nothing in any channel and gives black.
    ofSetColor(255, 0, 0);
    image.draw(10, 10);
    const glwindow::Image drawn = glwindow::read(10, 10, 16, 16);
    EXPECT_EQ(drawn.at(12, 12), kRed) << "white tinted red";
    EXPECT_EQ(drawn.at(3, 3), kRed) << "red stays red";
    EXPECT_EQ(drawn.at(12, 3), 0x000000u) << "green has no red in it";
}

TEST_F(ImageTest, AlphaShowsOnlyWithBlendingOn) {
    // Black at about half alpha: drawn without blending it is plain black, and blended over white
    // it becomes a mid grey.
    const unsigned char half[4] = {0, 0, 0, 128};
    ofImage image;
    image.setFromPixels(half, 1, 1, OF_IMAGE_COLOR_ALPHA);
    image.draw(10, 10, 4, 4);
    EXPECT_EQ(glwindow::read(11, 11, 1, 1).at(0, 0), 0x000000u) << "blending off: opaque";
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    image.draw(20, 10, 4, 4);
    const uint32_t mixed = glwindow::read(21, 11, 1, 1).at(0, 0);
    // The white behind keeps 255 * (1 - 128 / 255) = 127. The margin of 2 leaves room for the
    // renderer's rounding.
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2) << "half of the white behind";
}

TEST_F(ImageTest, LeavesTheGlStateAsItFoundIt) {
    // A texture other than 0 is bound first, so that draw() has to restore the earlier binding;
    // merely unbinding its own texture would be noticed.
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    quadrants().draw(10, 10);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // Drawing expects the vertex array to stay enabled, while the texture coordinate array belongs
    // to image drawing alone and has to be off again.
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint alignment = 0;
    // 4 is GL's default. Uploading tightly packed RGB rows needs a smaller value, which must not
    // stay behind for other uploads.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);
}

// ---- The texture ----------------------------------------------------------------------------

TEST_F(ImageTest, UploadsOnceAndAgainOnlyAfterUpdate) {
    ofImage image = quadrants();
    // A scope counts the calls made since it was created, so each step below opens a new one right
    // before the draws it measures.
    glcalls::Scope first;
    for (int i = 0; i < 5; ++i) image.draw(10, 10);
    EXPECT_EQ(first.made().texImage, 1);
    EXPECT_EQ(first.made().texSubImage, 0);
    EXPECT_EQ(first.made().drawArrays, 5) << "one quad a draw";

    // Changed but not updated: the texture still shows the old pixels.
    unsigned char* p = image.getPixels();
    // Writing through the pointer gives the image no sign that its pixels changed, so the upload
    // has to wait for update().
    for (int i = 0; i < 16 * 16 * 3; i += 3) p[i] = p[i + 1] = p[i + 2] = 0;
    glcalls::Scope stale;
    image.draw(10, 10);
    EXPECT_EQ(stale.made().texImage + stale.made().texSubImage, 0);
    EXPECT_EQ(glwindow::read(10, 10, 1, 1).at(0, 0), kRed);

    image.update();
    glcalls::Scope updated;
    image.draw(10, 10);
    image.draw(10, 10);
    EXPECT_EQ(updated.made().texImage, 0) << "same size and type: the storage is reused";
    // Two draws follow one update, yet there is only one upload: the first draw does it and the
    // second finds the texture up to date.
    EXPECT_EQ(updated.made().texSubImage, 1);
    EXPECT_EQ(glwindow::read(10, 10, 1, 1).at(0, 0), 0x000000u);
}

TEST_F(ImageTest, ANewSizeGetsNewStorage) {
    ofImage image = quadrants();
    image.draw(10, 10);
    // The old 16 x 16 storage does not fit an 8 x 8 picture, so the next draw has to allocate
    // again. It does so without a call to update(), since resize itself changed the pixels.
    ASSERT_TRUE(image.resize(8, 8));
    glcalls::Scope scope;
    image.draw(10, 10);
    EXPECT_EQ(scope.made().texImage, 1);
}

TEST_F(ImageTest, AnEmptyImageDrawsNothingAndMakesNoCall) {
    // Both forms of draw are tried, because the one with an explicit size could otherwise stretch
    // a picture that is not there.
    ofImage image;
    glcalls::Scope scope;
    image.draw(10, 10);
    image.draw(10, 10, 100, 100);
    EXPECT_EQ(scope.made().drawArrays, 0);
    EXPECT_EQ(scope.made().texImage, 0);
    EXPECT_EQ(glwindow::read(0, 0, 200, 200).count(kWhite), 200 * 200);
    EXPECT_EQ(image.getPixels(), nullptr);
}

TEST_F(ImageTest, ACopyDrawsWithATextureOfItsOwn) {
    ofImage original = quadrants();
    // Drawn before it is copied, so the original already has a texture whose id a careless copy
    // would share.
    original.draw(10, 10);
    ofImage copy = original;
    // Clears the red byte of the first pixel, turning it from red to black in the copy only.
    copy.getPixels()[0] = 0;
    copy.update();
    copy.draw(40, 10);
    EXPECT_NE(copy.getTextureId(), original.getTextureId());
    // Drawn after the copy has uploaded its changed pixels: if the two shared a texture or pixel
    // memory, the original would now show black here.
    original.draw(70, 10);
    EXPECT_EQ(glwindow::read(70, 10, 1, 1).at(0, 0), kRed) << "the original is unchanged";
    // The pixels go to the new image, change included, and the source is left empty.
    ofImage moved = std::move(copy);
    EXPECT_FALSE(copy.isAllocated());  // NOLINT(bugprone-use-after-move): documented empty
    moved.draw(100, 10);
    EXPECT_EQ(glwindow::read(100, 10, 1, 1).at(0, 0), 0x000000u) << "red without its red";
}

// ---- Screen and scaling ---------------------------------------------------------------------

TEST_F(ImageTest, GrabScreenReturnsWhatWasDrawn) {
    constexpr int kW = 37, kH = 23;
    const std::vector<unsigned char> pixels = picture(kW, kH, 3);
    ofImage image;
    image.setFromPixels(pixels.data(), kW, kH, OF_IMAGE_COLOR);
    image.draw(100, 50);
    ofImage grabbed;
    ASSERT_TRUE(grabbed.grabScreen(100, 50, kW, kH));
    EXPECT_EQ(grabbed.getType(), OF_IMAGE_COLOR);
    // The grab has to return the rows top first, although GL reads them from the bottom up. With
    // the vertical gradient a flipped result would not match.
    EXPECT_EQ(std::vector<unsigned char>(grabbed.getPixels(), grabbed.getPixels() + kW * kH * 3),
              pixels);
}

TEST_F(ImageTest, GrabScreenClipsToTheWindow) {
    quadrants().draw(0, 0);
    ofImage grabbed;
    // Half of the square lies left of the window and half above it, which leaves the 8 x 8 pixels
    // from 0, 0: exactly the red block.
    ASSERT_TRUE(grabbed.grabScreen(-8, -8, 16, 16));
    ASSERT_EQ(grabbed.getWidth(), 8);
    ASSERT_EQ(grabbed.getHeight(), 8);
    EXPECT_EQ(grabbed.getPixels()[0], 255);
    EXPECT_EQ(grabbed.getPixels()[1], 0);
    // Clipped at the far corner this leaves 4 x 8 pixels, because the window is 1024 x 768. The
    // same image object is used again, so its size has to follow the new grab.
    ASSERT_TRUE(grabbed.grabScreen(1020, 760, 100, 100));
    EXPECT_EQ(grabbed.getWidth(), 4);
    EXPECT_EQ(grabbed.getHeight(), 8);
}

TEST_F(ImageTest, ResizeScalesThePixels) {
    ofImage image = quadrants();
    // Width and height shrink by different factors, so mixing up the two would show in the size or
    // the corner colours.
    ASSERT_TRUE(image.resize(4, 6));
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 6);
    EXPECT_EQ(image.getType(), OF_IMAGE_COLOR);
    const unsigned char* p = image.getPixels();
    EXPECT_EQ(std::vector<unsigned char>(p, p + 3), (std::vector<unsigned char>{255, 0, 0}));
    // The last of 24 pixels starts at byte 23 * 3 = 69. The first and last pixels lie well inside
    // the red and white blocks, so they stay pure after scaling.
    const unsigned char* last = p + (6 * 4 - 1) * 3;
    EXPECT_EQ(std::vector<unsigned char>(last, last + 3),
              (std::vector<unsigned char>{255, 255, 255}));
    ASSERT_TRUE(image.resize(64, 64));
    image.draw(10, 10);
    // Enlarged from the 4 x 6 version, the point 60, 3 lies close to the top right corner, far
    // from the mixed colours along the middle.
    EXPECT_EQ(glwindow::read(10, 10, 64, 64).at(60, 3), kGreen);
}

}  // namespace
