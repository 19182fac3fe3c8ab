// Rectangles, lines, triangles, ellipses and polygons on the real window, drawn by Mesa under
// Xvfb and read back with glReadPixels: where they land, how much they cover, how the winding
// rule fills a polygon and what an outline lights.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GlCalls.h"
#include "GlWindow.h"
#include "ofAppRunner.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofShapes.h"

namespace {

// The pixel loops index the read-back image up to these bounds, and the counts of partly covered
// pixels subtract from kWidth * kHeight, so both must match the size of the window that glwindow
// opens.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// White is the background that clear() lays down and black the ink that reset() selects, so a
// pixel that is neither has been blended by smoothing.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// A position in window pixels with y running down. It is held in double so that the expected
// geometry is finer than the float coordinates handed to the drawing calls.
struct Point {
    double x, y;
};

// ---- Geometry --------------------------------------------------------------------------------

double area(const std::vector<Point>& polygon) {
    // Shoelace sum: twice the signed area, its sign giving the direction, which the absolute value
    // drops. The triangle (100, 100), (400, 150), (200, 500) gives -25000 + 170000 - 30000 =
    // 115000, so 57500. A contour that winds twice round a region counts it twice, so this is not
    // the inked area of a star.
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2.0;
}

// Mostly used to scale tolerances: coverage is decided at pixel centres, so the error of an area
// count grows with the length of the rim.
double perimeter(const std::vector<Point>& polygon) {
    double length = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

// Projects p onto the line through a and b, then clamps to the segment, so that past an end the
// distance is to that end. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3, clamped to 1,
// and the result is 5.
double segmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A repeated vertex makes an edge of no length; t = 0 then measures to the point itself
    // instead of dividing by zero.
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Distance from p to the nearest edge of a closed polygon (closed = false: a strip).
double edgeDistance(const std::vector<Point>& polygon, Point p, bool closed = true) {
    double distance = std::numeric_limits<double>::infinity();
    // A strip leaves out the edge from the last point back to the first. It needs at least one
    // point, since the unsigned size() - 1 would wrap on an empty one.
    const size_t edges = closed ? polygon.size() : polygon.size() - 1;
    for (size_t i = 0; i < edges; ++i)
        distance =
            std::min(distance, segmentDistance(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return distance;
}

// Whether p lies inside the polygon by the crossing count (the odd rule).
bool inside(const std::vector<Point>& polygon, Point p) {
    bool in = false;
    // j trails i by one and starts at the last vertex, so the closing edge is tested first.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // Counts edges crossed by a ray from p towards larger x. The strict comparison on both
        // ends counts a vertex on the ray once and skips horizontal edges, so the division never
        // sees b.y == a.y. For (250, 200) in the triangle (100, 100), (400, 150), (200, 500), the
        // two edges spanning y = 200 meet it at x = 371.4 and x = 125; only the first is to the
        // right, so the point is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The ellipse's polygon as ofEllipse must build it from the unit table.
std::vector<Point> ellipsePolygon(float x, float y, float w, float h) {
    // The table follows the circle resolution in force, so ofSetCircleResolution must come before
    // this call and stay unchanged until the ellipse compared with it is drawn.
    int n = 0;
    const float* unit = ofGetCirclePoints(n);
    std::vector<Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({0.5f * w * unit[2 * i] + x, 0.5f * h * unit[2 * i + 1] + y});
    return points;
}

// The point at this fraction of the radius towards the star's tip k (0 is the top one).
Point towardsTip(double cx, double cy, double radius, int k, double fraction) {
    // With y running down, -90 degrees points up, and each step of k turns 72 degrees clockwise on
    // the screen; k = 1 is the tip at the upper right.
    const double angle = -M_PI / 2 + k * 2 * M_PI / 5;
    return {cx + fraction * radius * std::cos(angle), cy + fraction * radius * std::sin(angle)};
}

// The pentagram through five points of a circle, each joined to the next but one.
std::vector<Point> star(double cx, double cy, double radius) {
    std::vector<Point> points;
    // 2 * i % 5 visits the tips in the order 0, 2, 4, 1, 3. That path goes round the centre twice
    // but round each arm once, which is what tells the winding rules apart.
    for (int i = 0; i < 5; ++i) points.push_back(towardsTip(cx, cy, radius, 2 * i % 5, 1.0));
    return points;
}

// ---- Pixels ----------------------------------------------------------------------------------

using glwindow::Ink;
using glwindow::inkOf;

// GL decides coverage of a filled shape at the pixel's centre, so the geometric checks have to ask
// about (px + 0.5, py + 0.5) and not the pixel's corner.
Point centre(int px, int py) { return {px + 0.5, py + 0.5}; }

// Coordinates are narrowed to float here; drawnAsFan narrows its expected values the same way so
// that it can compare them exactly.
void drawPolygon(const std::vector<Point>& points, bool close = true) {
    ofBeginShape();
    for (const Point& p : points) ofVertex(static_cast<float>(p.x), static_cast<float>(p.y));
    ofEndShape(close);
}

// ---- The fixture -----------------------------------------------------------------------------

// A fresh white frame with the pixel projection and black ink; filled, unsmoothed, corner mode,
// odd winding, width-1 lines. TearDown puts those back for the next case in the process.
class Shapes : public ::testing::Test {
protected:
    // The style is reset before the frame as well as after the case, so a case does not depend on
    // what ran earlier in the process.
    void SetUp() override {
        glwindow::open();
        reset();
        glwindow::startFrame();
    }
    void TearDown() override { reset(); }
    // Wipes the pixels only. Table-driven cases call it for each row so that ink is not counted
    // twice, but rectangle mode, fill, smoothing and winding carry over from row to row unless the
    // row sets them.
    static void clear() {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Rows of the image count from the top, as drawing coordinates do: a rectangle drawn at y =
    // 200 is found with its top at 200. The image is a snapshot, so it has to be taken before the
    // next clear().
    static glwindow::Image window() { return glwindow::readWindow(); }

private:
    static void reset() {
        glwindow::plainStyle();
        // The circle and ellipse case relies on 22: it reads back 44 floats, an x and a y for each
        // vertex, and expects 20 triangles.
        ofSetCircleResolution(22);
        ofSetColor(0, 0, 0);
    }
};

// ---- Rectangles ------------------------------------------------------------------------------

TEST_F(Shapes, RectCoversExactlyItsPixelsInEitherMode) {
    struct Case {
        const char* name;
        int mode;
        float x, y, w, h;
        Ink expected;  // count, then the box
    };
    // The right and bottom of the box are one past the last inked pixel: 37 x 3 at (300, 50) is
    // 111 pixels, ending at 337 and 53. Centred on 105 with width 10, the left side is 105 - 5 =
    // 100. The rectangle from -5 to 5 keeps only its 5 x 5 corner inside the window.
    const Case cases[] = {
        {"corner", OF_RECTMODE_CORNER, 100, 200, 10, 10, {100, 100, 200, 110, 210}},
        {"centre", OF_RECTMODE_CENTER, 105, 205, 10, 10, {100, 100, 200, 110, 210}},
        {"wide corner", OF_RECTMODE_CORNER, 300, 50, 37, 3, {111, 300, 50, 337, 53}},
        {"negative width mirrors",
         OF_RECTMODE_CORNER,
         110,
         200,
         -10,
         10,
         {100, 100, 200, 110, 210}},
        {"negative height mirrors",
         OF_RECTMODE_CORNER,
         100,
         210,
         10,
         -10,
         {100, 100, 200, 110, 210}},
        {"negative size, centred",
         OF_RECTMODE_CENTER,
         105,
         205,
         -10,
         -10,
         {100, 100, 200, 110, 210}},
        {"window edge clips", OF_RECTMODE_CORNER, -5, -5, 10, 10, {25, 0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        ofSetRectMode(c.mode);
        ofRect(c.x, c.y, c.w, c.h);
        const Ink ink = inkOf(window(), kBlack);
        // The expected count equals the area of the expected box, so when all five values agree
        // the rectangle has no holes and there is no stray ink.
        EXPECT_EQ(ink.count, c.expected.count);
        EXPECT_EQ(ink.left, c.expected.left);
        EXPECT_EQ(ink.top, c.expected.top);
        EXPECT_EQ(ink.right, c.expected.right);
        EXPECT_EQ(ink.bottom, c.expected.bottom);
    }
}

TEST_F(Shapes, ZeroSizedShapesDrawNothing) {
    // Nothing is cleared between these four, so the single count at the end covers them all.
    ofRect(100, 100, 0, 10);
    ofRect(100, 100, 10, 0);
    ofEllipse(300, 300, 0, 40);
    ofTriangle(10, 10, 20, 20, 30, 30);  // collinear
    EXPECT_EQ(inkOf(window(), kBlack).count, 0);
}

// ---- Lines -----------------------------------------------------------------------------------

TEST_F(Shapes, OnePixelLineLightsThePixelsBetweenItsEnds) {
    struct Case {
        const char* name;
        Point a, b;
    };
    // The horizontal and vertical lines run along pixel centres, at y = 50.5 and x = 400.5; on a
    // whole coordinate they would lie on the border between two rows or columns.
    const Case cases[] = {
        {"horizontal", {100, 50.5}, {200, 50.5}},
        {"vertical", {400.5, 100}, {400.5, 300}},
        // Off the pixel corners, where the rule that picks a pixel would be a tie.
        {"diagonal", {100.25, 300.5}, {250.25, 450.5}},
        {"shallow, right to left", {900.25, 600.5}, {500.25, 650.5}},
        {"steep", {700.5, 100.25}, {710.5, 400.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        ofLine(c.a.x, c.a.y, c.b.x, c.b.y);
        const glwindow::Image image = window();
        // A line one pixel wide lights one pixel for each step along its longer axis, so its pixel
        // count is the extent along that axis, not its Euclidean length. The steep line spans 10
        // by 300 and should light about 300 pixels; the diagonal, 150 by 150, counts as x-major.
        const bool xMajor = std::abs(c.b.x - c.a.x) >= std::abs(c.b.y - c.a.y);
        const double length = xMajor ? std::abs(c.b.x - c.a.x) : std::abs(c.b.y - c.a.y);
        int lit = 0, far = 0;
        std::vector<int> perStep(kWidth + kHeight, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (image.at(x, y) == kWhite) continue;
                ++lit;
                if (segmentDistance(centre(x, y), c.a, c.b) > 1.0) ++far;
                ++perStep[xMajor ? x : y];
            }
        EXPECT_EQ(far, 0) << "pixels more than a pixel off the line";
        // GL may treat the end pixels differently from one implementation to another, hence the
        // slack of one.
        EXPECT_NEAR(lit, length, 1.0);
        // One pixel in every column (row, for a steep line) strictly between the ends.
        const int from = static_cast<int>(std::min(xMajor ? c.a.x : c.a.y, xMajor ? c.b.x : c.b.y));
        // Stays clear of both end pixels for the same reason. For the horizontal line from 100 to
        // 200 it checks columns 101 to 198. Because from is the smaller end, lines drawn right to
        // left work too.
        for (int step = from + 1; step < from + static_cast<int>(length) - 1; ++step)
            EXPECT_EQ(perStep[step], 1) << "at " << step;
    }
}

TEST_F(Shapes, LineWidthWidensTheLine) {
    ofSetLineWidth(5.0f);
    ofLine(100, 100.5f, 300, 100.5f);
    // Centred on y = 100.5, a width of 5 covers rows 98 to 102, so bottom - top is 103 - 98. The
    // slack of 10 pixels allows two columns of five at the ends.
    const Ink ink = inkOf(window(), kBlack);
    EXPECT_EQ(ink.bottom - ink.top, 5);
    EXPECT_NEAR(ink.count, 5 * 200, 10);
}

TEST_F(Shapes, LineIsSmoothedWhileSmoothingIsOnUnderEitherFillMode) {
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "filled" : "outlined");
        clear();
        fill ? ofFill() : ofNoFill();
        ofEnableSmoothing();
        ofLine(100.25f, 300.5f, 400.25f, 420.5f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "smoothing restores the blend state";
        EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
        const glwindow::Image image = window();
        // What is left after pure background and pure ink is the blended pixels; an unsmoothed
        // line would leave none.
        const int partial = kWidth * kHeight - image.count(kWhite) - image.count(kBlack);
        EXPECT_GT(partial, 100) << "smoothed edges blend";
    }
}

// ---- Filled areas ----------------------------------------------------------------------------

TEST_F(Shapes, FilledTriangleAndEllipseCoverTheirArea) {
    struct Case {
        const char* name;
        std::vector<Point> polygon;  // the exact outline
        // A plain function pointer, so the lambdas cannot capture. Each repeats the numbers of its
        // row's outline, and the two must be changed together.
        void (*draw)();
    };
    // Must come before the table below: ellipsePolygon reads the unit circle while cases is being
    // built, and ofEllipse must later draw with the same 200 points.
    ofSetCircleResolution(200);
    const Case cases[] = {
        {"triangle",
         {{100, 100}, {400, 150}, {200, 500}},
         [] { ofTriangle(100, 100, 400, 150, 200, 500); }},
        {"triangle, other way round",
         {{100, 100}, {200, 500}, {400, 150}},
         [] { ofTriangle(100, 100, 200, 500, 400, 150); }},
        {"ellipse", ellipsePolygon(500, 380, 600, 300), [] { ofEllipse(500, 380, 600, 300); }},
        {"ellipse of negative size", ellipsePolygon(500, 380, -600, -300),
         [] { ofEllipse(500, 380, -600, -300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.draw();
        const glwindow::Image image = window();
        int filled = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool ink = image.at(x, y) == kBlack;
                filled += ink;
                // Away from the rim a pixel is inked exactly when it is inside.
                if (ink != inside(c.polygon, centre(x, y)) &&
                    edgeDistance(c.polygon, centre(x, y)) > 1.0)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        // The pixel test above ignores the rim; this bounds the total error there. The triangle's
        // perimeter is about 1120, so its count may differ from 57500 by about 70 pixels.
        EXPECT_NEAR(filled, area(c.polygon), perimeter(c.polygon) / 16.0);
    }
    // Against the true ellipse, the 200-gon falls short by 0.02%.
    EXPECT_NEAR(area(ellipsePolygon(500, 380, 600, 300)), M_PI * 300 * 150, 0.0005 * M_PI * 45000);
}

TEST_F(Shapes, EllipseOfTheCirclesSizeHasTheCirclesVertices) {
    ofCircle(123.25f, 456.5f, 37.75f);
    void* pointer = nullptr;
    // GL keeps the client pointer of the last vertex array after the draw, which lets the test see
    // the vertices the shape was drawn from. They are copied into a vector before the next shape
    // is drawn, since that memory may be reused.
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    const std::vector<float> circle(static_cast<float*>(pointer),
                                    static_cast<float*>(pointer) + 44);
    // The size is twice the radius, 2 * 37.75 = 75.5, and both are exact in float, so the vertices
    // can be compared for equality without a tolerance.
    ofEllipse(123.25f, 456.5f, 75.5f, 75.5f);
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    const std::vector<float> ellipse(static_cast<float*>(pointer),
                                     static_cast<float*>(pointer) + 44);
    EXPECT_EQ(ellipse, circle);
    // A fan over 22 points makes 22 - 2 = 20 triangles.
    EXPECT_EQ(glwindow::primitivesDrawn([] { ofEllipse(300, 300, 50, 20); }), 20u);
}

// ---- Polygons and the winding rule -----------------------------------------------------------

TEST_F(Shapes, PolygonsFillByTheWindingRule) {
    // A "C": concave, with its opening to the right.
    const std::vector<Point> c = {{100, 100}, {400, 100}, {400, 180}, {200, 180},
                                  {200, 420}, {400, 420}, {400, 500}, {100, 500}};
    const std::vector<Point> pentagram = star(700, 400, 250);
    // The inner pentagon's corners lie at 0.38 of the radius, so points at 0.5 and 0.9 towards a
    // tip are in the arms, where the winding number is 1.
    std::vector<Point> tips;
    for (int k = 0; k < 5; ++k)
        for (const double fraction : {0.5, 0.9})
            tips.push_back(towardsTip(700, 400, 250, k, fraction));
    std::vector<Point> withRepeat = c;
    withRepeat.insert(withRepeat.begin() + 4, c[3]);  // (200, 180) twice, before the reflex turn
    // Both added points are inside the inner pentagon, whose sides are about 77 pixels from the
    // centre; the winding number there is 2.
    std::vector<Point> withCentre = tips;
    withCentre.push_back({700, 400});
    withCentre.push_back({700, 380});
    struct Case {
        const char* name;
        std::vector<Point> polygon;
        int rule;
        double expectedArea;       // 0: not checked
        std::vector<Point> inked;  // pixels that must be filled
        std::vector<Point> blank;  // pixels that must stay background
    };
    // Odd inks the arms (1) and leaves the centre (2) empty, non-zero inks both, and two or more
    // inks the centre alone. The stars skip the area check because area() would count their centre
    // twice. The C is 300 x 400 less a 200 x 240 notch, 72000; the hexagon averages 150 wide over
    // 160 rows, 24000.
    const Case cases[] = {
        {"C, odd",
         c,
         OF_POLY_WINDING_ODD,
         area(c),
         {{150, 300}, {300, 140}, {300, 460}},
         {{300, 300}, {450, 300}}},
        {"C, non-zero", c, OF_POLY_WINDING_NONZERO, area(c), {{150, 300}}, {{300, 300}}},
        {"star, odd: the centre is empty",
         pentagram,
         OF_POLY_WINDING_ODD,
         0,
         tips,
         {{700, 400}, {700, 380}}},
        {"star, non-zero: the centre is filled",
         pentagram,
         OF_POLY_WINDING_NONZERO,
         0,
         withCentre,
         {{700, 660}}},
        {"star, two or more turns: only the centre",
         pentagram,
         OF_POLY_WINDING_ABS_GEQ_TWO,
         0,
         {{700, 400}},
         tips},
        // The reflex corner right after a repeated vertex must still be seen.
        {"C with a vertex repeated",
         withRepeat,
         OF_POLY_WINDING_ODD,
         area(c),
         {{150, 300}},
         {{300, 300}}},
        {"square with a straight corner and a repeated vertex",
         {{600, 300}, {700, 300}, {800, 300}, {800, 500}, {800, 500}, {600, 500}},
         OF_POLY_WINDING_ODD,
         40000,
         {{700, 400}},
         {{590, 400}}},
        {"convex hexagon",
         {{500, 100}, {600, 100}, {650, 180}, {600, 260}, {500, 260}, {450, 180}},
         OF_POLY_WINDING_ODD,
         24000,
         {{550, 180}},
         {{440, 180}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clear();
        ofSetPolyMode(k.rule);
        EXPECT_EQ(currentStyle.windingMode, k.rule);
        drawPolygon(k.polygon);
        const glwindow::Image image = window();
        // The cast truncates, so a fractional point such as a star tip tests the pixel that
        // contains it.
        for (const Point& p : k.inked)
            EXPECT_EQ(image.at(static_cast<int>(p.x), static_cast<int>(p.y)), kBlack)
                << "at " << p.x << ", " << p.y;
        for (const Point& p : k.blank)
            EXPECT_EQ(image.at(static_cast<int>(p.x), static_cast<int>(p.y)), kWhite)
                << "at " << p.x << ", " << p.y;
        if (k.expectedArea > 0) {
            // For the C, with a perimeter of 1800, this allows 225 pixels out of 72000.
            EXPECT_NEAR(image.count(kBlack), k.expectedArea, perimeter(k.polygon) / 8.0);
        }
    }
}

TEST_F(Shapes, StarCentreIsThePentagonInsideIt) {
    // The star's odd-rule fill and its non-zero fill differ by exactly the inner pentagon.
    const std::vector<Point> pentagram = star(500, 400, 300);
    ofSetPolyMode(OF_POLY_WINDING_NONZERO);
    drawPolygon(pentagram);
    const int nonZero = window().count(kBlack);
    // Without this the non-zero fill's centre would still be black under the odd fill, and the
    // difference would come out as zero.
    clear();
    ofSetPolyMode(OF_POLY_WINDING_ODD);
    drawPolygon(pentagram);
    const int odd = window().count(kBlack);
    // The inner pentagon's circumradius is R cos(72°) / cos(36°).
    const double r = 300 * std::cos(2 * M_PI / 5) / std::cos(M_PI / 5);
    // Five triangles with two sides r and 72 degrees between them, each r * r * sin(72°) / 2. Here
    // r is about 114.6, which gives about 31220 pixels and a tolerance of about 312.
    const double pentagon = 2.5 * r * r * std::sin(2 * M_PI / 5);
    EXPECT_NEAR(nonZero - odd, pentagon, 0.01 * pentagon);
}

TEST_F(Shapes, ConvexPolygonIsOneFanAndALargeOneStillDraws) {
    std::vector<Point> round;
    for (int i = 0; i < 5000; ++i) {
        const double angle = 2 * M_PI * i / 5000;
        round.push_back({512 + 300 * std::cos(angle), 384 + 300 * std::sin(angle)});
    }
    // A fan of n points makes n - 2 triangles; a tessellation would make about as many but
    // with different order, so the count alone does not tell: the vertex array does.
    EXPECT_EQ(glwindow::primitivesDrawn([&] { drawPolygon(round); }), 4998u);
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    // Element 2 is the x of the second vertex. Finding round[1] there shows that GL was given the
    // contour's own points in order.
    EXPECT_FLOAT_EQ(static_cast<float*>(pointer)[2], static_cast<float>(round[1].x));
    // The radius of 300 round y = 384 keeps the circle between rows 84 and 684, so the window
    // clips none of its area.
    EXPECT_NEAR(window().count(kBlack), M_PI * 300 * 300, 2 * M_PI * 300 / 8);
}

// Whether the polygon was filled as one fan of its own vertices: the vertex array then holds
// them in order (a tessellation hands GL triangles of its own).
bool drawnAsFan(const std::vector<Point>& points) {
    // The pointer describes the most recent draw, so it has to be read before another shape is
    // drawn.
    drawPolygon(points);
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    const float* drawn = static_cast<const float*>(pointer);
    for (size_t i = 0; i < points.size(); ++i)
        if (drawn[2 * i] != static_cast<float>(points[i].x) ||
            drawn[2 * i + 1] != static_cast<float>(points[i].y))
            return false;
    return true;
}

TEST_F(Shapes, OnlyConvexContoursAreFilledAsAFan) {
    // The convexity test takes a quick single-precision path for clear cases and the exact one
    // for the rest: straight runs, repeated vertices, edges along the y axis, huge and tiny
    // coordinates. Either way a contour is a fan exactly when it is convex.
    std::vector<Point> round;
    for (int i = 0; i < 100; ++i)
        round.push_back(
            {512 + 200 * std::cos(2 * M_PI * i / 100), 384 + 200 * std::sin(2 * M_PI * i / 100)});
    // At 1e30 the coordinates still fit in a float, but the product of two edges, 2e32 * 2e32,
    // does not; at 1e-30 the same product, 4e-56, becomes zero in single precision. A convexity
    // test working only in float would misjudge both squares.
    const auto scaled = [](std::vector<Point> points, double factor) {
        for (Point& p : points) p = {p.x * factor, p.y * factor};
        return points;
    };
    const std::vector<Point> square = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool fan;
    };
    // The star turns the same way at every corner but goes round twice, so checking the direction
    // of the turns alone would accept it. The contour that doubles back has a zero cross product
    // at its reversal, just as a straight run has. In the last row the cross products at (200,
    // 150) and (200, 250) are -10000 and 10000, opposite turns either side of a vertical edge.
    const Case cases[] = {
        {"a 100-point circle", round, true},
        {"the same the other way round", {round.rbegin(), round.rend()}, true},
        {"a square, two edges along the y axis", square, true},
        {"a square with points along its sides",
         {{100, 100}, {200, 100}, {300, 100}, {300, 200}, {300, 300}, {100, 300}},
         true},
        {"a square with a repeated corner",
         {{100, 100}, {300, 100}, {300, 100}, {300, 300}, {100, 300}},
         true},
        {"a square at 1e30", scaled(square, 1e30), true},
        {"a square at 1e-30", scaled(square, 1e-30), true},
        {"a dart", {{100, 100}, {300, 200}, {100, 300}, {150, 200}}, false},
        {"a five-pointed star, one turn each way round twice", star(512, 384, 200), false},
        {"a contour that doubles back", {{100, 100}, {300, 100}, {200, 100}, {200, 300}}, false},
        {"a left turn after a vertical edge between leftward ones",
         {{300, 100}, {200, 150}, {200, 250}, {100, 300}, {400, 400}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawnAsFan(c.points), c.fan);
    }
}

TEST_F(Shapes, ConsecutiveShapesSwitchNoClientArrays) {
    // The first shape of a frame turns the vertex array on; the ones after it find it on.
    const glcalls::Scope scope;
    ofRect(10, 10, 20, 20);
    ofLine(40, 10, 60, 30);
    ofTriangle(70, 10, 90, 10, 80, 30);
    ofEllipse(110, 20, 20, 10);
    ofCircle(140, 20, 10);
    drawPolygon({{160, 10}, {180, 10}, {170, 30}});
    ofNoFill();
    ofRect(200, 10, 20, 20);
    EXPECT_EQ(scope.made().clientStates, 1);
    // One draw for each of the seven shapes, the polygon included: a triangle is convex and goes
    // out as a single fan.
    EXPECT_EQ(scope.made().drawArrays, 7);
}

TEST_F(Shapes, AVertexArrayTurnedOffByTheSketchIsOnAgainNextFrame) {
    ofRect(10, 10, 20, 20);
    // Done directly through GL, so the library's drawing code is not told that the array is off.
    glDisableClientState(GL_VERTEX_ARRAY);
    glwindow::startFrame();  // ofSetupScreen, as at every frame's start
    ofRect(100, 100, 30, 40);
    // The count is 1200 alone, without the 400 pixels of the first rectangle: starting the frame
    // also wiped the window.
    EXPECT_EQ(inkOf(window(), kBlack).count, 30 * 40);
    GLboolean on = GL_FALSE;
    glGetBooleanv(GL_VERTEX_ARRAY, &on);
    EXPECT_TRUE(on);
}

TEST_F(Shapes, ShapesWithFewerThanThreeVerticesFillNothing) {
    drawPolygon({});
    drawPolygon({{100, 100}});
    drawPolygon({{100, 100}, {200, 200}});
    // Comes straight after a two-point polygon, so it also shows that vertices of a finished shape
    // are not drawn again.
    ofEndShape(true);  // no ofBeginShape
    EXPECT_EQ(inkOf(window(), kBlack).count, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// ---- Outlines --------------------------------------------------------------------------------

TEST_F(Shapes, OutlinesLightTheEdgeAndNotTheInside) {
    struct Case {
        const char* name;
        std::vector<Point> outline;  // the edges that must show
        bool closed;
        void (*draw)();
    };
    // The centred rectangle at (250, 200) spans 250 ± 150 by 200 ± 100, the same outline as the
    // first row. The ellipse's outline uses the 22-point table that reset() selected, the one
    // ofEllipse draws with.
    const Case cases[] = {
        {"rect",
         {{100, 100}, {400, 100}, {400, 300}, {100, 300}},
         true,
         [] { ofRect(100, 100, 300, 200); }},
        {"centred rect",
         {{100, 100}, {400, 100}, {400, 300}, {100, 300}},
         true,
         [] {
             ofSetRectMode(OF_RECTMODE_CENTER);
             ofRect(250, 200, 300, 200);
         }},
        {"triangle",
         {{500, 100}, {900, 200}, {600, 600}},
         true,
         [] { ofTriangle(500, 100, 900, 200, 600, 600); }},
        {"ellipse", ellipsePolygon(512, 384, 500, 300), true,
         [] { ofEllipse(512, 384, 500, 300); }},
        {"closed polygon",
         {{100, 100}, {400, 100}, {250, 250}, {400, 400}, {100, 400}},
         true,
         [] {
             drawPolygon({{100, 100}, {400, 100}, {250, 250}, {400, 400}, {100, 400}}, true);
         }},
        {"open polygon: no closing edge",
         {{100, 100}, {400, 100}, {250, 250}, {400, 400}, {100, 400}},
         false,
         [] {
             drawPolygon({{100, 100}, {400, 100}, {250, 250}, {400, 400}, {100, 400}}, false);
         }},
    };
    for (const bool smoothing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (smoothing ? ", smoothed" : ""));
            clear();
            // The centred row leaves its rectangle mode set and clear() does not undo it, so
            // without this the next pass would draw the plain rectangle centred on (100, 100).
            ofSetRectMode(OF_RECTMODE_CORNER);
            ofNoFill();
            smoothing ? ofEnableSmoothing() : ofDisableSmoothing();
            c.draw();
            EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "smoothing restores the blend state";
            const glwindow::Image image = window();
            int off = 0, partial = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t pixel = image.at(x, y);
                    if (pixel == kWhite) continue;
                    partial += pixel != kBlack;
                    // The limit is wider than for single lines because smoothing spreads ink and
                    // edges at whole coordinates run between two pixel rows. For the open polygon
                    // the closing edge is left out of the distance, so ink along it would count as
                    // off: (100, 250) is 150 pixels from the nearest edge that should show.
                    if (edgeDistance(c.outline, centre(x, y), c.closed) > 1.5) ++off;
                }
            EXPECT_EQ(off, 0) << "ink away from the edges";
            if (smoothing) {
                EXPECT_GT(partial, 100) << "smoothed edges blend";
            } else {
                EXPECT_EQ(partial, 0);
            }
            // Ink near the middle of every edge that is drawn.
            const size_t edges = c.closed ? c.outline.size() : c.outline.size() - 1;
            for (size_t i = 0; i < edges; ++i) {
                const Point& a = c.outline[i];
                const Point& b = c.outline[(i + 1) % c.outline.size()];
                const int mx = static_cast<int>((a.x + b.x) / 2),
                          my = static_cast<int>((a.y + b.y) / 2);
                int ink = 0;
                // An edge on a whole coordinate may light the pixels on either side of it, so a 3
                // x 3 block round the midpoint is searched instead of one pixel.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) ink += image.at(mx + dx, my + dy) != kWhite;
                EXPECT_GT(ink, 0) << "edge " << i;
            }
            if (!c.closed) {
                const Point& a = c.outline.back();
                const Point& b = c.outline.front();
                EXPECT_EQ(image.at(static_cast<int>((a.x + b.x) / 2) + 3,
                                   static_cast<int>((a.y + b.y) / 2)),
                          kWhite)
                    << "the open polygon's closing edge";
            }
        }
    }
}

}  // namespace
