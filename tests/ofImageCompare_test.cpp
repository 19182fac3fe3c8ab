// Picture comparison on real PNG files: one table of cases, each checked twice, through the
// library (ofCompareImageFiles) and through the ofcompare command a sketch test runs, with its
// exit status, its report and, on a difference, the diff image it writes.
#include "ofImageCompare.h"
#include "ofPngFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

// The shares in the table's reports, such as "5 of 100 pixels (5%)", and its expected counts hold
// only for a 10 by 10 picture, so a new side means new rows.
constexpr int kSide = 10;  // 100 pixels: one pixel is 1%

// A picture whose neighbouring pixels differ, so a moved pixel would show.
ofPixels picture(int width = kSide, int height = kSide, int channels = 4) {
    ofPixels image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    // The cast comes first so that the whole product is computed as size_t rather than int.
    image.data.resize(static_cast<size_t>(width) * height * channels);
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Alpha exists only in the four-channel layout and is opaque there. That lets the RGBA
            // picture equal its RGB and grey versions, which two rows of the table rely on.
            const bool alpha = channels == 4 && c == 3;
            // Grey (red = green = blue), so every layout can hold the same picture.
            image.data[i * channels + c] =
                alpha ? 255 : static_cast<unsigned char>(40 + (i * 7) % 150);
        }
    }
    return image;
}

// The picture with `count` pixels (from the first) changed by `step` in channel `channel`.
ofPixels changed(int count, int step, int channel = 0) {
    // The base is always the RGBA picture, hence the stride of 4 below. Grey values run from 40 to
    // 189 and alpha is 255, so a step of up to 40 cannot wrap round: pixel 0 with step 30 goes
    // from 40 to 10, a difference of exactly 30.
    ofPixels image = picture();
    for (int i = 0; i < count; ++i)
        image.data[i * 4 + channel] =
            static_cast<unsigned char>(image.data[i * 4 + channel] - step);
    return image;
}

// How writeCase leaves reference.png: as a whole file, not there at all, or cut to the first half
// of its bytes.
enum class Reference { picture, missing, truncated };

// The rows fill these fields by position, so a field added or moved here has to be added or moved
// in every row of cases().
struct Case {
    const char* name;
    ofPixels actual;
    ofPixels reference;
    Reference kind;
    // The threshold comes first, then the allowed share. A pixel counts as differing when a
    // channel is off by more than the threshold, and the comparison passes while the share of such
    // pixels is no larger than maxDiff.
    ofImageTolerance tolerance;
    int status;          // ofcompare's exit status: 0 a match, 1 a difference, 2 unreadable
    const char* report;  // a piece of what it prints
    // Compared only when both files could be read; in the two rows with status 2 the 0 is just a
    // filler.
    int differing;       // pixels counted as differing (the library's result)
};

// The rows sit on both sides of each limit. A step of 1 fails at threshold 0 and passes at
// threshold 1; with 5% allowed, 4 and 5 pixels of 100 pass and 6 fail. The row with different
// sizes uses the loosest tolerance there is, 255 and 1.0, to show that no tolerance makes up for a
// size mismatch.
std::vector<Case> cases() {
    // Same grey values as the RGBA picture, only stored with fewer channels, so comparing across
    // layouts has to find no difference even at threshold 0.
    ofPixels grey = picture(kSide, kSide, 1);
    ofPixels rgb = picture(kSide, kSide, 3);
    return {
        {"identical",
         picture(),
         picture(),
         Reference::picture,
         {0, 0.0},
         0,
         "0 of 100 pixels (0%) differ by more than 0; the largest channel difference is 0",
         0},
        {"one pixel one step off, threshold 0",
         changed(1, 1),
         picture(),
         Reference::picture,
         {0, 0.0},
         1,
         "1 of 100 pixels (1%) differ by more than 0; the largest channel difference is 1",
         1},
        {"one pixel one step off, threshold 1",
         changed(1, 1),
         picture(),
         Reference::picture,
         {1, 0.0},
         0,
         "0 of 100 pixels (0%) differ by more than 1; the largest channel difference is 1",
         0},
        {"share just under the allowance",
         changed(4, 30),
         picture(),
         Reference::picture,
         {0, 0.05},
         0,
         "4 of 100 pixels (4%) differ",
         4},
        {"share at the allowance",
         changed(5, 30),
         picture(),
         Reference::picture,
         {0, 0.05},
         0,
         "5 of 100 pixels (5%) differ",
         5},
        {"share just over the allowance",
         changed(6, 30),
         picture(),
         Reference::picture,
         {0, 0.05},
         1,
         "6 of 100 pixels (6%) differ by more than 0; the largest channel difference is 30; "
         "allowed: 5%",
         6},
        {"different sizes",
         picture(),
         picture(kSide, 8),
         Reference::picture,
         {255, 1.0},
         1,
         "the sizes differ: 10x10 against 10x8",
         0},
        {"alpha-only difference",
         changed(1, 1, 3),
         picture(),
         Reference::picture,
         {0, 0.0},
         1,
         "1 of 100 pixels (1%) differ",
         1},
        {"RGB against opaque RGBA of the same picture",
         rgb,
         picture(),
         Reference::picture,
         {0, 0.0},
         0,
         "0 of 100 pixels",
         0},
        {"grey against RGB of the same picture",
         grey,
         rgb,
         Reference::picture,
         {0, 0.0},
         0,
         "0 of 100 pixels",
         0},
        {"missing reference", picture(), {}, Reference::missing, {0, 0.0}, 2, "cannot read", 0},
        {"truncated reference",
         picture(),
         picture(),
         Reference::truncated,
         {0, 0.0},
         2,
         "cannot read",
         0},
    };
}

class ImageCompareTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.made()); }
    void TearDown() override {
        // A failing case's files stay for a look.
        if (HasFailure()) {
            // TearDown runs after the body, so HasFailure already covers every expectation of the
            // test, those in the helpers included.
            folder.keep();
        } else {
            EXPECT_TRUE(folder.remove());
        }
    }

    std::string path(const std::string& name) const { return folder.file(name); }

    // ASSERT_TRUE returns from this helper only, not from the test that called it. The failure is
    // still recorded, but the caller goes on.
    void save(const std::string& file, const ofPixels& image) {
        std::string error;
        ASSERT_TRUE(
            ofSavePng(file, image.data.data(), image.width, image.height, image.channels, error))
            << error;
    }

    // Writes the case's files: actual.png and, unless it is missing, reference.png.
    void writeCase(const Case& c) {
        save(path("actual.png"), c.actual);
        // All rows of the table share one folder, so the previous row's reference is still there.
        // Without this the row with a missing reference would find it and compare happily.
        remove(path("reference.png").c_str());
        if (c.kind == Reference::missing) return;
        save(path("reference.png"), c.reference);
        if (c.kind != Reference::truncated) return;
        std::ifstream in(path("reference.png"), std::ios::binary);
        // The whole file is read into memory before it is opened again for writing, because
        // opening with trunc empties it at once.
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        // Half of a valid PNG keeps the signature, so the file still looks like a PNG and fails
        // only when its contents are read. The stream is a temporary: it is flushed and closed at
        // the end of this statement, before anything compares the file.
        std::ofstream(path("reference.png"), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }

    // Runs ofcompare with these arguments; its exit status, and what it printed in output.
    static int compare(const std::string& arguments, std::string& output) {
        // popen hands the string to a shell, which splits the arguments at spaces. Standard error
        // is joined to standard output, so one string holds both the report and the error
        // messages.
        const std::string command = std::string(OFCOMPARE_BINARY) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        // No case expects -1, so a command that could not be started, or that a signal ended (see
        // the return below), fails the status check instead of passing for one of 0, 1 or 2.
        if (!pipe) return -1;
        // Callers reuse one string for several runs; text left from an earlier run could satisfy a
        // later search.
        output.clear();
        // A line longer than 511 characters arrives in pieces, which the appending joins again.
        // Reading goes on to the end of the output, so the command is never stopped by a full or
        // closed pipe.
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // pclose waits for the command and returns a wait status, not the exit status, so it has
        // to be unpacked with the macros below.
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder folder{"ofImageCompare"};
};

// Starts with a space so that it can be appended straight to the file names. The share is written
// as a plain decimal, 0.05 as 0.050000, so a share in the table should need no more than six
// decimals.
std::string toleranceArguments(const ofImageTolerance& tolerance) {
    return " --threshold " + std::to_string(tolerance.threshold) + " --max-diff " +
           std::to_string(tolerance.maxDiff);
}

// Both ways read the same two files with the same tolerance, so a row that passes in one and fails
// in the other points to the command's own argument handling or exit status.
TEST_F(ImageCompareTest, TableThroughTheLibraryAndTheCommand) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        writeCase(c);
        // The check below asks whether a diff image exists after the run. One left by an earlier
        // row would count as written by this one.
        remove(path("actual.diff.png").c_str());

        // The library.
        ofImageComparison result;
        std::string error;
        const bool readable = ofCompareImageFiles(path("actual.png"), path("reference.png"),
                                                  c.tolerance, result, error);
        // A difference is not an error: the call returns true for it and puts the verdict in
        // result.passed. False is left for files that cannot be read.
        EXPECT_EQ(readable, c.status != 2) << error;
        if (readable) {
            EXPECT_EQ(result.passed, c.status == 0);
            EXPECT_EQ(result.differing, c.differing);
        } else {
            // The actual picture is readable in every row, so the message has to name the
            // reference as the file at fault.
            EXPECT_NE(error.find(path("reference.png")), std::string::npos) << error;
        }

        // The command.
        std::string output;
        // Without --diff the command names the diff image after the actual one: actual.png gives
        // actual.diff.png in the same folder.
        EXPECT_EQ(compare(path("actual.png") + " " + path("reference.png") +
                              toleranceArguments(c.tolerance),
                          output),
                  c.status)
            << output;
        EXPECT_NE(output.find(c.report), std::string::npos) << output;
        // A diff image needs pictures of one size. The row with different sizes exits with 1 like
        // any other difference, yet must leave no diff file behind.
        const bool diffWanted = c.status == 1 && c.actual.width == c.reference.width &&
                                c.actual.height == c.reference.height;
        ofPixels diff;
        // Loading does two checks in one: a file that is absent and a file that is not a valid PNG
        // both give false.
        const bool diffWritten = ofLoadPng(path("actual.diff.png"), diff, error);
        EXPECT_EQ(diffWritten, diffWanted);
        if (c.status == 1) {
            EXPECT_NE(output.find("actual: " + path("actual.png")), std::string::npos) << output;
        }
        if (diffWanted) {
            EXPECT_NE(output.find("diff:   " + path("actual.diff.png")), std::string::npos)
                << output;
        }
    }
}

