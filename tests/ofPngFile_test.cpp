// PNG reading and writing on real files: round trips of every layout, every refusal with its
// reason, and the promise that a failed save leaves no partial file and keeps an existing one.
#include "ofPngFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include "TempFolder.h"

namespace {

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.made()); }
    void TearDown() override { ASSERT_TRUE(folder.remove()); }
    std::string path(const std::string& name) const { return folder.file(name); }

    TempFolder folder{"ofPngFile"};
};

// Pixels whose every byte differs from its neighbours, so a swapped row or channel shows.
std::vector<unsigned char> pattern(int width, int height, int channels) {
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

// ---- Round trips ----------------------------------------------------------------------------

struct RoundTrip {
    const char* name;
    int width, height, channels;
    int zlibLevel;
    int loadedChannels;  // grey + alpha comes back as RGBA
};

class PngRoundTrip : public PngFileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PngRoundTrip, SavedPixelsLoadBackAsTheyWere) {
    const RoundTrip& c = GetParam();
    const auto pixels = pattern(c.width, c.height, c.channels);
    std::string error;
    ASSERT_TRUE(
        ofSavePng(path("a.png"), pixels.data(), c.width, c.height, c.channels, error, c.zlibLevel))
        << error;
    ofPixels loaded;
    ASSERT_TRUE(ofLoadPng(path("a.png"), loaded, error)) << error;
    EXPECT_EQ(loaded.width, c.width);
    EXPECT_EQ(loaded.height, c.height);
    ASSERT_EQ(loaded.channels, c.loadedChannels);
    ASSERT_EQ(loaded.data.size(), static_cast<size_t>(c.width) * c.height * c.loadedChannels);
    for (int i = 0; i < c.width * c.height; ++i) {
        const unsigned char* got = &loaded.data[static_cast<size_t>(i) * c.loadedChannels];
        const unsigned char* want = &pixels[static_cast<size_t>(i) * c.channels];
        if (c.channels == 2) {
            ASSERT_EQ(got[0], want[0]) << "pixel " << i;
            ASSERT_EQ(got[1], want[0]) << "pixel " << i;
            ASSERT_EQ(got[2], want[0]) << "pixel " << i;
            ASSERT_EQ(got[3], want[1]) << "pixel " << i;
        } else {
            for (int k = 0; k < c.channels; ++k) ASSERT_EQ(got[k], want[k]) << "pixel " << i;
        }
    }
    struct stat status {};
    ASSERT_EQ(stat(path("a.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngRoundTrip,
                         ::testing::Values(RoundTrip{"grey", 7, 5, 1, -1, 1},
                                           RoundTrip{"greyAlpha", 3, 9, 2, -1, 4},
                                           RoundTrip{"rgb", 31, 17, 3, 1, 3},
                                           RoundTrip{"rgba", 64, 48, 4, 9, 4},
                                           RoundTrip{"stored", 1, 1, 4, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PngFileTest, BottomRowFirstFlipsTheRows) {
    const int width = 4, height = 3;
    const auto pixels = pattern(width, height, 3);
    std::string error;
    ASSERT_TRUE(ofSavePng(path("flip.png"), pixels.data(), width, height, 3, error, 6, true));
    ofPixels loaded;
    ASSERT_TRUE(ofLoadPng(path("flip.png"), loaded, error)) << error;
    for (int row = 0; row < height; ++row) {
        for (int i = 0; i < width * 3; ++i) {
            EXPECT_EQ(loaded.data[row * width * 3 + i], pixels[(height - 1 - row) * width * 3 + i]);
        }
    }
}

TEST_F(PngFileTest, DecodingFromMemoryMatchesLoadingTheFile) {
    const auto pixels = pattern(10, 10, 4);
    std::string error;
    ASSERT_TRUE(ofSavePng(path("m.png"), pixels.data(), 10, 10, 4, error));
    const auto bytes = readFileBytes(path("m.png"));
    ofPixels decoded;
    ASSERT_TRUE(ofDecodePng(bytes.data(), bytes.size(), decoded, error)) << error;
    EXPECT_EQ(decoded.data, pixels);
}

// ---- Refusals -------------------------------------------------------------------------------

// A valid PNG header whose IHDR claims the given size, with its checksum mended so that only
// the size is wrong.
std::vector<unsigned char> withClaimedSize(std::vector<unsigned char> png, uint32_t width,
                                           uint32_t height) {
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
    };
    put32(16, width);  // signature (8), length (4), "IHDR" (4), then width and height
    put32(20, height);
    put32(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

TEST_F(PngFileTest, EveryBadInputFailsWithItsReasonAndLeavesTheResultEmpty) {
    const auto pixels = pattern(16, 16, 3);
    std::string error;
    ASSERT_TRUE(ofSavePng(path("good.png"), pixels.data(), 16, 16, 3, error));
    const auto good = readFileBytes(path("good.png"));
    writeFileBytes(path("empty.png"), {});
    writeFileBytes(path("text.png"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
    writeFileBytes(path("short.png"), {good.begin(), good.begin() + 5});
    writeFileBytes(path("truncated.png"), {good.begin(), good.begin() + good.size() / 2});
    auto corrupt = good;
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;
    writeFileBytes(path("corrupt.png"), corrupt);
    writeFileBytes(path("huge.png"), withClaimedSize(good, 100000, 100000));
    writeFileBytes(path("wide.png"), withClaimedSize(good, OF_IMAGE_MAX_SIDE, OF_IMAGE_MAX_SIDE));
    mkdir(path("folder.png").c_str(), 0755);

    const struct {
        const char* file;
        const char* reason;  // a word the reason must contain
    } cases[] = {
        {"missing.png", "No such file"},
        {"folder.png", "directory"},
        {"empty.png", "empty"},
        {"text.png", "not a PNG"},
        {"short.png", "truncated"},
        {"truncated.png", "truncated"},
        {"corrupt.png", ""},
        {"huge.png", "limit"},
        {"wide.png", "limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ofPixels out;
        out.width = 99;
        error.clear();
        EXPECT_FALSE(ofLoadPng(path(c.file), out, error));
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out.width, 0);
        EXPECT_EQ(out.height, 0);
        EXPECT_TRUE(out.data.empty());
    }
    ofPixels out;
    EXPECT_FALSE(ofDecodePng(nullptr, 0, out, error));
    EXPECT_FALSE(ofDecodePng(good.data(), good.size() - 20, out, error));
    EXPECT_EQ(error, "truncated");
}

TEST_F(PngFileTest, SavingRefusesWhatItCannotWrite) {
    const auto pixels = pattern(4, 4, 4);
    writeFileBytes(path("plain-file"), {'x'});
    const struct {
        std::string target;
        const unsigned char* pixels;
        int width, height, channels;
        const char* reason;
    } cases[] = {
        {path("no-such-folder/a.png"), pixels.data(), 4, 4, 4, "No such file"},
        {path("plain-file/a.png"), pixels.data(), 4, 4, 4, "Not a directory"},
        {path("a.png"), nullptr, 4, 4, 4, "nothing to save"},
        {path("a.png"), pixels.data(), 0, 4, 4, "nothing to save"},
        {path("a.png"), pixels.data(), 4, -1, 4, "nothing to save"},
        {path("a.png"), pixels.data(), 4, 4, 5, "nothing to save"},
        {path("a.png"), pixels.data(), 100000, 1, 1, "nothing to save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        std::string error;
        EXPECT_FALSE(ofSavePng(c.target, c.pixels, c.width, c.height, c.channels, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plain-file"});
}

// A disk that fills up mid-write, made real with the file-size limit: the old file stays whole
// and the temporary one is removed.
TEST_F(PngFileTest, AFailedWriteKeepsTheExistingFileAndLeavesNoPartialOne) {
    const auto small = pattern(2, 2, 3);
    std::string error;
    ASSERT_TRUE(ofSavePng(path("kept.png"), small.data(), 2, 2, 3, error));
    const auto before = readFileBytes(path("kept.png"));

    const auto noisy = pattern(256, 256, 4);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = ofSavePng(path("kept.png"), noisy.data(), 256, 256, 4, error, 0);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(readFileBytes(path("kept.png")), before);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.png"});
}

}  // namespace
