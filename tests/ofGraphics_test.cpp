// The drawing layer on the real window: graphic defaults, colour, background, the pixel
// projection and circles, drawn by Mesa under Xvfb and read back with glGet and glReadPixels.
//
// Most cases share the process's one window and start from the state the Drawing fixture sets.
// Two behaviours exist only in a process that has not drawn yet (the defaults a sketch finds
// after ofSetupOpenGL, and the first circle building its table); those cases run their checks
// in a freshly started copy of this binary, so they hold whether ctest runs each case on its
// own or the binary runs all of them in one process.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "GlWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// ---- Checks that run in a fresh process ----------------------------------------------------

// Collects failed checks as text. gtest's assertions do not report back from the copy of the
// binary that a fresh-process case runs in, so its checks go through this instead.
class Checks {
public:
    void expect(bool ok, const std::string& what) {
        if (!ok) failures_ += what + "\n";
    }
    void expectEq(const std::string& what, double actual, double expected) {
        if (actual == expected) return;
        std::ostringstream line;
        line.precision(9);
        line << what << ": " << actual << ", expected " << expected << "\n";
        failures_ += line.str();
    }
    const std::string& failures() const { return failures_; }

private:
    std::string failures_;
};

// Runs body in a new copy of this test binary (gtest's "threadsafe" death-test style starts one
// with exec, not fork), where the runtime's statics hold their initial values and no window is
// open yet. The copy prints what failed and exits 0 only if nothing did.
void expectInFreshProcess(void (*body)(Checks&)) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Checks checks;
            body(checks);
            std::fputs(checks.failures().c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(checks.failures().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- GL read-back helpers ------------------------------------------------------------------

bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

std::vector<float> floats(GLenum name, int count) {
    std::vector<float> values(count);
    glGetFloatv(name, values.data());
    return values;
}

// The client vertex array GL was last given: two floats a point after ofCircle.
const float* vertexArray() {
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    return static_cast<const float*>(pointer);
}

// The window as a sketch draws in it: full viewport, pixel projection, cleared to white.
void startFrame() {
    glViewport(0, 0, kWidth, kHeight);
    ofSetupScreen();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// ---- Circle geometry -----------------------------------------------------------------------

// The unit circle of n points as the table must hold it: the step is 2π / n in double rounded
// once to float, and the angle is a float sum of steps, so its rounding grows along the table.
std::vector<float> unitCircle(int n) {
    std::vector<float> points(2 * static_cast<size_t>(n));
    const float step = static_cast<float>(6.283185307179586 / static_cast<double>(n));
    float angle = 0.0f;
    for (int i = 0; i < n; ++i) {
        points[2 * i] = cosf(angle);
        points[2 * i + 1] = sinf(angle);
        angle += step;
    }
    return points;
}

// The polygon ofCircle must hand to GL for this centre and radius.
std::vector<float> circlePolygon(float x, float y, float radius, int n) {
    std::vector<float> points = unitCircle(n);
    for (int i = 0; i < n; ++i) {
        points[2 * i] = radius * points[2 * i] + x;
        points[2 * i + 1] = radius * points[2 * i + 1] + y;
    }
    return points;
}

// The leading points of the vertex array GL was given, against the expected ones. Each
// coordinate may differ from its expected value by a few units in its last place only, so an
// angle that drifts differently along the table (i * step, a float step) shows.
::testing::AssertionResult drawnVerticesAre(const std::vector<float>& expected) {
    const float* drawn = vertexArray();
    if (drawn == nullptr) return ::testing::AssertionFailure() << "no vertex array";
    for (size_t i = 0; i < expected.size(); ++i) {
        const float tolerance =
            4.0f * std::numeric_limits<float>::epsilon() * std::abs(expected[i]);
        if (!(std::abs(drawn[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << "point " << i / 2 << (i % 2 ? " y " : " x ")
                                                 << drawn[i] << ", expected " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Signed distance from (px, py) to the boundary of a convex polygon whose points run
// counter-clockwise in model coordinates (x right, y down, as the unit table does): negative
// inside. The largest distance to an edge line: exact inside, never too large outside.
double edgeDistance(const std::vector<float>& polygon, double px, double py) {
    const size_t n = polygon.size() / 2;
    double distance = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
        const double ax = polygon[2 * i], ay = polygon[2 * i + 1];
        const double bx = polygon[2 * ((i + 1) % n)], by = polygon[2 * ((i + 1) % n) + 1];
        const double dx = bx - ax, dy = by - ay;
        distance = std::max(distance, ((px - ax) * dy - (py - ay) * dx) / std::hypot(dx, dy));
    }
    return distance;
}

double polygonArea(const std::vector<float>& polygon) {
    const size_t n = polygon.size() / 2;
    double twice = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        twice += double{polygon[2 * i]} * polygon[2 * j + 1] -
                 double{polygon[2 * j]} * polygon[2 * i + 1];
    }
    return std::abs(twice) / 2.0;
}

double polygonPerimeter(const std::vector<float>& polygon) {
    const size_t n = polygon.size() / 2;
    double length = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        length +=
            std::hypot(polygon[2 * j] - polygon[2 * i], polygon[2 * j + 1] - polygon[2 * i + 1]);
    }
    return length;
}

// ---- The shared fixture --------------------------------------------------------------------

// The process's window, a fresh white frame with the pixel projection, white ink, filled shapes
// without smoothing, automatic clearing on, blending and line smoothing off. TearDown puts back
// what a case may have changed, so that the next case in the same process starts alike.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        glwindow::open();
        resetState();
        startFrame();
    }
    void TearDown() override {
        resetState();
        ofAppGlutWindow::resize_cb(kWidth, kHeight);
    }

private:
    static void resetState() {
        ofFill();
        ofDisableSmoothing();
        ofSetBackgroundAuto(true);
        ofSetColor(255, 255, 255);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        glEnableClientState(GL_VERTEX_ARRAY);
    }
};

// ---- Graphic defaults ----------------------------------------------------------------------

// What ofSetupGraphicDefaults leaves: only the vertex array among the client arrays, no blending
// or smoothing, a grey background kept for the frame loop's clear, opaque white ink.
void checkGraphicDefaults(Checks& checks, const std::vector<float>& clearColourBefore) {
    // Automatic clearing is on, so the grey background is only stored, not sent to GL.
    const std::vector<float> clear = floats(GL_COLOR_CLEAR_VALUE, 4);
    for (int i = 0; i < 4; ++i)
        checks.expectEq("GL clear colour " + std::to_string(i), clear[i], clearColourBefore[i]);
    for (int i = 0; i < 3; ++i)
        checks.expectEq("bgColor " + std::to_string(i), bgColor[i], 200.0f / 255.0f);
    checks.expectEq("bgColor alpha", bgColor[3], 1.0);
    checks.expect(ofBgColorPtr() == bgColor, "ofBgColorPtr points at bgColor");
    checks.expect(ofbClearBg(), "automatic clearing on");

    const std::vector<float> colour = floats(GL_CURRENT_COLOR, 4);
    for (int i = 0; i < 4; ++i) checks.expectEq("GL colour " + std::to_string(i), colour[i], 1.0);
    checks.expectEq("style red", currentStyle.color.r, 255.0);
    checks.expectEq("style alpha", currentStyle.color.a, 255.0);

    checks.expect(enabled(GL_VERTEX_ARRAY), "vertex array enabled");
    checks.expect(!enabled(GL_NORMAL_ARRAY), "normal array disabled");
    checks.expect(!enabled(GL_COLOR_ARRAY), "colour array disabled");
    checks.expect(!enabled(GL_TEXTURE_COORD_ARRAY), "texture coordinate array disabled");
    checks.expect(!enabled(GL_BLEND), "blending disabled");
    checks.expect(!currentStyle.bBlending, "style blending off");
    checks.expect(!currentStyle.bSmoothing, "style smoothing off");
    checks.expect(!bSmoothHinted, "smoothing not hinted");
}

TEST(GraphicDefaults, AreWhatASketchFindsAfterTheWindowOpens) {
    expectInFreshProcess([](Checks& checks) {
        // Before any window: the static initial state.
        for (int i = 0; i < 4; ++i)
            checks.expectEq("initial bgColor " + std::to_string(i), bgColor[i], 0.0);
        checks.expectEq("initial style alpha", currentStyle.color.a, 255.0);
        checks.expectEq("initial winding mode", currentStyle.windingMode, 100130);

        glwindow::open();  // ofSetupOpenGL, which applies the defaults after creating the window
        checkGraphicDefaults(checks, {0.0f, 0.0f, 0.0f, 0.0f});  // GL's initial clear colour
    });
}

TEST_F(Drawing, GraphicDefaultsResetADirtyState) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_BLEND);
    currentStyle.bBlending = true;
    ofEnableSmoothing();
    ofBackground(1, 2, 3);
    ofSetColor(10, 20, 30, 40);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);

    ofSetupGraphicDefaults();

    Checks checks;
    checkGraphicDefaults(checks, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(checks.failures(), "");
}

// ---- Colour --------------------------------------------------------------------------------

TEST_F(Drawing, SetColorClampsEachComponentAndMirrorsItInTheStyle) {
    struct Case {
        bool withAlpha;  // the four-argument form
        int r, g, b, a;
        float gl[4];  // what GL must hold, 0..1
    };
    const Case cases[] = {
        {false, 300, -5, 128, 0, {1.0f, 0.0f, 128.0f / 255.0f, 1.0f}},
        {false, 0, 0, 0, 0, {0.0f, 0.0f, 0.0f, 1.0f}},
        {false, INT_MIN, INT_MAX, 254, 0, {0.0f, 1.0f, 254.0f / 255.0f, 1.0f}},
        {true, 10, 20, 30, 40, {10.0f / 255.0f, 20.0f / 255.0f, 30.0f / 255.0f, 40.0f / 255.0f}},
        {true, 256, 255, 1, 0, {1.0f, 1.0f, 1.0f / 255.0f, 0.0f}},
        {true, INT_MAX, INT_MIN, -1, INT_MAX, {1.0f, 0.0f, 0.0f, 1.0f}},
        {true, 5, 6, 7, INT_MIN, {5.0f / 255.0f, 6.0f / 255.0f, 7.0f / 255.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ofSetColor(" << c.r << ", " << c.g << ", " << c.b
                     << (c.withAlpha ? ", " + std::to_string(c.a) : std::string()) << ")");
        // A translucent colour first: the three-argument form must make it opaque again.
        ofSetColor(9, 9, 9, 3);
        if (c.withAlpha) {
            ofSetColor(c.r, c.g, c.b, c.a);
        } else {
            ofSetColor(c.r, c.g, c.b);
        }
        const std::vector<float> gl = floats(GL_CURRENT_COLOR, 4);
        const float style[4] = {currentStyle.color.r, currentStyle.color.g, currentStyle.color.b,
                                currentStyle.color.a};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(gl[i], c.gl[i]) << "GL component " << i;
            EXPECT_FLOAT_EQ(style[i], c.gl[i] * 255.0f) << "style component " << i;
        }
    }
}

TEST_F(Drawing, ColourRecordsGreysAndHexSetTheColourClamped) {
    struct Case {
        const char* name;
        void (*set)();
        float style[4];  // what the style must hold, 0..255; GL holds it / 255
    };
    const Case cases[] = {
        {"record", [] { ofSetColor(ofColor(10, 20, 30, 40)); }, {10, 20, 30, 40}},
        {"record, fractional",
         [] { ofSetColor(ofColor(12.5f, 0.25f, 254.75f)); },
         {12.5f, 0.25f, 254.75f, 255}},
        {"record, out of range",
         [] { ofSetColor(ofColor(-1, 300, 1e30f, -1e30f)); },
         {0, 255, 255, 0}},
        {"record with NaN",
         [] {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             ofSetColor(ofColor(nan, 5, nan, nan));
         },
         {0, 5, 0, 0}},
        {"grey", [] { ofSetColor(77); }, {77, 77, 77, 255}},
        {"grey, out of range", [] { ofSetColor(-5); }, {0, 0, 0, 255}},
        {"hex", [] { ofSetHexColor(0x12AB7F); }, {0x12, 0xAB, 0x7F, 255}},
        {"hex, high bits ignored",
         [] { ofSetHexColor(static_cast<int>(0xFF00FF80)); },
         {0x00, 0xFF, 0x80, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofSetColor(9, 9, 9, 3);
        c.set();
        const std::vector<float> gl = floats(GL_CURRENT_COLOR, 4);
        const float style[4] = {currentStyle.color.r, currentStyle.color.g, currentStyle.color.b,
                                currentStyle.color.a};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(style[i], c.style[i]) << "style component " << i;
            EXPECT_FLOAT_EQ(gl[i], c.style[i] / 255.0f) << "GL component " << i;
        }
    }
}

TEST(ColourFromHsb, GoesRoundTheColourCircle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float h, s, b, a;
        float rgba[4];
    };
    const Case cases[] = {
        {0, 255, 255, 255, {255, 0, 0, 255}},         // red
        {42.5f, 255, 255, 255, {255, 255, 0, 255}},   // yellow
        {85, 255, 255, 255, {0, 255, 0, 255}},        // green
        {127.5f, 255, 255, 255, {0, 255, 255, 255}},  // cyan
        {170, 255, 255, 255, {0, 0, 255, 255}},       // blue
        {212.5f, 255, 255, 255, {255, 0, 255, 255}},  // magenta
        {255, 255, 255, 255, {255, 0, 0, 255}},       // round to red again
        {-85, 255, 255, 255, {0, 0, 255, 255}},       // wraps: as 170
        {85 + 255 * 4, 255, 255, 255, {0, 255, 0, 255}},
        {21.25f, 255, 255, 100, {255, 127.5f, 0, 100}},  // orange, translucent
        {100, 0, 200, 255, {200, 200, 200, 255}},        // no saturation: grey
        {100, 255, 0, 255, {0, 0, 0, 255}},              // no brightness: black
        {0, 127.5f, 255, 255, {255, 127.5f, 127.5f, 255}},
        {0, 510, -4, 999, {0, 0, 0, 255}},  // clamped
        {nan, 255, 255, nan, {255, 0, 0, 0}},
        {0, nan, nan, 255, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "fromHsb(" << c.h << ", " << c.s << ", " << c.b << ", " << c.a << ")");
        const ofColor colour = ofColor::fromHsb(c.h, c.s, c.b, c.a);
        EXPECT_NEAR(colour.r, c.rgba[0], 0.01f);
        EXPECT_NEAR(colour.g, c.rgba[1], 0.01f);
        EXPECT_NEAR(colour.b, c.rgba[2], 0.01f);
        EXPECT_NEAR(colour.a, c.rgba[3], 0.01f);
    }
}

// ---- Background ----------------------------------------------------------------------------

TEST_F(Drawing, BackgroundFromARecordIsClampedAndKeepsItsAlpha) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ofSetBackgroundAuto(false);
    ofBackground(ofColor(51, 300, nan, 102));
    EXPECT_FLOAT_EQ(bgColor[0], 0.2f);
    EXPECT_FLOAT_EQ(bgColor[1], 1.0f);
    EXPECT_EQ(bgColor[2], 0.0f);
    EXPECT_FLOAT_EQ(bgColor[3], 0.4f);
    // Without automatic clearing the window is cleared to it at once.
    const glwindow::Image image = glwindow::readWindow();
    EXPECT_EQ(image.count(0x33FF00), kWidth * kHeight);
    ofSetBackgroundAuto(true);
    ofBackground(ofColor(255, 128, 0));
    EXPECT_FLOAT_EQ(bgColor[1], 128.0f / 255.0f);
    EXPECT_EQ(bgColor[3], 1.0f);
    EXPECT_EQ(glwindow::readWindow().count(0x33FF00), kWidth * kHeight) << "stored only";
}

TEST_F(Drawing, BackgroundWithAutomaticClearingIsOnlyStoredUnclamped) {
    struct Case {
        int r, g, b;
    };
    const Case cases[] = {{300, 0, -51}, {255, 128, 0}, {INT_MAX, INT_MIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ofBackground(" << c.r << ", " << c.g << ", " << c.b << ")");
        glClearColor(0.25f, 0.5f, 0.75f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        ofBackground(c.r, c.g, c.b);

        EXPECT_FLOAT_EQ(bgColor[0], static_cast<float>(c.r) / 255.0f);
        EXPECT_FLOAT_EQ(bgColor[1], static_cast<float>(c.g) / 255.0f);
        EXPECT_FLOAT_EQ(bgColor[2], static_cast<float>(c.b) / 255.0f);
        EXPECT_EQ(bgColor[3], 1.0f);
        // No GL call: neither the clear colour nor the pixels change until the frame loop clears.
        EXPECT_EQ(floats(GL_COLOR_CLEAR_VALUE, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f}));
        const glwindow::Image image = glwindow::read(0, 0, 64, 64);
        EXPECT_EQ(image.count(image.at(0, 0)), 64 * 64);
        EXPECT_NE(image.at(0, 0), kWhite);
        EXPECT_NE(image.at(0, 0), kBlack);
    }
}

TEST_F(Drawing, BackgroundWithoutAutomaticClearingClearsAtOnce) {
    // Depth written away from the clear depth, to see that the depth buffer is cleared too.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    ofSetBackgroundAuto(false);
    ASSERT_FALSE(ofbClearBg());

    ofBackground(10, -51, 300);  // GL clamps the components when it clears

    EXPECT_FLOAT_EQ(bgColor[2], 300.0f / 255.0f);
    const glwindow::Image image = glwindow::readWindow();
    EXPECT_EQ(image.count(0x0A00FF), kWidth * kHeight);
    float depth = 0.0f;
    glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
}

// ---- Pixel projection ----------------------------------------------------------------------

// A model point through the current matrices and viewport, in GL window coordinates (y up).
std::vector<double> project(double x, double y, double z) {
    const std::vector<double> modelview = glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16);
    const std::vector<double> projection = glwindow::getDoubles(GL_PROJECTION_MATRIX, 16);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<double> window(3);
    gluProject(x, y, z, modelview.data(), projection.data(), viewport, &window[0], &window[1],
               &window[2]);
    return window;
}

TEST_F(Drawing, SetupScreenMapsModelUnitsToWindowPixelsFromTheTopLeft) {
    // Two sizes: the projection follows the size cached when it is called.
    const int sizes[][2] = {{kWidth, kHeight}, {640, 480}};
    for (const auto& size : sizes) {
        const double w = size[0], h = size[1];
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        ofAppGlutWindow::resize_cb(size[0], size[1]);
        glViewport(0, 0, size[0], size[1]);
        // Leftovers in both matrices and another matrix mode: the set-up must replace them all.
        glMatrixMode(GL_PROJECTION);
        glOrtho(-3, 5, -7, 11, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glRotatef(33.0f, 1.0f, 2.0f, 3.0f);
        glMatrixMode(GL_TEXTURE);

        ofSetupScreen();

        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        struct Mapping {
            double x, y;    // model point at z = 0
            double wx, wy;  // GL window coordinates, y up
        };
        const Mapping mappings[] = {{0, 0, 0, h},
                                    {w, h, w, 0},
                                    {w, 0, w, h},
                                    {0, h, 0, 0},
                                    {w / 2, h / 4, w / 2, h * 3 / 4}};
        for (const Mapping& m : mappings) {
            const std::vector<double> window = project(m.x, m.y, 0.0);
            EXPECT_NEAR(window[0], m.wx, 1e-3) << "model (" << m.x << ", " << m.y << ")";
            EXPECT_NEAR(window[1], m.wy, 1e-3) << "model (" << m.x << ", " << m.y << ")";
            // The plane z = 0 lies at distance d from the eye, near d / 10, far 10 d: its depth
            // is 10 / 11 whatever d is.
            EXPECT_NEAR(window[2], 10.0 / 11.0, 1e-5) << "model (" << m.x << ", " << m.y << ")";
        }
    }
}

TEST_F(Drawing, SetupScreenDrawsATenUnitSquareOnTenByTenPixels) {
    ofSetColor(0, 0, 0);
    glRectf(100.0f, 200.0f, 110.0f, 210.0f);

    const glwindow::Image image = glwindow::readWindow();
    EXPECT_EQ(image.count(kBlack), 100);
    EXPECT_EQ(image.at(100, 200), kBlack);  // top-left pixel of the square
    EXPECT_EQ(image.at(109, 209), kBlack);  // bottom-right
    EXPECT_EQ(image.at(99, 200), kWhite);
    EXPECT_EQ(image.at(110, 209), kWhite);
    EXPECT_EQ(image.at(100, 199), kWhite);
    EXPECT_EQ(image.at(109, 210), kWhite);
}

TEST_F(Drawing, SetupScreenTreatsAWidthOrHeightBelowOneAsOne) {
    // A zero-sized window would make the aspect and the eye distance 0, inf or NaN: such a size
    // is set up as if it were one pixel, so every matrix stays finite.
    const int sizes[][2] = {{0, kHeight}, {kWidth, 0}, {0, 0}, {-3, -7}, {INT_MIN, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << "x" << size[1]);
        ofAppGlutWindow::resize_cb(size[0], size[1]);
        ofSetupScreen();
        const std::vector<double> projection = glwindow::getDoubles(GL_PROJECTION_MATRIX, 16);
        const std::vector<double> modelview = glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(projection[i])) << "projection " << i << " " << projection[i];
            EXPECT_TRUE(std::isfinite(modelview[i])) << "modelview " << i << " " << modelview[i];
        }

        ofAppGlutWindow::resize_cb(std::max(1, size[0]), std::max(1, size[1]));
        ofSetupScreen();
        EXPECT_EQ(glwindow::getDoubles(GL_PROJECTION_MATRIX, 16), projection);
        EXPECT_EQ(glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16), modelview);
    }
}