TEST_F(ImageCompareTest, DiffImageMarksExactlyTheDifferingPixelsOverTheFadedReference) {
    const ofPixels reference = picture();
    const ofPixels actual = changed(3, 10);
    ofPixels diff;
    // With threshold 0 each of the three pixels lowered by 10 has to be marked. The result is RGB
    // whatever the inputs are, so it is indexed by 3 and the reference by 4.
    ASSERT_TRUE(ofMakeDiffImage(actual, reference, {0, 0.0}, diff));
    ASSERT_EQ(diff.channels, 3);
    for (int i = 0; i < kSide * kSide; ++i) {
        const unsigned char* p = &diff.data[i * 3];
        if (i < 3) {
            // The three channels are packed into one number so that one expectation covers the
            // whole magenta mark.
            EXPECT_EQ(p[0] * 65536 + p[1] * 256 + p[2], 0xFF00FF) << "pixel " << i;
        } else {
            // Three quarters of the way to white, so the marks stand out on any picture.
            const int faded = 255 - (255 - reference.data[i * 4]) / 4;
            // Pixel 3 has grey 40 + 21 = 61 in the reference; 255 - 61 is 194, a quarter of that
            // in whole numbers is 48, and the faded value is 207.
            EXPECT_EQ(p[0], faded) << "pixel " << i;
            EXPECT_EQ(p[1], faded) << "pixel " << i;
        }
    }
    // Within the threshold nothing is marked.
    ASSERT_TRUE(ofMakeDiffImage(actual, reference, {10, 0.0}, diff));
    // The threshold equals the step of 10, and only a larger difference is marked. Pixel 0
    // therefore shows its faded reference: 40 becomes 255 - 215 / 4 = 202.
    EXPECT_EQ(diff.data[0], 255 - (255 - reference.data[0]) / 4);
}

TEST_F(ImageCompareTest, CommandPassesWhenAnyApprovedReferenceMatches) {
    save(path("actual.png"), changed(1, 1));
    save(path("frame.png"), picture());
    save(path("frame.other.png"), changed(1, 1));
    std::string output;
    // The actual frame is identical to the second reference and one step off the first, so the
    // command has to look past the first, and its report has to name the one that matched.
    EXPECT_EQ(compare(path("actual.png") + " " + path("frame.png") + " " + path("frame.other.png"),
                      output),
              0)
        << output;
    EXPECT_NE(output.find("matches " + path("frame.other.png")), std::string::npos) << output;
    // Neither matches: the diff is made against the closer one.
    save(path("far.png"), changed(50, 9));
    // far.png differs from the actual frame in 50 pixels, frame.png in one. The closer one is
    // listed second, so taking simply the first reference would be noticed below.
    EXPECT_EQ(compare(path("actual.png") + " " + path("far.png") + " " + path("frame.png") +
                          " --diff " + path("d.png"),
                      output),
              1)
        << output;
    ofPixels diff;
    std::string error;
    ASSERT_TRUE(ofLoadPng(path("d.png"), diff, error)) << error;
    // Pixel 1 is 47 in both the actual frame and frame.png, so it appears faded as 255 - 208 / 4 =
    // 203. In far.png it is 9 lower, and a diff against that file would show a mark here.
    EXPECT_EQ(diff.data[3 * 1], 255 - (255 - picture().data[4]) / 4) << "pixel 1 is the same";
}

