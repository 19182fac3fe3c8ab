// JPEG reading and writing on real files: round trips of every layout within JPEG's loss, every
// refusal with its reason and an empty result, and saves that leave no partial file.
#include "ofJpegFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ofPngFile.h"

namespace {

class JpegFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.made()); }
    std::string path(const std::string& name) const { return folder.file(name); }

    TempFolder folder{"ofJpegFile"};
};

// Smooth gradients, which JPEG keeps within a few levels at high quality.
std::vector<unsigned char> gradient(int width, int height, int channels) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int values[4] = {x * 255 / (width - 1), y * 255 / (height - 1),
                                   (x + y) * 255 / (width + height - 2), 77};
            for (int c = 0; c < channels; ++c)
                pixels[(static_cast<size_t>(y) * width + x) * channels + c] =
                    static_cast<unsigned char>(values[c]);
        }
    return pixels;
}

// ---- Round trips ----------------------------------------------------------------------------

TEST_F(JpegFileTest, SavedPixelsLoadBackWithinJpegsLoss) {
    const struct {
        int channels;
        int loaded;  // RGBA is saved without its alpha
    } cases[] = {{1, 1}, {3, 3}, {4, 3}};
    constexpr int kW = 37, kH = 23;  // odd sizes: no row padding, partial blocks
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        const std::vector<unsigned char> pixels = gradient(kW, kH, c.channels);
        std::string error;
        const std::string file = path("c" + std::to_string(c.channels) + ".jpg");
        ASSERT_TRUE(ofSaveJpeg(file, pixels.data(), kW, kH, c.channels, 95, error)) << error;
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644u);

        ofPixels loaded;
        ASSERT_TRUE(ofLoadJpeg(file, loaded, error)) << error;
        ASSERT_EQ(loaded.width, kW);
        ASSERT_EQ(loaded.height, kH);
        ASSERT_EQ(loaded.channels, c.loaded);
        int worst = 0;
        for (int i = 0; i < kW * kH; ++i)
            for (int k = 0; k < c.loaded; ++k)
                worst =
                    std::max(worst, std::abs(loaded.data[static_cast<size_t>(i) * c.loaded + k] -
                                             pixels[static_cast<size_t>(i) * c.channels + k]));
        EXPECT_LE(worst, 6);

        // The same bytes decoded from memory give the same pixels.
        const std::vector<unsigned char> bytes = readFileBytes(file);
        ofPixels decoded;
        ASSERT_TRUE(ofDecodeJpeg(bytes.data(), bytes.size(), decoded, error)) << error;
        EXPECT_EQ(decoded.data, loaded.data);
    }
}

// ---- Refusals -------------------------------------------------------------------------------