// ---- Circle resolution ---------------------------------------------------------------------

TEST(CircleTable, FirstCircleBuilds22PointsEvenAfterIgnoredResolutions) {
    expectInFreshProcess([](Checks& checks) {
        checks.expectEq("style resolution before any table", currentStyle.circleResolution, 20);
        glwindow::open();
        startFrame();

        for (int ignored : {1, 0, -5, INT_MIN}) ofSetCircleResolution(ignored);
        checks.expectEq("style resolution after ignored calls", currentStyle.circleResolution, 20);

        const GLuint triangles = glwindow::primitivesDrawn([] { ofCircle(0.0f, 0.0f, 1.0f); });
        checks.expectEq("fan triangles of the first circle", triangles, 22 - 2);
        checks.expectEq("style resolution after the first circle", currentStyle.circleResolution,
                        22);
        const ::testing::AssertionResult table = drawnVerticesAre(unitCircle(22));
        checks.expect(static_cast<bool>(table),
                      std::string("unit table of 22 points: ") + table.message());
    });
}

TEST_F(Drawing, CircleResolutionIsClampedIgnoredOrKept) {
    // Written into the style before each request: a request that rebuilds nothing leaves it.
    constexpr int kUntouched = -12345;
    struct Case {
        int before;  // resolution set first
        int request;
        int points;    // the table drawn afterwards
        bool rebuilt;  // the request built a new table
    };
    const Case cases[] = {
        {7, 1, 7, false},         {7, 0, 7, false},          {7, -5, 7, false},
        {7, INT_MIN, 7, false},   {7, 2, 2, true},           {7, 22, 22, true},
        {7, 1023, 1023, true},    {7, 1024, 1024, true},     {7, 5000, 1024, true},
        {7, INT_MAX, 1024, true}, {5000, 1024, 1024, false}, {INT_MAX, 5000, 1024, false},
        {22, 22, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ofSetCircleResolution(" << c.before
                                          << ") then ofSetCircleResolution(" << c.request << ")");
        ofSetCircleResolution(c.before);
        currentStyle.circleResolution = kUntouched;

        ofSetCircleResolution(c.request);

        EXPECT_EQ(currentStyle.circleResolution, c.rebuilt ? c.points : kUntouched);
        EXPECT_EQ(glwindow::primitivesDrawn([] { ofCircle(0.0f, 0.0f, 1.0f); }),
                  GLuint(c.points - 2));
        EXPECT_TRUE(drawnVerticesAre(unitCircle(c.points)));
    }
}

// ---- Drawing circles -----------------------------------------------------------------------

TEST_F(Drawing, CircleHandsGlTheScaledTableAsItsVertexArray) {
    ofSetCircleResolution(22);
    ofCircle(100.0f, 100.0f, 10.0f);

    const float* drawn = vertexArray();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn[0], 110.0f);  // the first point is the rightmost one
    EXPECT_EQ(drawn[1], 100.0f);
    EXPECT_TRUE(drawnVerticesAre(circlePolygon(100.0f, 100.0f, 10.0f, 22)));
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_SIZE), 2);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_STRIDE), 0);
}

