// Translating, rotating and scaling on the real window, and the matrix stack with its guards:
// where a rectangle lands after each transform (read back with glReadPixels), the matrix after a
// push and pop (glGet), and what unbalanced pops and overflowing pushes leave.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "GlWindow.h"
#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofTransforms.h"

namespace {

// The window size in pixels: SetUp maps the viewport to it, and blackInk starts its search from
// it.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint32_t kBlack = 0x000000;

// The black pixels: how many and their bounding box, [left, right) x [top, bottom).
struct Ink {
    // Comparing the count as well as the box pins the shape: a 20 by 10 rectangle gives 200
    // pixels, the full area of its box, so a hole or a slanted edge fails even when the box is
    // right.
    int count, left, top, right, bottom;
    bool operator==(const Ink& o) const {
        return count == o.count && left == o.left && top == o.top && right == o.right &&
               bottom == o.bottom;
    }
};

// Lets gtest print both sides of a failed comparison in words.
std::ostream& operator<<(std::ostream& os, const Ink& ink) {
    return os << ink.count << " pixels in [" << ink.left << ", " << ink.right << ") x [" << ink.top
              << ", " << ink.bottom << ")";
}

Ink blackInk() {
    const glwindow::Image image = glwindow::readWindow();
    // The box starts inside out, so the first black pixel sets all four sides. With no black pixel
    // it stays that way: count 0, left 1024, top 768, right and bottom 0.
    Ink ink{0, kWidth, kHeight, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) == kBlack) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                // One past the pixel, because right and bottom are exclusive.
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

std::vector<double> modelview() { return glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16); }

// GL counts the base matrix, so the depth is 1 when nothing has been pushed.
GLint modelviewDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

// Counts the prefix, not lines, so a message that spans lines still counts once.
int warnings(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("OF_WARNING: "); at != std::string::npos;
         at = log.find("OF_WARNING: ", at + 1))
        ++n;
    return n;
}

class Transforms : public ::testing::Test {
protected:
    void SetUp() override {
        glwindow::open();
        glViewport(0, 0, kWidth, kHeight);
        ofSetupScreen();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ofFill();
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofSetColor(0, 0, 0);
        // A fatal failure here makes gtest skip the test body, so no test runs on top of leftover
        // matrices.
        ASSERT_EQ(modelviewDepth(), 1);
    }
    // Drops what a failed test left pushed, down to the base matrix. glPopMatrix works on the
    // current matrix mode, so a test must end in GL_MODELVIEW or this loop would not finish.
    void TearDown() override {
        while (modelviewDepth() > 1) glPopMatrix();
        ofSetColor(255, 255, 255);
    }
};

