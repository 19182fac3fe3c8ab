// The particle demo end to end: the real `particles` binary on a private X server, looked at
// through screenshots from the server and ended by a real Escape key press.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Sketch.h"
#include "ofBitmapFont.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// ---- The status line --------------------------------------------------------------------------
// "Particle Size: " and the count, drawn at (20, 20) in the 8x13 font. A glyph record is 8 pixels
// wide and 14 rows high, bottom row first, with its origin 3 rows above its bottom: with the
// baseline on the pixel boundary y = 20, record row r covers the pixel row 22 - r (rows 0..2
// hang below the baseline, the baseline row 3 is pixel row 19, the top row 13 is pixel row 9).
// Cell i starts at x = 20 + 8 i, the record's most significant bit leftmost.

const std::string kPrefix = "Particle Size: ";
constexpr int kTextX = 20;
constexpr int kBottomRowY = 22;
constexpr int kCellWidth = 8;
constexpr int kCellRows = 14;
constexpr int kMaxDigits = 3;  // the count is 1..200

int cellLeft(int cell) { return kTextX + kCellWidth * cell; }

// Whether the pixels of cell `cell` are exactly the record of `code`: black where a bit is
// set, white where it is clear. An empty reason means they are.
std::string compareCell(const sketch::Image& shot, int cell, int code) {
    const unsigned char* record = bmpChar_8x13_Map[code];
    if (record == nullptr) return "the font has no record for code " + std::to_string(code);
    for (int row = 0; row < kCellRows; ++row) {
        const unsigned char bits = record[1 + row];
        for (int column = 0; column < kCellWidth; ++column) {
            const bool ink = (bits >> (7 - column)) & 1;
            const int x = cellLeft(cell) + column;
            const int y = kBottomRowY - row;
            if (shot.at(x, y) != (ink ? kBlack : kWhite)) {
                char where[96];
                snprintf(where, sizeof where, "pixel (%d, %d) is 0x%06X, the glyph wants %s", x, y,
                         shot.at(x, y), ink ? "black" : "white");
                return where;
            }
        }
    }
    return "";
}

struct StatusLine {
    std::string problem;  // empty when the line reads as a whole
    int count = -1;
};

// Reads the status line from a screenshot: the prefix cell by cell against the font's records,
// then the digits of the count, each cell matched against the ten digit records, up to the
// first blank cell; the cell after that must be blank too.
StatusLine readStatusLine(const sketch::Image& shot) {
    StatusLine line;
    int ink = 0;
    for (size_t i = 0; i < kPrefix.size(); ++i) {
        const std::string mismatch = compareCell(shot, static_cast<int>(i), kPrefix[i]);
        if (!mismatch.empty()) {
            line.problem = "cell " + std::to_string(i) + " ('" + kPrefix.substr(i, 1) +
                           "') does not match its glyph: " + mismatch;
            return line;
        }
    }
    for (int y = kBottomRowY - kCellRows + 1; y <= kBottomRowY; ++y)
        for (int x = kTextX; x < cellLeft(static_cast<int>(kPrefix.size())); ++x)
            ink += shot.at(x, y) == kBlack;
    if (ink == 0) {
        line.problem = "the prefix cells are blank: no text was drawn";
        return line;
    }

    std::string digits;
    int cell = static_cast<int>(kPrefix.size());
    for (; static_cast<int>(digits.size()) <= kMaxDigits; ++cell) {
        if (compareCell(shot, cell, ' ').empty()) break;
        char digit = 0;
        for (char d = '0'; d <= '9' && !digit; ++d)
            if (compareCell(shot, cell, d).empty()) digit = d;
        if (!digit) {
            line.problem = "cell " + std::to_string(cell) + " is neither a digit nor blank";
            return line;
        }
        digits += digit;
    }
    if (digits.empty() || static_cast<int>(digits.size()) > kMaxDigits) {
        line.problem =
            "the count has " + std::to_string(digits.size()) + " digits: \"" + digits + "\"";
        return line;
    }
    if (!compareCell(shot, cell + 1, ' ').empty()) {
        line.problem = "ink after the count, in cell " + std::to_string(cell + 1);
        return line;
    }
    if (digits[0] == '0') {
        line.problem = "the count \"" + digits + "\" has a leading zero";
        return line;
    }
    line.count = std::stoi(digits);
    return line;
}