TEST_F(Drawing, FilledCircleCoversTheTwentyTwoGonAtItsCentre) {
    // Off-centre, so that a y axis pointing up would put it elsewhere.
    const float x = 300.0f, y = 250.0f, radius = 200.0f;
    const std::vector<float> polygon = circlePolygon(x, y, radius, 22);
    ofSetCircleResolution(22);
    ofSetColor(0, 0, 255);
    ofCircle(x, y, radius);

    const glwindow::Image image = glwindow::readWindow();
    int filled = 0, wrongInside = 0, wrongOutside = 0;
    double sumX = 0.0, sumY = 0.0;
    for (int py = 0; py < image.height; ++py) {
        for (int px = 0; px < image.width; ++px) {
            const uint32_t pixel = image.at(px, py);
            const bool ink = pixel == 0x0000FF;
            // Pixel centres: the model point (px + 0.5, py + 0.5) with y down.
            const double distance = edgeDistance(polygon, px + 0.5, py + 0.5);
            // Only pixels within a pixel of the rim may go either way.
            if (distance < -1.0 && !ink) ++wrongInside;
            if (distance > 1.0 && pixel != kWhite) ++wrongOutside;
            if (ink) {
                ++filled;
                sumX += px + 0.5;
                sumY += py + 0.5;
            }
        }
    }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(wrongOutside, 0);
    ASSERT_GT(filled, 0);
    // 123 963 pixels for the 22-gon against 125 664 for the round circle and 123 607 for a
    // 20-gon; the rim rounds both ways and nearly cancels.
    EXPECT_NEAR(filled, polygonArea(polygon), polygonPerimeter(polygon) / 16.0);
    EXPECT_NEAR(sumX / filled, x, 0.25);
    EXPECT_NEAR(sumY / filled, y, 0.25);
}