TEST_F(JpegFileTest, EveryBadFileFailsWithItsReasonAndLeavesTheResultEmpty) {
    const std::vector<unsigned char> pixels = gradient(64, 64, 3);
    std::string error;
    ASSERT_TRUE(ofSaveJpeg(path("good.jpg"), pixels.data(), 64, 64, 3, 90, error)) << error;
    const std::vector<unsigned char> good = readFileBytes(path("good.jpg"));
    writeFileBytes(path("empty.jpg"), {});
    writeFileBytes(path("text.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G', '\n'});
    writeFileBytes(path("truncated.jpg"), {good.begin(), good.begin() + good.size() / 2});
    std::vector<unsigned char> huge = good;
    // The size in the frame header (FF C0, length, precision, height, width) made 60000 x 60000.
    for (size_t i = 2; i + 9 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 60000 >> 8;
            huge[i + 6] = huge[i + 8] = 60000 & 0xFF;
            break;
        }
    writeFileBytes(path("huge.jpg"), huge);
    mkdir(path("folder.jpg").c_str(), 0755);
    writeFileBytes(path("three.jpg"), {0xFF, 0xD8, 0xFF});
    // Cut just before the frame header: the markers before it are whole, the size is missing.
    size_t frame = 2;
    while (frame + 1 < good.size() && !(good[frame] == 0xFF && good[frame + 1] == 0xC0)) ++frame;
    writeFileBytes(path("noFrame.jpg"), {good.begin(), good.begin() + frame});

    const struct {
        const char* file;
        const char* reason;  // a part the reason must contain
    } cases[] = {
        {"missing.jpg", "No such file"},
        {"folder.jpg", "is a directory"},
        {"empty.jpg", "empty"},
        {"text.jpg", "JPEG"},
        {"truncated.jpg", "Premature end"},
        {"three.jpg", "truncated: the data (3 bytes) ends before the frame header"},
        {"noFrame.jpg", "truncated"},
        {"huge.jpg", "beyond the decoding limits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ofPixels out;
        out.width = 99;
        error.clear();
        EXPECT_FALSE(ofLoadJpeg(path(c.file), out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out.width, 0);
        EXPECT_EQ(out.height, 0);
        EXPECT_TRUE(out.data.empty());
    }
    ofPixels out;
    EXPECT_FALSE(ofDecodeJpeg(nullptr, 10, out, error));
    EXPECT_EQ(error, "no data");
    EXPECT_FALSE(ofDecodeJpeg(good.data(), 0, out, error));
    EXPECT_EQ(error, "no data");
}

TEST_F(JpegFileTest, EveryBadSaveFailsWithItsReasonAndWritesNothing) {
    const std::vector<unsigned char> pixels = gradient(4, 4, 4);
    const struct {
        const char* name;
        const unsigned char* pixels;
        int width, height, channels, quality;
        const char* reason;
    } cases[] = {
        {"null.jpg", nullptr, 4, 4, 3, 90, "nothing to save"},
        {"zero.jpg", pixels.data(), 0, 4, 3, 90, "nothing to save"},
        {"negative.jpg", pixels.data(), 4, -4, 3, 90, "nothing to save"},
        {"wide.jpg", pixels.data(), OF_IMAGE_MAX_SIDE + 1, 1, 3, 90, "nothing to save"},
        {"two.jpg", pixels.data(), 4, 4, 2, 90, "nothing to save"},
        {"q0.jpg", pixels.data(), 4, 4, 3, 0, "JPEG quality 0 is outside 1..100"},
        {"q101.jpg", pixels.data(), 4, 4, 3, 101, "JPEG quality 101 is outside 1..100"},
        {"missing/a.jpg", pixels.data(), 4, 4, 3, 90, "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(
            ofSaveJpeg(path(c.name), c.pixels, c.width, c.height, c.channels, c.quality, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(folder.names().empty());
}

// ---- CMYK ------------------------------------------------------------------------------------

// The CMYK values as stored in a file, through TurboJPEG itself, for the expected results.
std::vector<unsigned char> storedCmyk(const std::vector<unsigned char>& jpeg, int& width,
                                      int& height) {
    tjhandle handle = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    std::vector<unsigned char> cmyk;
    if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                            &colourspace) == 0) {
        cmyk.resize(static_cast<size_t>(width) * height * 4);
        if (tjDecompress2(handle, jpeg.data(), jpeg.size(), cmyk.data(), width, 0, height,
                          TJPF_CMYK, 0) != 0)
            cmyk.clear();
    }
    tjDestroy(handle);
    return cmyk;
}

// A file ImageMagick wrote as CMYK: ImageMagick stores it inverted under an Adobe marker (as
// YCCK). It decodes to RGB, each colour block within JPEG's loss of the colour it was made
// from; the same file with its Adobe marker cut out is read as plain CMYK (255 full ink).
TEST_F(JpegFileTest, CmykFromImageMagickDecodesToRgbInvertedOrPlainByItsAdobeMarker) {
    const unsigned char colours[][3] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                        {255, 255, 255}, {0, 0, 0},   {200, 120, 40}};
    constexpr int kBlock = 8, kCount = 6, kW = kBlock * kCount, kH = kBlock;
    std::vector<unsigned char> rgb(static_cast<size_t>(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            std::copy(colours[x / kBlock], colours[x / kBlock] + 3,
                      &rgb[(static_cast<size_t>(y) * kW + x) * 3]);
    std::string error;
    ASSERT_TRUE(ofSavePng(path("blocks.png"), rgb.data(), kW, kH, 3, error)) << error;
    const std::string command = "convert '" + path("blocks.png") +
                                "' -colorspace CMYK -quality 100 -sampling-factor 1x1 '" +
                                path("cmyk.jpg") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " (ImageMagick: scripts/setup test)";
    const std::vector<unsigned char> adobe = readFileBytes(path("cmyk.jpg"));
    ASSERT_GT(adobe.size(), 20u);
    ASSERT_EQ(std::string(adobe.begin() + 2, adobe.begin() + 4), "\xFF\xEE") << "no Adobe marker";

    ofPixels decoded;
    ASSERT_TRUE(ofLoadJpeg(path("cmyk.jpg"), decoded, error)) << error;
    ASSERT_EQ(decoded.width, kW);
    ASSERT_EQ(decoded.height, kH);
    ASSERT_EQ(decoded.channels, 3);
    for (int block = 0; block < kCount; ++block)
        for (int c = 0; c < 3; ++c) {
            const int centre = (kBlock / 2 * kW + block * kBlock + kBlock / 2) * 3 + c;
            EXPECT_NEAR(decoded.data[centre], colours[block][c], 6)
                << "block " << block << " channel " << c;
        }

    // Without the marker (its length follows its two bytes): the stored values read as ink.
    const size_t markerLength = (size_t{adobe[4]} << 8) | adobe[5];
    std::vector<unsigned char> plain(adobe.begin(), adobe.begin() + 2);
    plain.insert(plain.end(), adobe.begin() + 4 + markerLength, adobe.end());
    int w = 0, h = 0;
    const std::vector<unsigned char> stored = storedCmyk(plain, w, h);
    ASSERT_EQ(stored.size(), static_cast<size_t>(kW) * kH * 4);
    ASSERT_TRUE(ofDecodeJpeg(plain.data(), plain.size(), decoded, error)) << error;
    ASSERT_EQ(decoded.data.size(), static_cast<size_t>(kW) * kH * 3);
    for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i)
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = 255u - stored[i * 4 + c], black = 255u - stored[i * 4 + 3];
            ASSERT_EQ(decoded.data[i * 3 + c], (ink * black + 127) / 255) << "pixel " << i;
        }
}

// The CMYK seed of the image fuzz target decodes, as RGB.
TEST_F(JpegFileTest, TheCmykSeedDecodes) {
    ofPixels decoded;
    std::string error;
    ASSERT_TRUE(ofLoadJpeg(IMAGE_SEEDS "/cmyk.jpg", decoded, error)) << error;
    EXPECT_EQ(decoded.channels, 3);
    EXPECT_GT(decoded.width, 0);
}

}  // namespace