// Whether a pixel lies in the status line's cells (with room for a three-digit count).
bool inStatusLine(int x, int y) {
    return x >= kTextX && x < cellLeft(static_cast<int>(kPrefix.size()) + kMaxDigits + 1) &&
           y >= kBottomRowY - kCellRows + 1 && y <= kBottomRowY;
}

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sketch.ready()) << sketch.problem();
        ASSERT_TRUE(sketch.start(PARTICLES_BINARY)) << sketch.problem();
        window = sketch.waitForWindow(kWidth, kHeight);
        ASSERT_NE(window, 0u) << sketch.problem() << "\nstderr:\n" << sketch.errors();
        // With no window manager the window sits at (-1, -1), one column and one row off the
        // screen, and the server hands out pixels only of a window wholly on it.
        ASSERT_EQ(sketch.xdotool({"windowmove", std::to_string(window), "0", "0"}), 0)
            << sketch.problem();
        sketch::Geometry placed;
        ASSERT_TRUE(sketch.waitForGeometry(window, {0, 0, kWidth, kHeight, 0, true}, &placed))
            << "at (" << placed.x << ", " << placed.y << ")";
    }

    void TearDown() override {
        if (HasFailure() && !shot.empty()) {
            const std::string name =
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".png";
            if (sketch.savePng(shot, name)) printf("screenshot saved as %s\n", name.c_str());
        }
    }

    sketch::Sketch sketch;
    unsigned long window = 0;
    sketch::Image shot;
};

// ---- Tests ----------------------------------------------------------------------------------

// A particle can drift over the status line for a few frames, so the screenshots are taken
// until one shows the line clear (one does within a few frames), and the whole picture is
// judged on that one.
TEST_F(ParticlesTest, ShowsBlackParticlesAroundTheCentreUnderTheStatusLineOnWhite) {
    // A couple of seconds of frames first, so the picture shows a grown population that has
    // spread, not the first few particles at the centre.
    usleep(2000 * 1000);
    StatusLine line;
    int shots = 0;
    for (int attempt = 0; attempt < 200 && line.count < 0; ++attempt) {
        if (attempt > 0) usleep(100 * 1000);
        ASSERT_TRUE(sketch.running()) << "the demo ended by itself\nstderr:\n" << sketch.errors();
        shot = sketch.grab(window);
        if (shot.empty()) continue;
        ++shots;
        line = readStatusLine(shot);
    }
    ASSERT_FALSE(shot.empty()) << sketch.problem();
    ASSERT_EQ(line.problem, "") << "after " << shots << " screenshots";
    RecordProperty("count", line.count);
    EXPECT_GE(line.count, 1);
    EXPECT_LE(line.count, 200);

    // Filled circles and bitmap text in black on white: no other colour anywhere.
    int other = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t pixel = shot.at(x, y);
            if (pixel != kWhite && pixel != kBlack && other++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    EXPECT_EQ(other, 0) << "first at (" << firstX << ", " << firstY << "): 0x" << std::hex
                        << shot.at(firstX, firstY);
    EXPECT_GT(shot.count(kWhite), kWidth * kHeight * 3 / 4) << "the background is not white";

    // A particle is born at (512, 384) every frame and has moved about a pixel when first
    // drawn, so the newest ones always cover pixels right next to the centre.
    int nearCentre = 0;
    for (int y = 384 - 12; y <= 384 + 12; ++y)
        for (int x = 512 - 12; x <= 512 + 12; ++x) nearCentre += shot.at(x, y) == kBlack;
    EXPECT_GT(nearCentre, 0) << "no black pixel within 12 pixels of the centre";

    // A single particle may travel across the whole window over its life (up to about 640
    // pixels each way), but they leave the centre in every direction alike and the young, large
    // ones are near it: the ink's centroid stays within a few tens of pixels of the centre
    // (a simulation of 3 million frames never saw it further than 35).
    double sumX = 0;
    double sumY = 0;
    int ink = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (shot.at(x, y) != kBlack || inStatusLine(x, y)) continue;
            sumX += x;
            sumY += y;
            ++ink;
        }
    }
    ASSERT_GT(ink, 0);
    const double centroidX = sumX / ink;
    const double centroidY = sumY / ink;
    EXPECT_LT(std::hypot(centroidX - 512.0, centroidY - 384.0), 64.0)
        << "the particles' ink is centred on (" << centroidX << ", " << centroidY << ")";
}

TEST_F(ParticlesTest, EscapeEndsItWithStatusZeroAndNoOutput) {
    // Keyboard focus follows the pointer: it goes over the window first.
    ASSERT_EQ(sketch.xdotool({"mousemove", "--window", std::to_string(window), "512", "384"}), 0)
        << sketch.problem();
    ASSERT_TRUE(sketch.running()) << "the demo ended by itself\nstderr:\n" << sketch.errors();
    ASSERT_EQ(sketch.xdotool({"key", "Escape"}), 0) << sketch.problem();

    const sketch::Exit end = sketch.waitForExit();
    ASSERT_TRUE(end.ended) << sketch.problem();
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal << "\nstderr:\n"
                            << sketch.errors();
    EXPECT_EQ(end.status, 0) << "stderr:\n" << sketch.errors();
    EXPECT_EQ(sketch.output(), "");
}

}  // namespace