TEST_F(Drawing, OutlineCircleDrawsOnlyTheClosedRim) {
    const float x = 600.0f, y = 400.0f, radius = 100.0f;
    const std::vector<float> polygon = circlePolygon(x, y, radius, 22);
    ofSetCircleResolution(22);
    ofSetColor(0, 0, 0);
    ofNoFill();

    // A line loop: 22 lines, the last one closing the rim back to the first point.
    EXPECT_EQ(glwindow::primitivesDrawn([&] { ofCircle(x, y, radius); }), 22u);

    const glwindow::Image image = glwindow::readWindow();
    int offRim = 0;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px)
            if (std::abs(edgeDistance(polygon, px + 0.5, py + 0.5)) > 1.0 &&
                image.at(px, py) != kWhite)
                ++offRim;
    EXPECT_EQ(offRim, 0);  // the interior stays background
    for (int i = 0; i < 22; ++i) {
        const int j = (i + 1) % 22;
        const int mx = static_cast<int>((polygon[2 * i] + polygon[2 * j]) / 2.0f);
        const int my = static_cast<int>((polygon[2 * i + 1] + polygon[2 * j + 1]) / 2.0f);
        int ink = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) ink += image.at(mx + dx, my + dy) == kBlack;
        EXPECT_GT(ink, 0) << "edge " << i << " near (" << mx << ", " << my << ")";
    }
}

