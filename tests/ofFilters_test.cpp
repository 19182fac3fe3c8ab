// Blend modes and the GPU filters on both windows, each against its formula computed on the CPU:
// the blend modes within 1 of the formula on known colours, grey, invert and threshold within 1,
// the blur within 2 (two 8-bit passes, each rounding), from an image, a texture and a framebuffer.
#include "ofFilters.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "BothWindows.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofShapes.h"

namespace {

using bothwindows::Kind;

// ---- Blend modes ----------------------------------------------------------------------------

struct Blend {
    // Becomes the end of the generated test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    ofBlendMode mode;
    // dst and src on the 0..1 scale, src's alpha a: the channel the mode gives.
    std::function<float(float dst, float src, float a)> formula;
};

// The source colour is not multiplied by alpha beforehand, so each formula says where alpha
// counts. Multiply over white with source 30 and alpha 128 gives 30 + 127 = 157; Screen ignores
// alpha.
const Blend kBlends[] = {
    {"Alpha", OF_BLENDMODE_ALPHA, [](float d, float s, float a) { return s * a + d * (1 - a); }},
    {"Add", OF_BLENDMODE_ADD, [](float d, float s, float a) { return s * a + d; }},
    {"Multiply", OF_BLENDMODE_MULTIPLY,
     [](float d, float s, float a) { return s * d + d * (1 - a); }},
    {"Screen", OF_BLENDMODE_SCREEN, [](float d, float s, float) { return s * (1 - d) + d; }},
    {"Subtract", OF_BLENDMODE_SUBTRACT, [](float d, float s, float a) { return d - s * a; }},
};

class BlendTest : public ::testing::TestWithParam<std::tuple<Kind, Blend>> {};

TEST_P(BlendTest, GivesItsFormulaOnKnownColours) {
    const Kind kind = std::get<0>(GetParam());
    const Blend& blend = std::get<1>(GetParam());
    bothwindows::open(kind);
    struct Pair {
        int dst[3];
        int src[4];
    };
    // An opaque source, a half-transparent one over white, a faint one over black, and a mixed
    // case: together they reach both ends of the range and the alpha terms.
    const Pair pairs[] = {{{200, 100, 50}, {100, 150, 250, 255}},
                          {{255, 255, 255}, {30, 60, 90, 128}},
                          {{0, 0, 0}, {255, 128, 1, 64}},
                          {{90, 180, 45}, {200, 20, 140, 200}}};
    for (const Pair& p : pairs) {
        glwindow::startFrame();
        // The destination is drawn with blending off, so the pixel holds exactly dst before the
        // mode under test is applied on top.
        ofDisableBlendMode();
        ofSetColor(p.dst[0], p.dst[1], p.dst[2]);
        ofRect(0, 0, 10, 10);
        ofEnableBlendMode(blend.mode);
        EXPECT_EQ(currentStyle.blendMode, blend.mode);
        ofSetColor(p.src[0], p.src[1], p.src[2], p.src[3]);
        ofRect(0, 0, 10, 10);
        ofDisableBlendMode();
        const uint32_t got = bothwindows::read(kind, 5, 5, 1, 1).at(0, 0);
        for (int c = 0; c < 3; ++c) {
            // Clamped because the framebuffer stores 0..1 only. In the first pair Add gives red
            // 200 + 100 = 300, stored as 255, and Subtract gives blue 50 - 250, stored as 0.
            const float want = std::clamp(
                blend.formula(p.dst[c] / 255.0f, p.src[c] / 255.0f, p.src[3] / 255.0f), 0.0f, 1.0f);
            // The pixel is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
            // so channels 0, 1 and 2 shift by 16, 8 and 0.
            const int channel = static_cast<int>((got >> (16 - 8 * c)) & 255);
            EXPECT_NEAR(channel, want * 255.0f, 1.0f) << "channel " << c << " of " << p.src[0];
        }
    }
    // The drawing colour is global state, so it goes back to white instead of staying at the last
    // pair's source.
    ofSetColor(255, 255, 255);
}

TEST_P(BlendTest, TheStyleStackSavesAndRestoresTheMode) {
    const Kind kind = std::get<0>(GetParam());
    const Blend& blend = std::get<1>(GetParam());
    bothwindows::open(kind);
    ofEnableBlendMode(blend.mode);
    // The GL state is read back rather than compared with constants, so one test serves every mode
    // in the table.
    const int equation = glwindow::getInt(GL_BLEND_EQUATION_RGB);
    const int source = glwindow::getInt(GL_BLEND_SRC), destination = glwindow::getInt(GL_BLEND_DST);
    ofPushStyle();
    // Picks a mode that differs from the one under test; otherwise the pop would have nothing to
    // restore.
    ofEnableBlendMode(blend.mode == OF_BLENDMODE_SUBTRACT ? OF_BLENDMODE_ADD
                                                          : OF_BLENDMODE_SUBTRACT);
    // Blending is switched off as well, so the pop must bring back both the mode and the enabled
    // flag.
    ofDisableBlendMode();
    ofPopStyle();
    EXPECT_EQ(currentStyle.blendMode, blend.mode);
    EXPECT_TRUE(currentStyle.bBlending);
    // The library's own record and GL's state are checked separately, since either could be
    // restored without the other.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glwindow::getInt(GL_BLEND_EQUATION_RGB), equation);
    EXPECT_EQ(glwindow::getInt(GL_BLEND_SRC), source);
    EXPECT_EQ(glwindow::getInt(GL_BLEND_DST), destination);
    // Alpha blending is the alpha mode, whatever mode came before.
    ofEnableAlphaBlending();
    EXPECT_EQ(currentStyle.blendMode, OF_BLENDMODE_ALPHA);
    EXPECT_EQ(glwindow::getInt(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
    ofDisableBlendMode();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// Two windows times five modes: each test of BlendTest runs ten times.
INSTANTIATE_TEST_SUITE_P(Windows, BlendTest,
                         ::testing::Combine(::testing::Values(Kind::Glut, Kind::Headless),
                                            ::testing::ValuesIn(kBlends)),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, Blend>>& info) {
                             return bothwindows::nameOf(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

// ---- Filters --------------------------------------------------------------------------------

constexpr int kW = 48, kH = 32;

// An RGBA picture with gradients, stripes and a hard edge: every filter has work on it.
std::vector<unsigned char> picture() {
    std::vector<unsigned char> p(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Four bytes per pixel, rows from the top with no padding: pixel (1, 1) starts at (1 *
            // 48 + 1) * 4 = 196.
            unsigned char* at = &p[(y * kW + x) * 4];
            // The factors are chosen to fit a byte at this size: red ends at 47 * 5 = 235, and
            // blue on the right falls to 255 - 31 * 7 = 38. A larger kW or kH would make them
            // wrap.
            at[0] = static_cast<unsigned char>(x * 5);
            at[1] = static_cast<unsigned char>((x / 3 + y / 3) % 2 ? 230 : 20);
            at[2] = static_cast<unsigned char>(x > 20 ? 255 - y * 7 : y * 3);
            // Opaque throughout, so drawing the picture into a framebuffer with alpha blending
            // leaves its colours unchanged.
            at[3] = 255;
        }
    return p;
}

// The weights add up to 1, so white gives 1 and the result stays on the 0..1 scale that byte()
// takes.
float grey(const unsigned char* c) {
    return (0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]) / 255.0f;
}

// Clamps before scaling, as a value above 1 would wrap round in the cast, then rounds to nearest:
// 0.5 gives 127.5 and so 128.
unsigned char byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// One blur pass on the CPU along (dx, dy), edges clamped, rounded to 8 bits as GL stores it.
std::vector<unsigned char> blurPass(const std::vector<unsigned char>& in, int dx, int dy,
                                    float radius) {
    // Holds the centre weight and one side only. The kernel is symmetric, so the loop below uses
    // weights[abs(i)] for both sides, with taps as the furthest step. The weights come from the
    // library's own function, so this checks how they are applied, not their values.
    float weights[OF_FILTER_MAX_BLUR_RADIUS + 1];
    const int taps = ofFilterBlurWeights(radius, weights);
    std::vector<unsigned char> out(in.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                for (int i = -taps; i <= taps; ++i) {
                    // Beyond an edge the edge pixel is repeated: at x = 0 a step of -3 reads
                    // column 0 again.
                    const int sx = std::clamp(x + i * dx, 0, kW - 1),
                              sy = std::clamp(y + i * dy, 0, kH - 1);
                    sum += in[(sy * kW + sx) * 4 + c] / 255.0f * weights[std::abs(i)];
                }
                // Rounded to a byte here, so a second pass starts from the same kind of rounded
                // values that a GL texture holds.
                out[(y * kW + x) * 4 + c] = byte(sum);
            }
    return out;
}

// Pairs a filter's GL call with the CPU code that gives the expected picture. The tolerance is the
// largest difference allowed in a channel, in steps of 0..255.
struct FilterCase {
    const char* name;
    std::function<void(const ofImage&, const ofTexture&, const ofFbo&, int source, ofFbo&)> run;
    std::function<std::vector<unsigned char>(const std::vector<unsigned char>&)> cpu;
    int tolerance;
};

// Turns the run-time number into a source type: 0 is the image, 1 the texture, 2 the framebuffer.
// All three calls are compiled whichever one runs, so the filter must accept each type.
template <class Filter>
void onSource(Filter filter, const ofImage& image, const ofTexture& texture, const ofFbo& fbo,
              int source, ofFbo& target) {
    if (source == 0) filter(image, target);
    if (source == 1) filter(texture, target);
    if (source == 2) filter(fbo, target);
}

// Calls f once per pixel with pointers to its four input and output bytes. The input length must
// be a multiple of 4, and f has to write all four, alpha included.
std::vector<unsigned char> perPixel(
    const std::vector<unsigned char>& in,
    const std::function<void(const unsigned char*, unsigned char*)>& f) {
    std::vector<unsigned char> out(in.size());
    for (size_t i = 0; i < in.size(); i += 4) f(&in[i], &out[i]);
    return out;
}

const FilterCase kFilterCases[] = {
    {"Grey",
     [](auto& i, auto& t, auto& f, int s, ofFbo& o) {
         // The generic lambda lets one callable take all three source types, with the filter call
         // settled separately for each.
         onSource([](const auto& src, ofFbo& dst) { ofFilterGrey(src, dst); }, i, t, f, s, o);
     },
     [](const std::vector<unsigned char>& in) {
         return perPixel(in, [](const unsigned char* c, unsigned char* o) {
             o[0] = o[1] = o[2] = byte(grey(c));
             o[3] = c[3];
         });
     },
     1},
    {"Invert",
     [](auto& i, auto& t, auto& f, int s, ofFbo& o) {
         onSource([](const auto& src, ofFbo& dst) { ofFilterInvert(src, dst); }, i, t, f, s, o);
     },
     [](const std::vector<unsigned char>& in) {
         return perPixel(in, [](const unsigned char* c, unsigned char* o) {
             for (int k = 0; k < 3; ++k) o[k] = static_cast<unsigned char>(255 - c[k]);
             o[3] = c[3];
         });
     },
     1},
    {"Threshold",
     [](auto& i, auto& t, auto& f, int s, ofFbo& o) {
         onSource([](const auto& src, ofFbo& dst) { ofFilterThreshold(src, dst, 100.5f); }, i, t, f,
                  s, o);
     },
     [](const std::vector<unsigned char>& in) {
         return perPixel(in, [](const unsigned char* c, unsigned char* o) {
             // The level is given on the 0..255 scale and divided to match grey(). Pixel (0, 0) is
             // (0, 20, 0), grey about 11.7, so black; pixel (47, 0) is (235, 230, 255), grey about
             // 234, so white.
             o[0] = o[1] = o[2] = grey(c) >= 100.5f / 255.0f ? 255 : 0;
             o[3] = c[3];
         });
     },
     1},
    {"Blur",
     [](auto& i, auto& t, auto& f, int s, ofFbo& o) {
         onSource([](const auto& src, ofFbo& dst) { ofFilterBlur(src, dst, 4.0f); }, i, t, f, s, o);
     },
     [](const std::vector<unsigned char>& in) {
         // Across first, then down, the second pass working on the rounded result of the first.
         // Each pass can be one step off, hence the tolerance of 2.
         return blurPass(blurPass(in, 1, 0, 4.0f), 0, 1, 4.0f);
     },
     2},
};

// Indexed by the same number that onSource switches on, so the order here must match it.
const char* const kSourceNames[] = {"FromImage", "FromTexture", "FromFbo"};

class FilterTest : public ::testing::TestWithParam<std::tuple<Kind, FilterCase, int>> {};

TEST_P(FilterTest, MatchesTheSameFilterOnTheCpu) {
    const Kind kind = std::get<0>(GetParam());
    const FilterCase& filter = std::get<1>(GetParam());
    const int source = std::get<2>(GetParam());
    bothwindows::open(kind);
    const std::vector<unsigned char> pixels = picture();
    ofImage image;
    ASSERT_TRUE(image.setFromPixels(pixels.data(), kW, kH, OF_IMAGE_COLOR_ALPHA));
    ofTexture texture;
    ASSERT_TRUE(texture.loadData(pixels.data(), kW, kH, 4));
    ofFbo fbo;
    ASSERT_TRUE(fbo.allocate(kW, kH));
    // The framebuffer gets the picture by drawing it at its own size, pixel for pixel, so all
    // three sources hold the same content.
    fbo.begin();
    image.draw(0, 0);
    fbo.end();
    // Left unallocated on purpose: the filter has to give it the size of the source, which the
    // checks after the call confirm.
    ofFbo target;
    filter.run(image, texture, fbo, source, target);
    ASSERT_TRUE(target.isAllocated());
    ASSERT_EQ(target.getWidth(), kW);
    std::vector<unsigned char> got(pixels.size());
    ASSERT_TRUE(target.readPixels(got.data(), 4));
    const std::vector<unsigned char> want = filter.cpu(pixels);
    int worst = 0;
    // The bytes are promoted to int before subtracting, so the difference may be negative and abs
    // works. Keeping just the worst one gives a single failure rather than up to 48 * 32 * 4 =
    // 6144.
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
    EXPECT_LE(worst, filter.tolerance);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // A filter must unbind what it used: a framebuffer or shader left bound would catch whatever
    // is drawn next.
    EXPECT_EQ(glwindow::getInt(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(glwindow::getInt(GL_CURRENT_PROGRAM), 0);
}

// Two windows, four filters and three sources make 24 runs, with names ending in, for example,
// BlurFromFbo.
INSTANTIATE_TEST_SUITE_P(
    Windows, FilterTest,
    ::testing::Combine(::testing::Values(Kind::Glut, Kind::Headless),
                       ::testing::ValuesIn(kFilterCases), ::testing::Values(0, 1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<Kind, FilterCase, int>>& info) {
        return bothwindows::nameOf(std::get<0>(info.param)) + std::get<1>(info.param).name +
               kSourceNames[std::get<2>(info.param)];
    });

}  // namespace