// The diff image sent to a device: written into it (a full one reports why), never replaced by
// a file. The device is a node of the test's own with /dev/full's numbers.
TEST_F(ImageCompareTest, ADiffImageForADeviceIsWrittenIntoTheDevice) {
    struct stat full {};
    ASSERT_EQ(stat("/dev/full", &full), 0);
    // Making a device node needs a privilege that an ordinary user lacks, hence the skip. With a
    // node in the test's own folder, a command that replaced its target by a file would hit this
    // node and not the system's /dev/full.
    if (mknod(path("full").c_str(), S_IFCHR | 0666, full.st_rdev) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << strerror(errno);
    save(path("actual.png"), changed(3, 9));
    save(path("reference.png"), picture());
    std::string output;
    // The status stays 1, the result of the comparison, even though the diff image could not be
    // written.
    EXPECT_EQ(compare(path("actual.png") + " " + path("reference.png") + " --diff " + path("full"),
                      output),
              1)
        << output;
    // Every write to this device fails with the error for a full disk. Seeing its text shows that
    // the bytes really went to the device and that the failure was reported.
    EXPECT_NE(
        output.find("cannot write the diff image: " + path("full") + ": No space left on device"),
        std::string::npos)
        << output;
    struct stat after {};
    // lstat looks at the entry itself and does not follow a link, so a link put in the node's
    // place would be noticed too.
    ASSERT_EQ(lstat(path("full").c_str(), &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, full.st_rdev);
}

TEST_F(ImageCompareTest, CommandRefusesBadArgumentsWithUsage) {
    save(path("a.png"), picture());
    const std::string a = path("a.png");
    // Each row breaks one rule: too few files, a number just past its range, a fraction where a
    // whole number is needed, nan, an option without its value, an unknown option. The picture is
    // compared with itself, so it can never be the reason for the failure.
    const struct {
        std::string arguments;
        const char* message;
    } bad[] = {
        {"", "needs the actual frame and at least one reference"},
        {a, "needs the actual frame and at least one reference"},
        {a + " " + a + " --threshold 256", "--threshold takes a channel difference 0..255"},
        {a + " " + a + " --threshold -1", "--threshold takes a channel difference 0..255"},
        {a + " " + a + " --threshold 1.5", "--threshold takes a channel difference 0..255"},
        {a + " " + a + " --max-diff 1.5", "--max-diff takes a share 0..1 or 0%..100%"},
        {a + " " + a + " --max-diff nan", "--max-diff takes a share 0..1 or 0%..100%"},
        {a + " " + a + " --max-diff 101%", "--max-diff takes a share 0..1 or 0%..100%"},
        {a + " " + a + " --max-diff", "--max-diff needs a value"},
        {a + " " + a + " --frobnicate", "unknown option --frobnicate"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.arguments);
        std::string output;
        // Status 2 is shared with unreadable files, so the message and the usage text have to tell
        // the two apart.
        EXPECT_EQ(compare(b.arguments, output), 2);
        EXPECT_NE(output.find(b.message), std::string::npos) << output;
        EXPECT_NE(output.find("usage: ofcompare"), std::string::npos) << output;
    }
    std::string output;
    // The counterpart to the rows above: the same files with a well-formed percentage pass, so the
    // refusals come from the values and not from the option itself.
    EXPECT_EQ(compare(a + " " + a + " --max-diff 0.5%", output), 0) << output;
}

// Each picture is compared with itself, where a plain byte comparison would find nothing wrong. A
// pass must therefore depend on the picture being valid first.
TEST(ImageCompare, MalformedPixelsNeverPass) {
    ofPixels shortData = picture();
    // Ten bytes where the width, height and channels promise 400; trusting those numbers would
    // read past the end of the data.
    shortData.data.resize(10);
    ofPixels oddLayout = picture();
    // Here there are more than enough bytes, so only the check of the channel count can turn it
    // down.
    oddLayout.channels = 2;
    for (const ofPixels& bad : {ofPixels(), shortData, oddLayout}) {
        EXPECT_FALSE(ofCompareImages(bad, bad).passed);
        ofPixels diff;
        EXPECT_FALSE(ofMakeDiffImage(bad, bad, {}, diff));
    }
}

}  // namespace