TEST_F(Drawing, SmoothingAppliesToOutlinesOnlyAndRestoresTheBlendState) {
    struct GlState {
        bool blend;
        GLint source, destination;
        bool lineSmooth;
        GLint hint;
    };
    struct Case {
        const char* name;
        bool outline;
        bool smoothing;
        GlState before;
        bool smoothed;    // the rim shows blended, partly covered pixels
        GLint hintAfter;  // the hint is not saved, so smoothing leaves GL_NICEST behind
    };
    const GlState plain{false, GL_ONE, GL_ZERO, false, GL_FASTEST};
    const GlState blending{true, GL_DST_COLOR, GL_ONE_MINUS_DST_ALPHA, true, GL_DONT_CARE};
    const Case cases[] = {
        {"smoothed outline", true, true, plain, true, GL_NICEST},
        {"smoothed outline over blending", true, true, blending, true, GL_NICEST},
        {"plain outline", true, false, plain, false, GL_FASTEST},
        {"filled with smoothing on", false, true, plain, false, GL_FASTEST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startFrame();
        c.before.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(c.before.source, c.before.destination);
        c.before.lineSmooth ? glEnable(GL_LINE_SMOOTH) : glDisable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, c.before.hint);
        c.outline ? ofNoFill() : ofFill();
        c.smoothing ? ofEnableSmoothing() : ofDisableSmoothing();
        // The circle turns the vertex array on itself.
        glDisableClientState(GL_VERTEX_ARRAY);
        const GLint stackDepth = integer(GL_ATTRIB_STACK_DEPTH);
        ofSetCircleResolution(22);
        ofSetColor(0, 0, 0);

        ofCircle(512.0f, 384.0f, 100.0f);

        EXPECT_EQ(enabled(GL_BLEND), c.before.blend);
        EXPECT_EQ(integer(GL_BLEND_SRC), c.before.source);
        EXPECT_EQ(integer(GL_BLEND_DST), c.before.destination);
        EXPECT_EQ(enabled(GL_LINE_SMOOTH), c.before.lineSmooth);
        EXPECT_EQ(integer(GL_LINE_SMOOTH_HINT), c.hintAfter);
        EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), stackDepth);
        EXPECT_TRUE(enabled(GL_VERTEX_ARRAY));

        const glwindow::Image image = glwindow::read(392, 264, 240, 240);
        const int partial = 240 * 240 - image.count(kWhite) - image.count(kBlack);
        if (c.smoothed) {
            EXPECT_GT(partial, 100);
        } else {
            EXPECT_EQ(partial, 0);
        }
    }
}

TEST_F(Drawing, CircleSurvivesHostileValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y, radius;
    };
    const Case cases[] = {
        {512, 384, nan},        {512, 384, inf},     {512, 384, -inf}, {512, 384, -50},
        {512, 384, 1e30f},      {1e30f, -1e30f, 10}, {nan, nan, 10},   {inf, -inf, 10},
        {-1e30f, 1e30f, 1e30f}, {512, 384, 0},
    };
    ofSetCircleResolution(22);
    ofSetColor(0, 0, 0);
    for (const bool outline : {false, true}) {
        outline ? ofNoFill() : ofFill();
        outline ? ofEnableSmoothing() : ofDisableSmoothing();
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (outline ? "smoothed outline" : "filled") << " ofCircle(" << c.x << ", "
                         << c.y << ", " << c.radius << ")");
            const GLint stackDepth = integer(GL_ATTRIB_STACK_DEPTH);
            ofCircle(c.x, c.y, c.radius);
            glFinish();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), stackDepth);
            EXPECT_TRUE(enabled(GL_VERTEX_ARRAY));
        }
    }
    // The unit table is only read while drawing: a plain circle afterwards is as before.
    ofFill();
    ofCircle(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(drawnVerticesAre(unitCircle(22)));
}

}  // namespace