TEST_F(Transforms, MoveARectWhereTheArithmeticSays) {
    struct Case {
        // Shown through SCOPED_TRACE when a case fails.
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything.
        void (*transform)();
        float x, y, w, h;  // the rect drawn afterwards
        Ink expected;
    };
    // GL multiplies each new transform on the right, so the last call acts on the rectangle first.
    const Case cases[] = {
        {"none", [] {}, 100, 100, 20, 10, {200, 100, 100, 120, 110}},
        {"translate", [] { ofTranslate(50, 20); }, 100, 100, 20, 10, {200, 150, 120, 170, 130}},
        // (x, y) turns to (-y, x): clockwise on screen, with y downwards.
        {"rotate 90 about the translated origin",
         [] {
             ofTranslate(300, 300);
             // The corner (20, 10) turns to (-10, 20), so x runs from 290 to 300 and y from 300 to
             // 320.
             ofRotate(90);
         },
         0,
         0,
         20,
         10,
         {200, 290, 300, 300, 320}},
        {"rotate -90 about an explicit z axis",
         [] {
             ofTranslate(300, 300);
             // The other way round, (x, y) turns to (y, -x): the corner (20, 10) lands at (310,
             // 280).
             ofRotate(-90, 0, 0, 1);
         },
         0,
         0,
         20,
         10,
         {200, 300, 280, 310, 300}},
        {"rotate 180",
         [] {
             ofTranslate(500, 500);
             ofRotate(180);
         },
         0,
         0,
         20,
         10,
         {200, 480, 490, 500, 500}},
        {"scale", [] { ofScale(2, 3); }, 10, 10, 10, 10, {600, 20, 30, 40, 60}},
        {"scale by -1 mirrors",
         [] {
             ofTranslate(400, 0);
             // x from 10 to 30 becomes -30 to -10, then 370 to 390 after the move.
             ofScale(-1, 1);
         },
         10,
         10,
         20,
         10,
         {200, 370, 10, 390, 20}},
        {"translate then scale",
         [] {
             ofTranslate(100, 100);
             // Scaled first, then moved: 10 * 4 + 100 = 140 and 20 * 4 + 100 = 180.
             ofScale(4, 2);
         },
         10,
         10,
         10,
         10,
         {800, 140, 120, 180, 140}},
        {"scale then translate: the move is scaled",
         [] {
             ofScale(4, 2);
             // Moved first, then scaled: (10 + 100) * 4 = 440 and (20 + 100) * 4 = 480.
             ofTranslate(100, 100);
         },
         10,
         10,
         10,
         10,
         {800, 440, 220, 480, 240}},
        {"a zero axis turns nothing",
         [] { ofRotate(45, 0, 0, 0); },
         100,
         100,
         20,
         10,
         {200, 100, 100, 120, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        // The push and pop keep one case's transform out of the next.
        ofPushMatrix();
        c.transform();
        ofRect(c.x, c.y, c.w, c.h);
        ofPopMatrix();
        EXPECT_EQ(blackInk(), c.expected);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(Transforms, PushAndPopRestoreTheMatrixExactly) {
    // Starting away from the identity means a pop that merely reset the matrix would be noticed.
    ofTranslate(3.25f, -7.5f);
    const std::vector<double> outer = modelview();
    ofPushMatrix();
    ofTranslate(123.4f, 56.7f, 8.9f);
    ofRotate(33.3f);
    ofPushMatrix();
    const std::vector<double> inner = modelview();
    ofScale(0.3f, 7.0f, -2.0f);
    ofRotate(12.0f, 1.0f, 2.0f, 3.0f);
    // Without a real change here, the comparison after the pop would prove nothing.
    EXPECT_NE(modelview(), inner);
    EXPECT_EQ(modelviewDepth(), 3);
    ofPopMatrix();
    // Exact equality is fair: a pop brings back the saved matrix and recomputes nothing.
    EXPECT_EQ(modelview(), inner);
    ofPopMatrix();
    EXPECT_EQ(modelview(), outer);
    EXPECT_EQ(modelviewDepth(), 1);
}

TEST_F(Transforms, UnbalancedPopsAndOverflowingPushesAreCaughtBeforeGl) {
    GLint max = 0;
    // The limit depends on the GL implementation, so the counts below are worked out from it.
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &max);
    ofTranslate(10, 20);
    const std::vector<double> start = modelview();

    ::testing::internal::CaptureStdout();
    ofPopMatrix();
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(warnings(log), 1) << log;
    EXPECT_EQ(modelview(), start);
    // A pop that reached GL at depth 1 would have left GL_STACK_UNDERFLOW here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Every push GL's stack holds succeeds; each one past it warns once and changes nothing.
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < max + 5; ++i) {
        ofPushMatrix();
        ofTranslate(1, 0);
    }
    log = ::testing::internal::GetCapturedStdout();
    // From depth 1 only max - 1 pushes fit, so max + 5 attempts leave 6 over. With a limit of 32,
    // 31 succeed and 6 of the 37 warn.
    EXPECT_EQ(warnings(log), 6) << log;
    EXPECT_EQ(modelviewDepth(), max);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int i = 0; i < max - 1; ++i) ofPopMatrix();
    // The first push came before the first move, so the base matrix was never touched; moves made
    // after refused pushes went into the top matrix and left with it.
    EXPECT_EQ(modelview(), start);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Transforms, OutsideTheModelviewModeTheStackIsLeftAlone) {
    glMatrixMode(GL_PROJECTION);
    GLint projectionDepth = 0;
    ::testing::internal::CaptureStdout();
    ofPushMatrix();
    ofPopMatrix();
    const std::string log = ::testing::internal::GetCapturedStdout();
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    // Restored before the checks, since TearDown pops in the current mode.
    glMatrixMode(GL_MODELVIEW);
    // One warning each for the push and the pop. The depths alone would not tell, as a balanced
    // pair also ends at 1.
    EXPECT_EQ(warnings(log), 2) << log;
    EXPECT_EQ(projectionDepth, 1);
    EXPECT_EQ(modelviewDepth(), 1);
}

TEST_F(Transforms, NonFiniteArgumentsLeaveTheMatrixAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<double> start = modelview();
    ::testing::internal::CaptureStdout();
    ofTranslate(nan, 0);
    ofTranslate(0, inf, 0);
    ofTranslate(0, 0, -inf);
    ofRotate(nan);
    ofRotate(inf);
    ofRotate(10, nan, 0, 1);
    ofScale(inf, 1);
    ofScale(1, nan);
    ofScale(1, 1, -inf);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Three calls each to translate, rotate and scale, each with one bad argument.
    EXPECT_EQ(warnings(log), 9) << log;
    // This also catches a NaN that got into the matrix, since NaN equals nothing.
    EXPECT_EQ(modelview(), start);
}

}  // namespace
