// ofImage's pixels by colour and by place, on small images made in memory: each call as a table
// of cases, the edges (out of range, empty, hostile numbers) among them. No GL is needed.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ofImage.h"

namespace {

// The bytes have to number width x height x channels, since only a pointer is passed on. The check
// is an EXPECT because an ASSERT cannot be used in a function that returns a value.
ofImage make(int width, int height, ofImageType type, const std::vector<unsigned char>& bytes) {
    ofImage image;
    EXPECT_TRUE(image.setFromPixels(bytes.data(), width, height, type));
    return image;
}

// The type's numeric value doubles as the number of bytes per pixel: 1 for grey, 3 for RGB, 4 for
// RGBA. An empty image has a null pointer and gives an empty vector.
std::vector<unsigned char> bytesOf(const ofImage& image) {
    const unsigned char* p = image.getPixels();
    return p ? std::vector<unsigned char>(p, p + static_cast<size_t>(image.getWidth()) *
                                                     image.getHeight() * image.getType())
             : std::vector<unsigned char>();
}

// Takes a plain function pointer, so the lambda passed in cannot capture anything and has to make
// its own images.
std::string logOf(void (*call)()) {
    ::testing::internal::CaptureStdout();
    call();
    // The log text may still sit in the stdio buffer; without the flush it could miss the capture
    // and turn up later in the test's own output.
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// Exact comparison of floats works here because the expected channels are whole numbers from 0 to
// 255, which a float holds exactly.
void expectColour(const ofColor& c, float r, float g, float b, float a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// ---- One pixel ------------------------------------------------------------------------------

TEST(ImagePixels, GetColorReadsEachTypeAndGivesTransparentBlackOutside) {
    // Grey repeats its value in red, green and blue, and types without alpha read as opaque 255.
    // Outside the image alpha is 0 as well, which tells "no pixel here" from a black pixel.
    const ofImage grey = make(2, 1, OF_IMAGE_GRAYSCALE, {10, 200});
    const ofImage rgb = make(2, 1, OF_IMAGE_COLOR, {1, 2, 3, 4, 5, 6});
    const ofImage rgba = make(1, 2, OF_IMAGE_COLOR_ALPHA, {1, 2, 3, 4, 5, 6, 7, 8});
    const ofImage empty;
    const struct {
        const ofImage* image;
        int x, y;
        float r, g, b, a;
    } cases[] = {
        {&grey, 1, 0, 200, 200, 200, 255},
        {&rgb, 1, 0, 4, 5, 6, 255},
        {&rgba, 0, 1, 5, 6, 7, 8},
        {&rgb, 2, 0, 0, 0, 0, 0},
        {&rgb, -1, 0, 0, 0, 0, 0},
        {&rgb, 0, 1, 0, 0, 0, 0},
        {&rgb, INT_MIN, INT_MAX, 0, 0, 0, 0},
        {&empty, 0, 0, 0, 0, 0, 0},
    };
    // The rows step just past each kind of edge: x 2 of a width of 2, x -1, y 1 of a height of 1.
    // The pair INT_MIN and INT_MAX would overflow an index computed before the range check.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        expectColour(c.image->getColor(c.x, c.y), c.r, c.g, c.b, c.a);
    }
}

TEST(ImagePixels, SetColorClampsRoundsAndIgnoresWhatLiesOutside) {
    // Fractions are rounded to the nearest byte, 1.4 to 1 and 1.5 to 2, and values outside 0 to
    // 255 stop at the nearer end, infinities included. NaN compares false with everything and has
    // no defined conversion to a byte, so it needs a rule of its own: 0. For grey, pure red gives
    // 0.299 * 255 = 76.2, stored as 76.
    const struct {
        const char* name;
        ofImageType type;
        int x, y;
        ofColor colour;
        std::vector<unsigned char> expected;  // the 2 x 1 image after, from all zeros
    } cases[] = {
        {"rgb", OF_IMAGE_COLOR, 1, 0, ofColor(10, 20, 30, 40), {0, 0, 0, 10, 20, 30}},
        {"rgba", OF_IMAGE_COLOR_ALPHA, 0, 0, ofColor(10, 20, 30, 40), {10, 20, 30, 40, 0, 0, 0, 0}},
        {"grey takes the luminance", OF_IMAGE_GRAYSCALE, 0, 0, ofColor(255, 0, 0), {76, 0}},
        {"rounded", OF_IMAGE_COLOR, 0, 0, ofColor(1.4f, 1.5f, 254.6f), {1, 2, 255, 0, 0, 0}},
        {"clamped",
         OF_IMAGE_COLOR_ALPHA,
         1,
         0,
         ofColor(-5, 300, kInf, -kInf),
         {0, 0, 0, 0, 0, 255, 255, 0}},
        {"NaN is 0",
         OF_IMAGE_COLOR_ALPHA,
         0,
         0,
         ofColor(kNaN, 7, kNaN, kNaN),
         {0, 7, 0, 0, 0, 0, 0, 0}},
        {"right of it", OF_IMAGE_COLOR, 2, 0, ofColor(9, 9, 9), {0, 0, 0, 0, 0, 0}},
        {"far outside", OF_IMAGE_COLOR, INT_MAX, INT_MIN, ofColor(9, 9, 9), {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofImage image;
        // A newly allocated image is all zeros; the expected bytes rely on that for the pixel that
        // is not set.
        ASSERT_TRUE(image.allocate(2, 1, c.type));
        image.setColor(c.x, c.y, c.colour);
        EXPECT_EQ(bytesOf(image), c.expected);
    }
    ofImage empty;
    // Setting a pixel of an empty image must not allocate one as a side effect.
    empty.setColor(0, 0, ofColor(1, 2, 3));
    EXPECT_FALSE(empty.isAllocated());
}

// ---- Type -----------------------------------------------------------------------------------

TEST(ImagePixels, SetImageTypeConvertsBetweenEveryPairOfTypes) {
    // Red, green, blue, a mid colour; alpha 10, 20, 30, 40 where there is one.
    const std::vector<unsigned char> rgba = {255, 0, 0,   10, 0,   255, 0,   20,
                                             0,   0, 255, 30, 100, 150, 200, 40};
    // The RGBA bytes with every fourth one dropped. Alpha does not scale the colours: the last
    // pixel has alpha 40 and still converts to 100, 150, 200.
    const std::vector<unsigned char> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 100, 150, 200};
    // 0.299 * 255, 0.587 * 255, 0.114 * 255, 0.299 * 100 + 0.587 * 150 + 0.114 * 200, rounded.
    const std::vector<unsigned char> grey = {76, 150, 29, 141};
    // Alpha plays no part in the grey value either, so RGB and RGBA lead to the same grey bytes.
    // The last pixel is 29.9 + 88.05 + 22.8 = 140.75, rounded to 141. Going up from grey repeats
    // the value, and alpha is filled in with 255.
    const struct {
        ofImageType from;
        const std::vector<unsigned char>* pixels;
        ofImageType to;
        std::vector<unsigned char> expected;
    } cases[] = {
        {OF_IMAGE_COLOR, &rgb, OF_IMAGE_GRAYSCALE, grey},
        {OF_IMAGE_COLOR_ALPHA, &rgba, OF_IMAGE_GRAYSCALE, grey},
        {OF_IMAGE_COLOR_ALPHA, &rgba, OF_IMAGE_COLOR, rgb},
        {OF_IMAGE_COLOR,
         &rgb,
         OF_IMAGE_COLOR_ALPHA,
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 100, 150, 200, 255}},
        {OF_IMAGE_GRAYSCALE,
         &grey,
         OF_IMAGE_COLOR,
         {76, 76, 76, 150, 150, 150, 29, 29, 29, 141, 141, 141}},
        {OF_IMAGE_GRAYSCALE,
         &grey,
         OF_IMAGE_COLOR_ALPHA,
         {76, 76, 76, 255, 150, 150, 150, 255, 29, 29, 29, 255, 141, 141, 141, 255}},
        {OF_IMAGE_COLOR_ALPHA, &rgba, OF_IMAGE_COLOR_ALPHA, rgba},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        ofImage image = make(2, 2, c.from, *c.pixels);
        // Changing to the type the image already has also counts as success, as the last row
        // shows.
        EXPECT_TRUE(image.setImageType(c.to));
        EXPECT_EQ(image.getType(), c.to);
        EXPECT_EQ(image.getWidth(), 2);
        EXPECT_EQ(image.getHeight(), 2);
        EXPECT_EQ(bytesOf(image), c.expected);
    }
}

TEST(ImagePixels, SetImageTypeFailsOnAnEmptyImageOrAnUndefinedTypeAndChangesNothing) {
    // The whole output is compared, so the failing call has to log exactly this one line and
    // nothing more.
    EXPECT_EQ(logOf([] {
                  ofImage empty;
                  EXPECT_FALSE(empty.setImageType(OF_IMAGE_COLOR));
                  EXPECT_FALSE(empty.isAllocated());
              }),
              "OF_ERROR: ofImage: cannot change the type: the image is empty\n");
    EXPECT_EQ(logOf([] {
                  ofImage image = make(1, 1, OF_IMAGE_COLOR, {1, 2, 3});
                  EXPECT_FALSE(image.setImageType(OF_IMAGE_UNDEFINED));
                  // 2 lies between the values for grey and RGB, so a check by range alone would
                  // let it through. Two refused calls give the same line twice.
                  EXPECT_FALSE(image.setImageType(static_cast<ofImageType>(2)));
                  EXPECT_EQ(image.getType(), OF_IMAGE_COLOR);
                  EXPECT_EQ(bytesOf(image), (std::vector<unsigned char>{1, 2, 3}));
              }),
              "OF_ERROR: ofImage: cannot change the type: the type is not grey, RGB or RGBA\n"
              "OF_ERROR: ofImage: cannot change the type: the type is not grey, RGB or RGBA\n");
}

// ---- Place ----------------------------------------------------------------------------------

// A 3 x 2 grey picture, each pixel its own value:  1 2 3
//                                                  4 5 6
const std::vector<unsigned char> kSix = {1, 2, 3, 4, 5, 6};

TEST(ImagePixels, MirrorFlipsRowsColumnsOrBoth) {
    // The first flag turns the rows upside down, the second reverses each row. Both together give
    // the picture turned by half.
    const struct {
        bool vertical, horizontal;
        std::vector<unsigned char> expected;
    } cases[] = {
        {false, false, {1, 2, 3, 4, 5, 6}},
        {true, false, {4, 5, 6, 1, 2, 3}},
        {false, true, {3, 2, 1, 6, 5, 4}},
        {true, true, {6, 5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vertical << c.horizontal);
        ofImage image = make(3, 2, OF_IMAGE_GRAYSCALE, kSix);
        image.mirror(c.vertical, c.horizontal);
        EXPECT_EQ(bytesOf(image), c.expected);
    }
    // Whole pixels move, not bytes: an RGB pixel keeps its channel order.
    ofImage rgb = make(2, 1, OF_IMAGE_COLOR, {1, 2, 3, 4, 5, 6});
    // Reversing the row byte by byte would give 6 5 4 3 2 1, with red and blue swapped in each
    // pixel. A grey picture cannot show that mistake.
    rgb.mirror(false, true);
    EXPECT_EQ(bytesOf(rgb), (std::vector<unsigned char>{4, 5, 6, 1, 2, 3}));
    ofImage empty;
    empty.mirror(true, true);
    EXPECT_FALSE(empty.isAllocated());
}

TEST(ImagePixels, CropKeepsTheRectangleClippedToTheImage) {
    // The rectangle is cut to the part inside the image. At -5, -5 with size 7 x 6 its right edge
    // is 2 and its bottom edge is 1, so 2 x 1 pixels remain: 1 and 2. At x 1 with width INT_MAX
    // the right edge no longer fits in an int, so it has to be computed in a wider type or by
    // subtraction.
    const struct {
        const char* name;
        int x, y, w, h;
        int width, height;
        std::vector<unsigned char> expected;
    } cases[] = {
        {"inside", 1, 0, 2, 2, 2, 2, {2, 3, 5, 6}},
        {"one pixel", 2, 1, 1, 1, 1, 1, {6}},
        {"the whole", 0, 0, 3, 2, 3, 2, kSix},
        {"over the top left", -5, -5, 7, 6, 2, 1, {1, 2}},
        {"over the bottom right", 1, 1, 100, 100, 2, 1, {5, 6}},
        {"huge", -1000000000, -1000000000, INT_MAX, INT_MAX, 3, 2, kSix},
        {"from the middle to beyond int", 1, 1, INT_MAX, INT_MAX, 2, 1, {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofImage image = make(3, 2, OF_IMAGE_GRAYSCALE, kSix);
        EXPECT_TRUE(image.crop(c.x, c.y, c.w, c.h));
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
        EXPECT_EQ(bytesOf(image), c.expected);
    }
    ofImage rgba = make(2, 1, OF_IMAGE_COLOR_ALPHA, {1, 2, 3, 4, 5, 6, 7, 8});
    // The second RGBA pixel starts at byte 4, so an offset counted in pixels instead of bytes
    // would show.
    EXPECT_TRUE(rgba.crop(1, 0, 1, 1));
    EXPECT_EQ(bytesOf(rgba), (std::vector<unsigned char>{5, 6, 7, 8}));
}

TEST(ImagePixels, CropToNothingFailsWithOneLineAndKeepsThePicture) {
    // Edges that only touch leave nothing: x -4 with width 4 ends at column 0, and x 3 is the
    // first column past the image. In the last row the sums of position and size overflow an int.
    const struct {
        const char* name;
        int x, y, w, h;
    } cases[] = {
        {"zero wide", 0, 0, 0, 2},   {"negative", 2, 2, -1, -1},
        {"right of it", 3, 0, 5, 5}, {"below it", 0, 2, 5, 5},
        {"left of it", -4, 0, 4, 2}, {"far away", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofImage image = make(3, 2, OF_IMAGE_GRAYSCALE, kSix);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(image.crop(c.x, c.y, c.w, c.h));
        fflush(stdout);
        const std::string log = ::testing::internal::GetCapturedStdout();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The rest of the line is left open.
        EXPECT_EQ(log.rfind("OF_ERROR: ofImage: cannot crop to ", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(image.getWidth(), 3);
        EXPECT_EQ(bytesOf(image), kSix);
    }
    ofImage empty;
    ::testing::internal::CaptureStdout();
    // An empty image has nothing to crop and fails too. The log is captured only to keep its error
    // line out of the test output.
    EXPECT_FALSE(empty.crop(0, 0, 1, 1));
    fflush(stdout);
    ::testing::internal::GetCapturedStdout();
}

TEST(ImagePixels, Rotate90TurnsByAnyNumberOfQuarterTurns) {
    // A clockwise turn makes the left column, read from bottom to top, the new top row: 4 and 1
    // come first. Odd numbers of turns swap width and height.
    const std::vector<unsigned char> clockwise = {4, 1, 5, 2, 6, 3};  // 2 x 3
    const std::vector<unsigned char> half = {6, 5, 4, 3, 2, 1};       // 3 x 2
    const std::vector<unsigned char> anticlockwise = {3, 6, 2, 5, 1, 4};
    // Only the number of turns modulo 4 matters, and negative ones go the other way, so -1 equals
    // 3. INT_MAX leaves 3 and INT_MIN leaves 0. The remainder of a negative int is itself negative
    // or zero in C++, and INT_MIN cannot be negated, so simply flipping the sign would not do.
    const struct {
        int turns;
        int width, height;
        const std::vector<unsigned char>* expected;
    } cases[] = {
        {0, 3, 2, &kSix},           {1, 2, 3, &clockwise},
        {2, 3, 2, &half},           {3, 2, 3, &anticlockwise},
        {4, 3, 2, &kSix},           {5, 2, 3, &clockwise},
        {-1, 2, 3, &anticlockwise}, {-2, 3, 2, &half},
        {-3, 2, 3, &clockwise},     {INT_MAX, 2, 3, &anticlockwise},
        {INT_MIN, 3, 2, &kSix},     {INT_MIN + 1, 2, 3, &clockwise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        ofImage image = make(3, 2, OF_IMAGE_GRAYSCALE, kSix);
        image.rotate90(c.turns);
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
        EXPECT_EQ(bytesOf(image), *c.expected);
    }
    // Whole pixels move: an RGB pixel keeps its channels, and four turns give the picture back.
    const std::vector<unsigned char> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ofImage colour = make(2, 2, OF_IMAGE_COLOR, rgb);
    // With pixels A B over C D, the turned picture is C A over D B, each pixel still three bytes
    // in their old order.
    colour.rotate90(1);
    EXPECT_EQ(bytesOf(colour), (std::vector<unsigned char>{7, 8, 9, 1, 2, 3, 10, 11, 12, 4, 5, 6}));
    for (int i = 0; i < 3; ++i) colour.rotate90(1);
    EXPECT_EQ(bytesOf(colour), rgb);
    ofImage empty;
    empty.rotate90(1);
    EXPECT_FALSE(empty.isAllocated());
}

}  // namespace
