// Curves, paths and meshes drawn on the real window by Mesa under Xvfb and read back with
// glReadPixels: where immediate curves pass, the areas of pies and rounded rectangles, holes
// left by ofNextContour under two winding rules, the pixels each mesh mode lights, texture
// coordinates under a bound texture, PLY files read back, glyph outlines; then the hostile rows
// (each with its documented result, no GL error left and one warning where the call was wrong)
// and the frames that must allocate nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GlWindow.h"
#include "LogText.h"
#include "TempFolder.h"
#include "ofCurves.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofPath.h"
#include "ofPolyline.h"
#include "ofShapes.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"

namespace {

// Pixels are compared as 0xRRGGBB: pure red reads back as 0xFF0000 and the white background as
// 0xFFFFFF.
constexpr uint32_t kBlack = 0x000000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The outline test loads this system font with an ASSERT, so it fails at once on a machine where
// the file is absent.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using glwindow::inkOf;

void writeText(const std::string& path, const std::string& text) {
    writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// Returns what `call` prints to stdout. Google Test allows only one stdout capture at a time, so
// `call` must not start one itself.
template <typename F>
std::string captured(F call) {
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
}

class Curves : public ::testing::Test {
protected:
    // The window has to be open before the style is reset, since setting a style talks to GL and
    // needs a current context.
    void SetUp() override {
        glwindow::open();
        reset();
        glwindow::startFrame();
    }
    // The error check comes last, so it also catches an error raised by the reset. A GL error
    // stays pending until it is read and would otherwise surface in a later test.
    void TearDown() override {
        reset();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    static void clear() {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static glwindow::Image window() { return glwindow::readWindow(); }
    // Coordinates are cut to whole pixels and only exact black counts, so callers must draw in
    // black without translucent ink. For (568.75, 400) the pixels searched are 567 to 569 across
    // and 399 to 401 down.
    static bool inked(const glwindow::Image& image, float x, float y) {
        // Within a pixel of (x, y): lines are a pixel wide.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.at(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == kBlack)
                    return true;
        return false;
    }

private:
    // Runs before and after each test because the drawing style is global. Black is the current
    // colour afterwards, which is why tests that set no colour can count kBlack.
    static void reset() {
        glwindow::plainStyle();
        ofSetCircleResolution(22);
        ofSetCurveResolution(20);
        ofSetColor(0, 0, 0);
    }
};

// ---- Immediate curves -----------------------------------------------------------------------

TEST_F(Curves, BezierInksItsEndsAndDeCasteljausMidpoint) {
    // At t = 1/2 a cubic Bézier weighs its four points 1/8, 3/8, 3/8 and 1/8. For the first case
    // that gives x = (100 + 300 + 1200 + 400) / 8 = 250 and y = (100 + 900 + 900 + 100) / 8 = 250.
    struct Case {
        float x0, y0, cx0, cy0, cx1, cy1, x1, y1;
    };
    const Case cases[] = {{100, 100, 100, 300, 400, 300, 400, 100},
                          {50, 600, 500, 100, 700, 700, 900, 200}};
    // The curve is drawn as straight chords. Many short ones stay close enough to the true curve
    // for the one-pixel tolerance of inked; the fixture puts 20 back afterwards.
    ofSetCurveResolution(200);
    for (const Case& c : cases) {
        clear();
        ofFill();  // a line all the same
        ofBezier(c.x0, c.y0, c.cx0, c.cy0, c.cx1, c.cy1, c.x1, c.y1);
        const glwindow::Image image = window();
        const float mx = 0.125f * (c.x0 + 3 * c.cx0 + 3 * c.cx1 + c.x1);
        const float my = 0.125f * (c.y0 + 3 * c.cy0 + 3 * c.cy1 + c.y1);
        EXPECT_TRUE(inked(image, c.x0, c.y0));
        EXPECT_TRUE(inked(image, c.x1, c.y1));
        EXPECT_TRUE(inked(image, mx, my));
        EXPECT_FALSE(inked(image, c.cx0, c.cy0)) << "the control points pull, they are not on it";
        // The area between the first curve and its chord is 36000 pixels, so a filled shape would
        // be far over this limit while a one-pixel line stays well below it.
        EXPECT_LT(inkOf(image, kBlack).count, 3000) << "a line, not a fill";
    }
}

// Each run of four points draws one span, between its middle two. Five points therefore give two
// spans, from point 1 to 2 and from 2 to 3, while points 0 and 4 only steer the tangents.
TEST_F(Curves, CatmullRomPassesThroughItsInnerPointsOnly) {
    const float pts[][2] = {{100, 400}, {200, 200}, {400, 300}, {600, 150}, {800, 500}};
    ofNoFill();
    ofBeginShape();
    for (const auto& p : pts) ofCurveVertex(p[0], p[1]);
    ofEndShape();
    const glwindow::Image image = window();
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(inked(image, pts[i][0], pts[i][1])) << i;
    EXPECT_FALSE(inked(image, pts[0][0], pts[0][1]));
    EXPECT_FALSE(inked(image, pts[4][0], pts[4][1]));
    clear();
    // The same first four points in a single call give one span, from (200, 200) to (400, 300).
    // The point (600, 150), which the shape above passed through, is now only a control.
    ofCurve(100, 400, 200, 200, 400, 300, 600, 150);
    const glwindow::Image one = window();
    EXPECT_TRUE(inked(one, 200, 200));
    EXPECT_TRUE(inked(one, 400, 300));
    EXPECT_FALSE(inked(one, 600, 150));
}

// Each curve vertex starts from the last point already in the shape, so the order of calls
// matters. The Bézier's top is at y = 300 - 0.75 * 100 = 225, and the quadratic's furthest point
// right is x = (500 + 2 * 600 + 500) / 4 = 550. The pixels tested lie on known sides of these two
// extremes.
TEST_F(Curves, CurveVerticesMixWithVerticesInOneShape) {
    // A square whose top edge is a Bézier bulge and whose right edge is a quadratic one.
    ofBeginShape();
    ofVertex(300, 300);
    ofBezierVertex(350, 200, 450, 200, 500, 300);
    ofQuadBezierVertex(600, 400, 500, 500);
    ofVertex(300, 500);
    ofEndShape(true);
    const glwindow::Image image = window();
    EXPECT_EQ(image.at(400, 260), kBlack);  // inside the bulge above the square
    EXPECT_EQ(image.at(530, 400), kBlack);  // inside the right bulge
    EXPECT_EQ(image.at(400, 400), kBlack);
    EXPECT_NE(image.at(400, 220), kBlack);  // above the bulge's top (y = 225)
}

TEST_F(Curves, FilledArcsAndRoundedRectsCoverTheirFormulasArea) {
    // A regular polygon of 22 sides, the fixture's resolution, covers about 1.4% less than its
    // circle, which is more than the 1% tolerance below. With 720 sides the shortfall is
    // negligible.
    ofSetCircleResolution(720);
    struct Case {
        const char* name;
        std::function<void()> draw;
        double area;
    };
    const double r = 120;
    // Rounding a corner of radius r removes r² - πr²/4, so four corners remove (4 - π)r². A radius
    // of 60 gives 3600 for r². A radius of 1000 is limited to half the shorter side, 150, which
    // gives 22500. Negative sizes cover the same rectangle from its opposite corner, and a
    // negative radius rounds nothing.
    const Case cases[] = {
        {"quarter pie", [&] { ofArc(500, 400, r, r, 0, 90); }, M_PI * r * r / 4},
        {"three-quarter pie", [&] { ofArc(500, 400, r, r, 45, 315); }, 0.75 * M_PI * r * r},
        {"elliptic half", [&] { ofArc(500, 400, 200, 100, 180, 360); }, M_PI * 200 * 100 / 2},
        {"whole turn", [&] { ofArc(500, 400, r, r, 0, 360); }, M_PI * r * r},
        {"rounded rect", [&] { ofRectRounded(200, 200, 400, 300, 60); },
         400.0 * 300 - (4 - M_PI) * 3600},
        {"radius past half", [&] { ofRectRounded(200, 200, 400, 300, 1000); },
         400.0 * 300 - (4 - M_PI) * 22500},
        {"mirrored", [&] { ofRectRounded(600, 500, -400, -300, 60); },
         400.0 * 300 - (4 - M_PI) * 3600},
        {"square corners", [&] { ofRectRounded(200, 200, 400, 300, -5); }, 400.0 * 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.draw();
        // The tolerance is relative because the error comes from edge pixels being in or out, and
        // the areas range from about 11300 to 120000.
        EXPECT_NEAR(inkOf(window(), kBlack).count, c.area, 0.01 * c.area);
    }
    clear();
    ofNoFill();
    ofArc(500, 400, r, r, 0, 90);
    // This point is about 61 from the centre, well inside the radius of 120, so a filled pie would
    // have inked it.
    EXPECT_EQ(window().at(500 + 60, 400 + 10), 0xFFFFFFu) << "outlined: the arc, not the pie";
    // The quarter arc alone lights about 170 pixels. The two radii that close a pie would add 240
    // more and break the limit.
    EXPECT_LT(inkOf(window(), kBlack).count, 400);
}

TEST_F(Curves, NextContourLeavesTheHoleEmptyUnderOddAndNonZero) {
    // The outer square adds one turn and the inner one takes it back, so the winding number in the
    // middle is 0. That is neither odd nor nonzero, hence the same hole under both rules.
    for (int rule : {OF_POLY_WINDING_ODD, OF_POLY_WINDING_NONZERO}) {
        SCOPED_TRACE(rule);
        clear();
        ofSetPolyMode(rule);
        ofBeginShape();  // outer square clockwise, inner square the other way round
        ofVertex(100, 100);
        ofVertex(300, 100);
        ofVertex(300, 300);
        ofVertex(100, 300);
        // The argument closes the contour that is ending, while the one given to ofEndShape closes
        // the last. The vertices that follow start a contour of their own.
        ofNextContour(true);
        ofVertex(150, 150);
        ofVertex(150, 250);
        ofVertex(250, 250);
        ofVertex(250, 150);
        ofEndShape(true);
        const glwindow::Image image = window();
        // The edges lie on whole coordinates, between pixel centres, so the count can be exact:
        // 40000 - 10000 = 30000.
        EXPECT_EQ(inkOf(image, kBlack).count, 200 * 200 - 100 * 100);
        EXPECT_NE(image.at(200, 200), kBlack);
        EXPECT_EQ(image.at(120, 200), kBlack);
    }
    clear();
    // Unfilled and with both contours left open, the shape is two separate horizontal lines, at y
    // = 100 and y = 200.
    ofNoFill();
    ofBeginShape();
    ofVertex(100, 100);
    ofVertex(300, 100);
    ofNextContour(false);
    ofVertex(100, 200);
    ofVertex(300, 200);
    ofEndShape(false);
    const glwindow::Image lines = window();
    EXPECT_EQ(lines.at(200, 100), kBlack);
    EXPECT_EQ(lines.at(200, 200), kBlack);
    EXPECT_NE(lines.at(100, 150), kBlack) << "the contours are not joined";
}

// ---- Meshes ---------------------------------------------------------------------------------

TEST_F(Curves, EachMeshModeLightsThePixelsItsArithmeticSays) {
    // Four corners of a 100 x 100 square at (100, 100), in an order that makes each mode's
    // primitives easy to count: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    const ofPoint q[] = {{100, 100}, {200, 100}, {100, 200}, {200, 200}};
    struct Case {
        ofPrimitiveMode mode;
        std::vector<int> order;
        int pixels;
    };
    // The single triangle expects 5050 rather than 5000 because the pixels on its diagonal may be
    // counted in. The two triangles of a whole square share that diagonal, and GL lights a pixel
    // on a shared edge only once, so they give 10000.
    const Case cases[] = {
        {OF_PRIMITIVE_TRIANGLES, {0, 1, 2, 1, 3, 2}, 100 * 100},
        {OF_PRIMITIVE_TRIANGLES, {0, 1, 2}, 100 * 101 / 2},
        {OF_PRIMITIVE_TRIANGLE_STRIP, {0, 1, 2, 3}, 100 * 100},
        {OF_PRIMITIVE_TRIANGLE_FAN, {0, 1, 3, 2}, 100 * 100},
        {OF_PRIMITIVE_LINES, {0, 1, 2, 3}, 200},       // two 100-pixel lines
        {OF_PRIMITIVE_LINE_STRIP, {0, 1, 3, 2}, 300},  // three sides
        {OF_PRIMITIVE_LINE_LOOP, {0, 1, 3, 2}, 400},   // four sides
        {OF_PRIMITIVE_POINTS, {0, 1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The same picture is built twice. With indices the four corners are stored once and the
        // order goes into the index list; without them each corner is written out as often as the
        // order names it.
        for (bool indexed : {false, true}) {
            clear();
            ofMesh mesh(c.mode);
            if (indexed) {
                // Lines and points get vertices at pixel centres, so rounding cannot move them to
                // a neighbouring pixel.
                for (const ofPoint& p : q) mesh.addVertex(ofPoint(p.x + 0.5f, p.y + 0.5f));
                for (int i : c.order) mesh.addIndex(static_cast<ofIndexType>(i));
            } else {
                for (int i : c.order) mesh.addVertex(ofPoint(q[i].x + 0.5f, q[i].y + 0.5f));
            }
            // Filled modes need their edges on whole coordinates instead, so that a side from 100
            // to 200 covers exactly 100 pixel centres; the half pixel is taken off again. The
            // range test relies on the triangle modes standing next to each other in
            // ofPrimitiveMode.
            if (c.mode >= OF_PRIMITIVE_TRIANGLES && c.mode <= OF_PRIMITIVE_TRIANGLE_FAN)
                for (auto& v : mesh.getVertices()) v -= ofPoint(0.5f, 0.5f);
            mesh.draw();
            // The allowance is 2% plus two pixels: 202 for a full square, 6 for the 200 pixels of
            // lines. It covers line ends and the diagonal, whose last pixels depend on the
            // rasteriser.
            EXPECT_NEAR(inkOf(window(), kBlack).count, c.pixels, c.pixels / 50.0 + 2) << indexed;
        }
    }
}

TEST_F(Curves, MeshColoursWireframeAndVertices) {
    ofMesh mesh(OF_PRIMITIVE_TRIANGLES);
    mesh.addVertices({{100, 100}, {300, 100}, {100, 300}});
    // All three corners have the same colour, so interpolation cannot change it and an inner pixel
    // must be exactly red.
    mesh.addColors({ofFloatColor(1, 0, 0), ofFloatColor(1, 0, 0), ofFloatColor(1, 0, 0)});
    mesh.draw();
    glwindow::Image image = window();
    EXPECT_EQ(image.at(150, 150), 0xFF0000u);
    ofRect(400, 400, 10, 10);  // the current colour is back after the colour array
    EXPECT_EQ(window().at(405, 405), kBlack);
    clear();
    // Emptying the array through the reference is enough: with no colours of its own the mesh
    // falls back to the current colour, black.
    mesh.getColors().clear();
    mesh.drawWireframe();
    image = window();
    EXPECT_NE(image.at(150, 150), kBlack);
    EXPECT_EQ(image.at(200, 100), kBlack);
    EXPECT_NEAR(inkOf(image, kBlack).count, 3 * 200, 3);  // a diagonal lights one pixel a column
    // Polygon mode is global GL state. If the wireframe left it on lines, filled shapes drawn
    // later would come out as outlines.
    EXPECT_EQ(glwindow::getInts(GL_POLYGON_MODE, 2)[0], GL_FILL);
    clear();
    mesh.drawVertices();
    EXPECT_EQ(inkOf(window(), kBlack).count, 3);
}

TEST_F(Curves, TextureCoordinatesApplyWhileATextureIsBound) {
    // A 2x1 texture: red on the left, blue on the right.
    const unsigned char texels[] = {255, 0, 0, 0, 0, 255};
    ofTexture texture;
    ASSERT_TRUE(texture.loadData(texels, 2, 1, 3));
    ofMesh quad(OF_PRIMITIVE_TRIANGLE_STRIP);
    quad.addVertices({{100, 100}, {300, 100}, {100, 200}, {300, 200}});
    // All four corners share one coordinate, so the whole quad shows a single texel. The centres
    // of the two texels lie at 0.25 and 0.75, where even linear filtering mixes in nothing from
    // the neighbour.
    quad.addTexCoords({{0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}});
    // The texture is multiplied by the current colour, and white leaves the texels as they are.
    ofSetColor(255);
    texture.bind();
    quad.draw();
    texture.unbind();
    EXPECT_EQ(window().at(200, 150), 0xFF0000u);
    // The coordinates are edited in place through the reference, and the next draw has to pick up
    // the change without being told of it.
    for (auto& st : quad.getTexCoords()) st.x = 0.75f;
    texture.bind();
    quad.draw();
    texture.unbind();
    EXPECT_EQ(window().at(200, 150), 0x0000FFu);
    // An array left enabled would make later draws read coordinates through a pointer that may no
    // longer be valid.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    clear();
    ofSetColor(0);
    quad.draw();  // no texture bound: the coordinates are not used
    EXPECT_EQ(window().at(200, 150), kBlack);
}

// Inside a texture batch texturing stays on between textured draws: polylines, path fills and
// meshes without coordinates must turn it off, and a mesh with coordinates must leave the
// coordinate array for the batch's next texture draw.
TEST_F(Curves, PolylinesPathsAndMeshesDrawAsOutsideInATextureBatch) {
    // Red on the left, green on the right; the untextured draws are blue, which the texture
    // would turn black.
    const unsigned char texels[] = {255, 0, 0, 0, 255, 0};
    ofTexture texture;
    ASSERT_TRUE(texture.loadData(texels, 2, 1, 3));
    ofMesh untextured(OF_PRIMITIVE_TRIANGLES);
    untextured.addVertices({{20, 20}, {60, 20}, {20, 60}});
    ofMesh textured(OF_PRIMITIVE_TRIANGLE_STRIP);
    textured.addVertices({{300, 20}, {340, 20}, {300, 60}, {340, 60}});
    textured.addTexCoords({{0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}});
    ofPolyline line;
    line.addVertex(100, 40);
    line.addVertex(180, 40);
    ofPath square;
    square.moveTo(200, 20);
    square.lineTo(240, 20);
    square.lineTo(240, 60);
    square.lineTo(200, 60);
    square.close();
    // A path is drawn in its own colours rather than the current one, so the blue has to be set on
    // it separately from the ofSetColor for the mesh and the polyline.
    square.setFillColor(ofColor(0, 0, 255));
    ofBeginTextureBatch();
    ofSetColor(255);
    // This first image switches texturing on for the batch, so the three untextured draws after it
    // meet that state. Without it they would pass even if they never turned texturing off.
    texture.draw(400, 20, 80, 40);
    ofSetColor(0, 0, 255);
    untextured.draw();
    line.draw();
    square.draw();
    ofSetColor(255);
    texture.bind();
    textured.draw();
    texture.unbind();
    // An image straight after the textured mesh shows that the batch can still supply its own
    // coordinates. It would come out wrong if the mesh had left its pointer or a disabled array
    // behind.
    texture.draw(400, 100, 80, 40);
    ofEndTextureBatch();
    const glwindow::Image image = window();
    EXPECT_EQ(image.at(30, 30), 0x0000FFu) << "the untextured mesh";
    EXPECT_EQ(image.at(140, 40), 0x0000FFu) << "the polyline";
    EXPECT_EQ(image.at(220, 40), 0x0000FFu) << "the path's fill";
    EXPECT_EQ(image.at(320, 40), 0xFF0000u) << "the textured mesh";
    // The samples lie 10 and 70 pixels into an image 80 wide, near its ends, away from the middle
    // where filtering could mix the red and green texels.
    EXPECT_EQ(image.at(410, 40), 0xFF0000u) << "the first image, left";
    EXPECT_EQ(image.at(470, 40), 0x00FF00u) << "the first image, right";
    EXPECT_EQ(image.at(410, 120), 0xFF0000u) << "the image after the textured mesh, left";
    EXPECT_EQ(image.at(470, 120), 0x00FF00u) << "the image after the textured mesh, right";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

// The values are chosen to be hard to write as text: the largest float, a very small one, a third
// with no finite decimal form. Nine significant digits are enough to bring any float back
// unchanged; fewer can lose the last bit.
TEST_F(Curves, PlyRoundTripsExactly) {
    TempFolder folder{"ofCurvesMeshes"};
    ofMesh mesh(OF_PRIMITIVE_TRIANGLES);
    mesh.addVertices(
        {{0.1f, -2.5e-7f, 3.4028235e38f}, {1.0f / 3, 2, 3}, {-7, 8.125f, 1e-30f}, {4, 5, 6}});
    mesh.addNormals({{0, 0, 1}, {0.6f, 0.8f, 0}, {1, 0, 0}, {0, 1, 0}});
    // 0.1 * 255 is 25.5, not a whole number, so storing these colours as bytes would change them.
    mesh.addColors({ofFloatColor(0.1f, 0.2f, 0.3f, 0.4f), ofFloatColor(1, 0, 0.5f, 1),
                    ofFloatColor(0, 0, 0, 0), ofFloatColor(0.999f, 1, 1, 1)});
    mesh.addTexCoords({{0, 0}, {1, 0}, {0, 1}, {0.123456789f, 0.987654321f}});
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(3, 2, 1);
    const std::string path = folder.path() + "/mesh.ply";
    ASSERT_TRUE(mesh.save(path));
    ofMesh back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.getMode(), OF_PRIMITIVE_TRIANGLES);
    EXPECT_EQ(back.getVertices(), mesh.getVertices());
    EXPECT_EQ(back.getNormals(), mesh.getNormals());
    EXPECT_EQ(back.getColors(), mesh.getColors());
    EXPECT_EQ(back.getTexCoords(), mesh.getTexCoords());
    EXPECT_EQ(back.getIndices(), mesh.getIndices());
    // Colours that are whole 255ths are written as bytes, as other tools expect, and read back
    // the same.
    ofMesh bytes;
    // No index is added here. Saving still writes one face for the three vertices, and that is why
    // the loaded mesh has the indices 0, 1, 2 although the saved one had none.
    bytes.addVertices({{0, 0}, {1, 0}, {0, 1}});
    bytes.addColors(
        {ofFloatColor(1, 0, 0), ofFloatColor(0, 128 / 255.0f, 0), ofFloatColor(0, 0, 1, 0)});
    ASSERT_TRUE(bytes.save(path));
    const std::string text = readFileText(path);
    EXPECT_NE(text.find("property uchar red"), std::string::npos) << text;
    EXPECT_NE(text.find("element face 1\n"), std::string::npos) << text;
    // This is the second vertex's colour: 128 / 255 is written as 128, and the alpha left out in
    // the code defaults to 1 and becomes 255.
    EXPECT_NE(text.find("0 128 0 255"), std::string::npos) << text;
    // `back` still holds the four vertices and two triangles of the first file. Loading replaces
    // them; appending would give too many colours and indices.
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.getColors(), bytes.getColors());
    EXPECT_EQ(back.getIndices(), (std::vector<ofIndexType>{0, 1, 2}));
}

TEST_F(Curves, PlyQuadsAndForeignPropertiesAreRead) {
    TempFolder folder{"ofCurvesMeshes"};
    const std::string path = folder.path() + "/quad.ply";
    // The reader has to accept doubles and step over the unknown `confidence` value in each vertex
    // line. Taking that 0.5 for a coordinate would shift all that follows.
    writeText(path,
              "ply\nformat ascii 1.0\ncomment from another tool\nelement vertex 4\n"
              "property double x\nproperty double y\nproperty double z\nproperty float confidence\n"
              "element face 1\nproperty list uchar int vertex_index\nend_header\n"
              "0 0 0 0.5\n1 0 0 0.5\n1 1 0 0.5\n0 1 0 0.5\n4 0 1 2 3\n");
    ofMesh mesh;
    ASSERT_TRUE(mesh.load(path));
    EXPECT_EQ(mesh.getNumVertices(), 4u);
    // The quad is split as a fan around its first corner: 0 1 2, then 0 2 3.
    EXPECT_EQ(mesh.getIndices(), (std::vector<ofIndexType>{0, 1, 2, 0, 2, 3}));
    EXPECT_FALSE(mesh.hasColors());
}

// ---- Text as outlines -----------------------------------------------------------------------

TEST_F(Curves, TheOutlineOfOHasTwoOppositeContoursWithinTheStringsBox) {
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont(kFont, 64));
    const std::vector<ofPath> paths = font.getStringAsPoints("O", 100, 200);
    // The sizes are asserted, not just expected, because the elements are indexed straight
    // afterwards.
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<ofPolyline>& contours = paths[0].getOutline();
    ASSERT_EQ(contours.size(), 2u);
    // getArea is signed by direction, so the product of two opposite contours is negative. The
    // hole stays empty only if the winding numbers cancel or the odd rule is used.
    EXPECT_LT(contours[0].getArea() * contours[1].getArea(), 0.0f) << "outer and hole opposite";
    const ofRectangle box = font.getStringBoundingBox("O", 100, 200);
    for (const ofPolyline& c : contours)
        for (const ofPoint& p : c.getVertices()) {
            EXPECT_GE(p.x, box.getLeft());
            EXPECT_LE(p.x, box.getRight());
            EXPECT_GE(p.y, box.getTop());
            EXPECT_LE(p.y, box.getBottom());
        }
    // Filled, it covers about the ink drawString gives, the hole left empty.
    paths[0].draw();
    const glwindow::Image image = window();
    const ofPoint centre = box.getCenter();
    // The middle of an O's box lies in its hole, while three pixels in from the left edge at the
    // same height lies in the stroke.
    EXPECT_NE(image.at(static_cast<int>(centre.x), static_cast<int>(centre.y)), kBlack);
    EXPECT_EQ(image.at(static_cast<int>(box.getLeft()) + 3, static_cast<int>(centre.y)), kBlack);
    // One path a character; a space's is empty; an unloaded font gives none.
    EXPECT_EQ(font.getStringAsPoints("a b").size(), 3u);
    // The space keeps its own empty entry, so the index of a path matches the index of its
    // character in a plain ASCII string.
    EXPECT_TRUE(font.getStringAsPoints("a b")[1].getOutline().empty());
    EXPECT_EQ(font.getCharacterAsPoints('O').getOutline().size(), 2u);
    EXPECT_TRUE(ofTrueTypeFont().getStringAsPoints("O").empty());
}

// ---- Paths ----------------------------------------------------------------------------------

TEST_F(Curves, PathFillsByItsRuleAndStrokesInItsColours) {
    // Both squares run the same way round, so the winding number inside the inner one is 2. That
    // is even, so the odd rule leaves a hole of 10000 pixels; it is also not zero, so the nonzero
    // rule fills it.
    ofPath path;
    path.moveTo(100, 100);
    path.lineTo(300, 100);
    path.lineTo(300, 300);
    path.lineTo(100, 300);
    path.close();
    path.moveTo(150, 150);
    path.lineTo(250, 150);
    path.lineTo(250, 250);
    path.lineTo(150, 250);
    path.close();
    path.setFillColor(ofColor(255, 0, 0));
    path.draw();
    glwindow::Image image = window();
    EXPECT_EQ(inkOf(image, 0xFF0000).count, 200 * 200 - 100 * 100) << "same way round: odd";
    EXPECT_EQ(image.at(105, 105), 0xFF0000u);
    clear();
    // A new rule changes which regions are filled, so triangles kept from the first draw can no
    // longer be used.
    path.setPolyWindingMode(OF_POLY_WINDING_NONZERO);
    path.draw(10, 0);
    EXPECT_EQ(inkOf(window(), 0xFF0000).count, 200 * 200) << "same way round: no hole";
    // The square now spans 110 to 310, so x = 305 is inked only if the offset given to draw was
    // applied.
    EXPECT_EQ(window().at(305, 150), 0xFF0000u);
    clear();
    path.setFilled(false);
    path.setStrokeColor(ofColor(0, 0, 255));
    // With filling off both contours are stroked: y = 100 is on the outer square and y = 150 on
    // the inner. The centre stays white, showing that nothing was filled.
    path.setStrokeWidth(1);
    path.draw();
    image = window();
    EXPECT_EQ(image.at(200, 100), 0x0000FFu);
    EXPECT_EQ(image.at(200, 150), 0x0000FFu);
    EXPECT_EQ(image.at(200, 200), 0xFFFFFFu);
    ofRect(500, 500, 4, 4);
    EXPECT_EQ(window().at(501, 501), kBlack) << "the current colour is back";
}

TEST_F(Curves, TessellationIsKeptUntilThePathChanges) {
    ofPath path;
    path.arc(300, 300, 100, 100, 0, 360);
    const ofMesh& first = path.getTessellation();
    // The address of the vertex data shows whether the tessellation was rebuilt. It is compared
    // before the path changes, as a rebuild may free this buffer.
    const ofPoint* data = first.getVertices().data();
    const size_t count = first.getNumVertices();
    ASSERT_GE(count, 3u);
    path.draw();  // the first draw of a process may grow what GL keeps
    {
        // The block ends the counting scope before the path is changed, since cutting it again is
        // allowed to allocate.
        allocs::Scope scope;
        for (int i = 0; i < 10; ++i) path.draw();
        EXPECT_EQ(scope.made(), 0);
    }
    EXPECT_EQ(path.getTessellation().getVertices().data(), data);
    path.lineTo(300, 300);  // a pie now: cut again
    EXPECT_NE(path.getTessellation().getNumVertices(), count);
}

// The mesh, polyline and path are built before the loop, so their own allocations fall outside the
// scope and only drawing is measured.
TEST_F(Curves, DrawingAnUnchangedMeshOrPolylineAllocatesNothing) {
    ofMesh mesh(OF_PRIMITIVE_TRIANGLE_STRIP);
    mesh.addVertices({{10, 10}, {60, 10}, {10, 60}, {60, 60}});
    mesh.addColors(
        {ofFloatColor(1, 0, 0), ofFloatColor(0, 1, 0), ofFloatColor(0, 0, 1), ofFloatColor()});
    mesh.addIndices({0, 1, 2, 3});
    ofPolyline line;
    line.arc(200, 200, 50, 50, 0, 300);
    ofPath curves;
    curves.moveTo(400, 400);
    curves.bezierTo(500, 300, 600, 500, 700, 400);
    curves.setFilled(false);
    for (int frame = 0; frame < 2; ++frame) {  // the first frame may grow what GL keeps
        // A new scope in each pass starts its count from zero, so growth in the first frame does
        // not weigh on the second.
        allocs::Scope scope;
        mesh.draw();
        mesh.drawWireframe();
        mesh.drawVertices();
        line.draw();
        curves.draw();
        ofBeginShape();
        ofVertex(10, 300);
        ofBezierVertex(50, 250, 100, 350, 150, 300);
        ofNextContour(true);
        // Four curve vertices are the fewest that draw a span, here from (20, 320) to (60, 340);
        // with fewer the shape would warn and log instead of drawing.
        ofCurveVertex(0, 0);
        ofCurveVertex(20, 320);
        ofCurveVertex(60, 340);
        ofCurveVertex(90, 400);
        ofEndShape(true);
        ofArc(500, 100, 40, 40, 10, 200);
        ofRectRounded(600, 100, 80, 40, 10);
        if (frame == 1) {
            EXPECT_EQ(scope.made(), 0);
        }
    }
}

// ---- Hostile rows ---------------------------------------------------------------------------

TEST_F(Curves, HostileInputDrawsTheDocumentedResult) {
    TempFolder folder{"ofCurvesMeshes"};
    const std::string ply = folder.path() + "/bad.ply";
    // Declares three vertices and one face. The rows append a body that breaks this promise in one
    // way each, all writing to the same file in turn.
    const std::string header =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
        "property float y\nproperty float z\nelement face 1\n"
        "property list uchar uint vertex_indices\nend_header\n";
    struct Row {
        const char* name;
        std::function<void()> act;
        int warnings;
        int errors;
        int pixels;  // black pixels left on a white window; -1: not checked
    };
    // Bad numbers in immediate calls draw nothing and stay silent. A NaN radius is the exception:
    // it counts as no rounding, so the 10 x 10 square is still drawn and leaves 100 pixels.
    const Row rows[] = {
        {"NaN Bézier", [] { ofBezier(kNaN, 0, 10, 10, 20, 20, 30, 30); }, 0, 0, 0},
        {"infinite curve", [] { ofCurve(0, 0, kInf, 10, 20, 20, 30, 30); }, 0, 0, 0},
        {"NaN arc", [] { ofArc(100, 100, kNaN, 10, 0, 90); }, 0, 0, 0},
        {"infinite angles", [] { ofArc(100, 100, 10, 10, -kInf, kInf); }, 0, 0, -1},
        {"NaN rounded rect", [] { ofRectRounded(kNaN, 0, 10, 10, 2); }, 0, 0, 0},
        {"NaN radius", [] { ofRectRounded(100, 100, 10, 10, kNaN); }, 0, 0, 100},
        {"three curve vertices",
         [] {
             // A span needs four curve vertices, so three draw nothing and give one warning when
             // the shape is used.
             ofBeginShape();
             ofCurveVertex(10, 10);
             ofCurveVertex(100, 10);
             ofCurveVertex(100, 100);
             ofEndShape();
         },
         1, 0, 0},
        {"Bézier vertex first",
         [] {
             // A Bézier vertex continues from the point before it, and here there is none to start
             // from.
             ofBeginShape();
             ofBezierVertex(0, 0, 10, 10, 20, 20);
             ofEndShape();
         },
         1, 0, 0},
        {"curve resolution 0", [] { ofSetCurveResolution(0); }, 1, 0, 0},
        {"empty next contours",
         [] {
             ofBeginShape();
             ofNextContour(true);
             ofNextContour(false);
             ofEndShape(true);
         },
         0, 0, 0},
        {"empty path", [] { ofPath().draw(); }, 0, 0, 0},
        {"empty mesh",
         [] {
             ofMesh().draw();
             ofMesh().drawWireframe();
             ofMesh().drawVertices();
         },
         0, 0, 0},
        {"empty polyline", [] { ofPolyline().draw(); }, 0, 0, 0},
        {"index past the vertices",
         [] {
             ofMesh mesh;
             mesh.addVertices({{10, 10}, {50, 10}, {10, 50}});
             // With three vertices the valid indices are 0 to 2. One index outside them stops the
             // whole mesh from being drawn, as GL would read past the vertex array.
             mesh.addTriangle(0, 1, 3);
             mesh.draw();
             mesh.draw();  // one warning, not one a frame
         },
         1, 0, 0},
        {"NaN mesh vertex",
         [] {
             ofMesh mesh;
             // The first triangle holds NaN and infinity, the second is sound. What GL lights for
             // the first is not defined, so only the log and the GL error are checked.
             mesh.addVertices(
                 {{kNaN, 10}, {50, kInf}, {10, 50}, {100, 100}, {200, 100}, {100, 200}});
             mesh.draw();
         },
         0, 0, -1},
        {"short attribute arrays",
         [] {
             ofMesh mesh;
             mesh.addVertices({{100, 100}, {110, 100}, {100, 110}});
             // One colour and one normal for three vertices: GL would read past the end of such
             // arrays, so they are left out. The triangle is therefore black rather than red, with
             // 10 * 9 / 2 = 45 pixels.
             mesh.addColor(ofFloatColor(1, 0, 0));
             mesh.addNormal(ofPoint());
             mesh.draw();
         },
         0, 0, 45},
        {"mesh index out of range",
         [] {
             ofMesh().getVertex(3);
             ofMesh().setIndex(0, 1);
         },
         2, 0, 0},
        {"bad winding rule", [] { ofPath().setPolyWindingMode(7); }, 1, 0, 0},
        {"bad stroke width", [] { ofPath().setStrokeWidth(kNaN); }, 1, 0, 0},
        {"path of NaN",
         [] {
             // Both points are unusable, yet the expected count is a single warning for the path.
             ofPath path;
             path.moveTo(kNaN, 0);
             path.lineTo(10, kInf);
             path.draw();
         },
         1, 0, 0},
        {"missing PLY", [] { ofMesh().load("/nonexistent/mesh.ply"); }, 0, 1, 0},
        {"truncated PLY",
         [&] {
             writeText(ply, header + "0 0 0\n1 0");
             ofMesh().load(ply);
         },
         0, 1, 0},
        {"corrupt PLY",
         [&] {
             writeText(ply, header + "0 0 0\n1 x 0\n0 1 0\n3 0 1 2\n");
             ofMesh().load(ply);
         },
         0, 1, 0},
        {"face past the vertices",
         [&] {
             // Index 9 is refused at load time, so a mesh from a file never reaches drawing with
             // this index.
             writeText(ply, header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 9\n");
             ofMesh().load(ply);
         },
         0, 1, 0},
        {"binary PLY",
         [&] {
             writeText(ply, "ply\nformat binary_little_endian 1.0\nend_header\n");
             ofMesh().load(ply);
         },
         0, 1, 0},
        {"a billion vertices declared",
         [&] {
             // The header declares a billion vertices but one line follows, so the load has to
             // fail on the missing data. Reserving by the declared count would ask for about 12 GB
             // for three floats each.
             writeText(ply,
                       "ply\nformat ascii 1.0\nelement vertex 1000000000\nproperty float x\n"
                       "property float y\nproperty float z\nend_header\n0 0 0\n");
             allocs::Scope scope;
             ofMesh mesh;
             EXPECT_FALSE(mesh.load(ply));
         },
         0, 1, 0},
        {"no end_header",
         [&] {
             writeText(ply, "ply\nformat ascii 1.0\nelement vertex 1\n");
             ofMesh().load(ply);
         },
         0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts on a white window, so the pixels counted belong to that row alone.
        clear();
        const std::string log = captured(row.act);
        EXPECT_EQ(countWarnings(log), row.warnings) << log;
        int errors = 0;
        for (size_t at = log.find("OF_ERROR"); at != std::string::npos;
             at = log.find("OF_ERROR", at + 1))
            ++errors;
        EXPECT_EQ(errors, row.errors) << log;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        if (row.pixels >= 0) {
            // The tolerance is a tenth of the expected count, so a row that expects 0 allows no
            // black pixel at all.
            EXPECT_NEAR(inkOf(window(), kBlack).count, row.pixels, row.pixels / 10.0) << log;
        }
    }
}

TEST_F(Curves, AFailedLoadLeavesTheMeshAsItWas) {
    TempFolder folder{"ofCurvesMeshes"};
    const std::string path = folder.path() + "/cut.ply";
    // Two vertices are declared and one is given, so the fault shows only after a good vertex was
    // read. The mesh may be replaced only once the whole file has been accepted.
    writeText(path,
              "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
              "property float z\nend_header\n1 2 3\n");
    // A mode other than triangles is used so that a load which reset the mode before failing would
    // be noticed.
    ofMesh mesh(OF_PRIMITIVE_LINES);
    mesh.addVertices({{1, 1}, {2, 2}});
    // The capture keeps the expected error message out of the test's output.
    captured([&] { EXPECT_FALSE(mesh.load(path)); });
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_LINES);
    EXPECT_EQ(mesh.getVertices(), (std::vector<ofPoint>{{1, 1}, {2, 2}}));
}

}  // namespace
