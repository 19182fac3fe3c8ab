// ofPolyline's geometry, computed without GL: building from lines and curves, the measures on
// squares and circles, resampling, smoothing, simplification, inside(), and the documented
// results for hostile input (each with the one warning it logs).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LogText.h"
#include "ofPolyline.h"

namespace {

// constexpr at namespace scope lets the captureless lambdas further down use both constants and
// still convert to plain function pointers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The closing edge comes from the flag alone: the first point is not repeated at the end. A closed
// square therefore has four vertices and measures four sides, an open one three.
ofPolyline polygon(const std::vector<ofPoint>& points, bool closed = true) {
    ofPolyline line(points);
    line.setClosed(closed);
    return line;
}

// A square of side s at (x, y), clockwise on screen (y down).
ofPolyline square(float x, float y, float s) {
    // This corner order gives a positive area, +900 for s = 30; the same corners reversed give
    // -900.
    return polygon({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
}

// A circle of n points, clockwise on screen.
ofPolyline circle(float cx, float cy, float r, int n) {
    ofPolyline line;
    // i stops short of n because the angle 2 * pi would repeat the first point; close() supplies
    // the last edge instead.
    for (int i = 0; i < n; ++i) {
        // The double 2 * M_PI comes first, so i / n is never an integer division, and the value is
        // narrowed to float only when it is stored.
        const double a = 2 * M_PI * i / n;
        line.addVertex(static_cast<float>(cx + r * std::cos(a)),
                       static_cast<float>(cy + r * std::sin(a)));
    }
    line.close();
    return line;
}

// Projects p on the line through a and b, then clamps t to 0..1 so that a point beyond an end is
// measured to that end. For p (-10, 0) and the segment (0, 0)-(30, 0), t = -300 / 900 is clamped
// to 0 and the distance is 10, not 0. When a and b coincide, t is 0 and the result is the distance
// to a.
double distanceToSegment(const ofPoint& p, const ofPoint& a, const ofPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Takes any callable. Callers pass lambdas that capture by reference, so results leave through
// their variables while the return value carries the log text.
template <typename F>
std::string captured(F call) {
    ::testing::internal::CaptureStdout();
    // The call has to sit between the two capture functions: googletest allows one stdout capture
    // at a time, and the second function ends it.
    call();
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Polyline, MeasuresOfSquaresAndCircles) {
    // The circle is checked as the regular polygon it really is: n sides of 2r * sin(pi / n), and
    // n triangles of r * r * sin(2 * pi / n) / 2. Both values must match the 50 and 4096 written
    // in the table's circle row.
    const double n = 4096, r = 50;
    struct Case {
        const char* name;
        ofPolyline line;
        double perimeter, area, cx, cy, tolerance;
    };
    ofPolyline counter = square(10, 20, 30);
    // The two iterators form a range only if both getVertices() calls refer to the same container.
    const std::vector<ofPoint> reversed(counter.getVertices().rbegin(),
                                        counter.getVertices().rend());
    // An open line's area is still that of its outline as if joined up: the open square of side 2
    // has a perimeter of 3 * 2 = 6 but an area of 4.
    const Case cases[] = {
        {"unit square", square(0, 0, 1), 4, 1, 0.5, 0.5, 1e-6},
        {"square clockwise", square(10, 20, 30), 120, 900, 25, 35, 1e-4},
        {"square counter-clockwise", polygon(reversed), 120, -900, 25, 35, 1e-4},
        {"open square: no joining edge", polygon(square(0, 0, 2).getVertices(), false), 6, 4, 1, 1,
         1e-6},
        {"circle", circle(200, 100, 50, 4096), 2 * n * r * std::sin(M_PI / n),
         0.5 * n * r * r * std::sin(2 * M_PI / n), 200, 100, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative for values above 1 and absolute below: the circle's perimeter
        // of about 314 may be off by 0.31, the unit square's 4 by only 4e-6.
        EXPECT_NEAR(c.line.getPerimeter(), c.perimeter, c.tolerance * std::max(1.0, c.perimeter));
        EXPECT_NEAR(c.line.getArea(), c.area, c.tolerance * std::max(1.0, std::fabs(c.area)));
        const ofPoint centre = c.line.getCentroid2D();
        EXPECT_NEAR(centre.x, c.cx, 1e-3);
        EXPECT_NEAR(centre.y, c.cy, 1e-3);
    }
    // At 4096 sides the polygon falls short of the true circle by about 3e-5 in perimeter and 3e-3
    // in area, well inside these tolerances.
    EXPECT_NEAR(circle(0, 0, 50, 4096).getPerimeter(), 2 * M_PI * 50, 1e-3);
    EXPECT_NEAR(circle(0, 0, 50, 4096).getArea(), M_PI * 2500, 0.05);
    // With 360 points, vertices fall on all four quarter turns (i = 0, 90, 180, 270), so the box
    // reaches the full diameter of 100 both ways.
    const ofRectangle box = circle(200, 100, 50, 360).getBoundingBox();
    EXPECT_NEAR(box.x, 150, 1e-3);
    EXPECT_NEAR(box.y, 50, 1e-2);
    EXPECT_NEAR(box.width, 100, 1e-3);
    EXPECT_NEAR(box.height, 100, 1e-2);
}

TEST(Polyline, CollinearPointsHaveTheirMeanAsCentroid) {
    const ofPolyline line = polygon({{0, 0}, {2, 2}, {4, 4}});
    // A centroid formula that divides by the area would give 0 / 0 here. The mean of the points,
    // (0 + 2 + 4) / 3 = 2 on each axis, has to take its place.
    EXPECT_EQ(line.getArea(), 0.0f);
    EXPECT_EQ(line.getCentroid2D(), ofPoint(2, 2));
}

TEST(Polyline, BezierEndsExactlyAndPassesDeCasteljausMidpoint) {
    struct Case {
        ofPoint p0, c1, c2, p3;
    };
    // The first curve has its midpoint at (50, 75). The last has all four points in one place, so
    // it has no length or direction to divide by.
    const Case cases[] = {
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
        {{10.5f, -3}, {400, 7}, {-80, 90}, {33.25f, 61}},
        {{5, 5}, {5, 5}, {5, 5}, {5, 5}},
    };
    for (const Case& c : cases) {
        ofPolyline line;
        line.addVertex(c.p0);
        // The curve starts at the vertex already there and adds one point per step, so 20 steps
        // make 21 points and index 10 is t = 1/2.
        line.bezierTo(c.c1.x, c.c1.y, c.c2.x, c.c2.y, c.p3.x, c.p3.y, 20);
        ASSERT_EQ(line.size(), 21u);
        // Both ends are compared exactly, so that a following piece joins without a gap; only the
        // midpoint is allowed rounding.
        EXPECT_EQ(line[0], c.p0);
        EXPECT_EQ(line[20], c.p3);
        // de Casteljau at t = 1/2: the midpoints of the midpoints.
        const ofPoint a = (c.p0 + c.c1) * 0.5f, b = (c.c1 + c.c2) * 0.5f, d = (c.c2 + c.p3) * 0.5f;
        const ofPoint mid = ((a + b) * 0.5f + (b + d) * 0.5f) * 0.5f;
        EXPECT_NEAR(line[10].x, mid.x, 1e-4);
        EXPECT_NEAR(line[10].y, mid.y, 1e-4);
    }
    ofPolyline quad;
    quad.addVertex(0, 0);
    // Two steps put points at t = 1/2 and t = 1. The middle one is x = (0 + 2 * 50 + 100) / 4 = 50
    // and y = (0 + 2 * 100 + 0) / 4 = 50.
    quad.quadBezierTo(50, 100, 100, 0, 2);
    ASSERT_EQ(quad.size(), 3u);
    EXPECT_EQ(quad[1], ofPoint(50, 50));  // (p0 + 2c + p2) / 4
    EXPECT_EQ(quad[2], ofPoint(100, 0));
}

TEST(Polyline, CatmullRomRunsThroughItsInnerPoints) {
    const std::vector<ofPoint> given = {{0, 0},   {10, 40},  {60, 10},
                                        {90, 70}, {120, 20}, {150, 150}};
    ofPolyline line;
    // Nothing is drawn until the fourth call. From then on each call adds the piece between the
    // middle two of the last four points, here in 8 steps.
    for (const ofPoint& p : given) line.curveTo(p.x, p.y, 0, 8);
    // From the second point to the second last: three pieces of eight, plus the start.
    ASSERT_EQ(line.size(), 1u + 3 * 8);
    // Neighbouring pieces share their joint, which is stored once, so given[k] sits at index 8 *
    // (k - 1): given[1] at 0 and given[4] at 24.
    for (size_t k = 1; k + 1 < given.size(); ++k) EXPECT_EQ(line[8 * (k - 1)], given[k]) << k;
    // The control points are not on it.
    for (const ofPoint& p : line.getVertices()) {
        EXPECT_NE(p, given.front());
        EXPECT_NE(p, given.back());
    }
    ofPolyline three;
    for (int i = 0; i < 3; ++i) three.curveTo(i * 10.0f, 0);
    EXPECT_EQ(three.size(), 0u) << "fewer than four curve points draw nothing";
}

TEST(Polyline, ArcRunsClockwiseFromStartToEnd) {
    ofPolyline quarter;
    // The resolution counts steps for a full turn, so a quarter of 360 gives 90 steps and 91
    // points.
    quarter.arc(100, 100, 50, 20, 0, 90, true, 360);
    ASSERT_EQ(quarter.size(), 91u);
    EXPECT_NEAR(quarter[0].x, 150, 1e-4);
    EXPECT_NEAR(quarter[0].y, 100, 1e-4);
    EXPECT_NEAR(quarter[90].x, 100, 1e-4);
    EXPECT_NEAR(quarter[90].y, 120, 1e-4);  // y down: clockwise on screen goes down first
    ofPolyline back;
    // Going anticlockwise, 270 degrees is reached after a sweep of only 90. At 4 steps a turn that
    // is a single step, hence two points, ending at the top, (0, -10).
    back.arc(0, 0, 10, 10, 0, 270, false, 4);  // anticlockwise: through -90 to -90... 270
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NEAR(back[1].y, -10, 1e-4);
}

TEST(Polyline, PointsAlongTheLength) {
    const ofPolyline sq = square(0, 0, 10);
    struct Case {
        float length;
        ofPoint expected;
    };
    // The perimeter is 40. A length of 15 uses up the top side and goes 5 down the right one; 35
    // lies on the closing edge. Lengths below 0 or above 40 are held to the ends, which on a
    // closed line are the same point, and NaN gives the start.
    const Case cases[] = {{0, {0, 0}},  {5, {5, 0}},  {15, {10, 5}}, {35, {0, 5}},
                          {40, {0, 0}}, {-3, {0, 0}}, {99, {0, 0}},  {kNaN, {0, 0}}};
    for (const Case& c : cases) {
        const ofPoint p = sq.getPointAtLength(c.length);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.length;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.length;
    }
    EXPECT_EQ(sq.getPointAtPercent(0.25f), ofPoint(10, 0));
    // On a closed line the first vertex has the last as its neighbour: the chord from (0, 10) to
    // (10, 0) is (10, -10), which has the direction (1, -1).
    EXPECT_EQ(sq.getTangentAtIndex(0), ofPoint(1, -1).getNormalized());  // the chord round it
    const ofPolyline open = polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    // An open line has nothing before its first vertex, so the tangent there follows the first
    // segment alone.
    EXPECT_EQ(open.getTangentAtIndex(0), ofPoint(1, 0));
    EXPECT_EQ(open.getNormalAtIndex(0), ofPoint(0, -1));  // out of a clockwise outline's top
    // 99 is no valid index here, so the check below also proves that the call wrote one.
    size_t index = 99;
    // The second segment is nearest, at distance 5. Its starting vertex, index 1, is also the
    // vertex nearest to the point.
    const ofPoint near = open.getClosestPoint(ofPoint(15, 4), &index);
    EXPECT_EQ(near, ofPoint(10, 4));
    EXPECT_EQ(index, 1u);
}

TEST(Polyline, ResamplingBySpacingKeepsNeighboursThatFarApart) {
    struct Case {
        const char* name;
        ofPolyline line;
        float spacing;
    };
    // A straight line cut into uneven collinear pieces, a square whose side the spacing divides,
    // and a long diagonal.
    ofPolyline pieces;
    // All points lie on y = 2x, so distance along the line equals straight distance, while the
    // pieces run from about 0.22 to 96 long: both far below and far above the spacing of 3.7.
    for (float x : {0.0f, 0.3f, 7.0f, 7.1f, 50.0f, 51.0f, 99.9f, 100.0f})
        pieces.addVertex(x, 2 * x);
    // The side of 100 is a multiple of 10, so samples land on the corners. Otherwise a pair on
    // either side of a corner would be closer together than the spacing.
    const Case cases[] = {
        {"uneven pieces", pieces, 3.7f},
        {"square", square(0, 0, 100), 10.0f},
        {"tiny spacing", polygon({{0, 0}, {60, 80}}, false), 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ofPolyline out = c.line.getResampledBySpacing(c.spacing);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[0], c.line[0]);
        // An open line ends on its own last point, so its final gap is only what is left over: the
        // uneven pieces are 223.6 long, which makes 60 steps of 3.7 and a rest of about 1.6. That
        // gap is left out here and bounded below.
        const size_t full = out.size() - (c.line.isClosed() ? 0 : 1);  // the end's remainder
        for (size_t i = 1; i < full; ++i)
            ASSERT_NEAR(out[i].distance(out[i - 1]), c.spacing, 1e-4 * c.spacing) << i;
        if (!c.line.isClosed()) {
            EXPECT_EQ(out[out.size() - 1], c.line[c.line.size() - 1]);
            EXPECT_LE(out[out.size() - 1].distance(out[out.size() - 2]), c.spacing * (1 + 1e-4));
        }
    }
    const ofPolyline counted = square(0, 0, 100).getResampledByCount(40);
    EXPECT_EQ(counted.size(), 40u);
    EXPECT_NEAR(counted[1].distance(counted[0]), 10, 1e-4);
}

TEST(Polyline, SimplifyingKeepsTheEndsAndStaysWithinTolerance) {
    // x rises at every point. The walk over the segments below relies on that to match each point
    // to its segment.
    ofPolyline wave;
    for (int i = 0; i <= 2000; ++i)
        wave.addVertex(i * 0.5f,
                       static_cast<float>(40 * std::sin(i * 0.01) + 3 * std::sin(i * 0.37)));
    for (float tolerance : {0.0f, 0.5f, 2.0f, 10.0f, 1000.0f}) {
        SCOPED_TRACE(tolerance);
        const ofPolyline out = wave.getSimplified(tolerance);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[0], wave[0]);
        EXPECT_EQ(out[out.size() - 1], wave[wave.size() - 1]);
        // Every original point lies within tolerance of the simplified line.
        size_t segment = 0;
        // The segment index only moves forward, and stops at the last segment so that segment + 1
        // stays a valid index.
        for (const ofPoint& p : wave.getVertices()) {
            while (segment + 2 < out.size() && p.x > out[segment + 1].x) ++segment;
            EXPECT_LE(distanceToSegment(p, out[segment], out[segment + 1]), tolerance + 1e-3);
        }
        // The wave stays within 43 of zero, far inside this tolerance, so only the two ends may
        // remain.
        if (tolerance == 1000.0f) {
            EXPECT_EQ(out.size(), 2u);
        }
    }
    EXPECT_LT(wave.getSimplified(2.0f).size(), wave.size() / 5);
    // A point on the chord's line but beyond its end is far from the chord: it stays.
    const ofPolyline back = polygon({{0, 0}, {30, 0}, {-10, 0}}, false).getSimplified(1.0f);
    // The chord runs from (0, 0) to (-10, 0). Measured to the endless line, (30, 0) would be at
    // distance 0 and be dropped; measured to the segment it is 30 away.
    EXPECT_EQ(back.size(), 3u);
    // Spacing 1 puts 10 points on each side, 40 in all, and simplifying has to bring back just the
    // corners.
    const ofPolyline closedSquare = square(0, 0, 10).getResampledBySpacing(1.0f);
    const ofPolyline corners = closedSquare.getSimplified(0.01f);
    EXPECT_EQ(corners.size(), 4u);
    EXPECT_TRUE(corners.isClosed());
}

TEST(Polyline, SmoothingAveragesNeighbours) {
    const ofPolyline zigzag = polygon({{0, 0}, {1, 3}, {2, 0}, {3, 3}, {4, 0}}, false);
    // Size 1 averages a point with one neighbour on each side: (0 + 3 + 0) / 3 = 1 and (3 + 0 + 3)
    // / 3 = 2. The ends of an open line stay where they are.
    const ofPolyline smooth = zigzag.getSmoothed(1);
    EXPECT_EQ(smooth[0], zigzag[0]);
    EXPECT_EQ(smooth[4], zigzag[4]);
    EXPECT_NEAR(smooth[1].y, 1.0f, 1e-6);
    EXPECT_NEAR(smooth[2].y, 2.0f, 1e-6);
    // 1000 is far more than the ring's 64 points, so this also exercises a window larger than the
    // line.
    const ofPolyline ring = circle(0, 0, 10, 64).getSmoothed(1000);  // the whole ring: its centre
    for (const ofPoint& p : ring.getVertices()) EXPECT_LT(p.length(), 1.0f);
}

TEST(Polyline, InsideOnConvexConcaveAndSelfIntersectingOutlines) {
    const ofPolyline convex = square(0, 0, 10);
    const ofPolyline concave =
        polygon({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    // A pentagram through five points of a circle: its centre is wound twice, outside by the odd
    // rule.
    std::vector<ofPoint> star;
    for (int i = 0; i < 5; ++i) {
        // 2 * i % 5 visits the corners in the order 0, 2, 4, 1, 3, which makes the edges cross.
        // Starting at -pi / 2 puts the first tip at the top, (0, -100).
        const double a = -M_PI / 2 + (2 * i % 5) * 2 * M_PI / 5;
        star.emplace_back(static_cast<float>(100 * std::cos(a)),
                          static_cast<float>(100 * std::sin(a)));
    }
    const ofPolyline pentagram = polygon(star);
    struct Case {
        const char* name;
        // A reference, so the outlines above must outlive the table.
        const ofPolyline& line;
        float x, y;
        bool in;
    };
    // A ray to the right from the concave arm (5, 20) crosses x = 10, 20 and 30, an odd count, so
    // it is inside; from the notch (15, 20) it crosses only 20 and 30.
    const Case cases[] = {
        {"convex centre", convex, 5, 5, true}, {"convex outside", convex, 15, 5, false},
        {"concave arm", concave, 5, 20, true}, {"concave notch", concave, 15, 20, false},
        {"concave bar", concave, 15, 5, true}, {"star centre", pentagram, 0, 0, false},
        {"star tip", pentagram, 0, -80, true}, {"far away", pentagram, 500, 500, false},
        {"NaN point", convex, kNaN, 5, false}, {"infinite point", convex, kInf, 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line.inside(c.x, c.y), c.in) << c.name;
}

// ---- Hostile input --------------------------------------------------------------------------

TEST(PolylineHostile, NonFinitePointsAreNotAddedAndWarnOnce) {
    ofPolyline line;
    // Six of these calls are refused, yet they share one log and one warning.
    const std::string log = captured([&] {
        line.addVertex(0, 0);
        line.addVertex(kNaN, 1);
        line.addVertex(1, kInf);
        line.lineTo(-kInf, 0);
        line.bezierTo(kNaN, 0, 0, 0, 5, 5);
        line.curveTo(kNaN, kNaN);
        line.arc(kNaN, 0, 10, 10, 0, 90);
        line.addVertex(10, 0);
    });
    EXPECT_EQ(countWarnings(log), 1) << log;
    // Only (0, 0) and (10, 0) remain. The refused curve leaves nothing behind, not even its finite
    // end (5, 5).
    EXPECT_EQ(line.size(), 2u);
    EXPECT_EQ(line.getPerimeter(), 10.0f);
    EXPECT_TRUE(std::isfinite(line.getArea()));
}

TEST(PolylineHostile, RefusedArgumentsGiveACopyAndOneWarning) {
    const ofPolyline sq = square(0, 0, 10);
    struct Case {
        const char* name;
        ofPolyline (*make)(const ofPolyline&);
    };
    // The square's perimeter is 40, so a spacing of 1e-9 would ask for about 4e10 points.
    const Case cases[] = {
        {"spacing 0", [](const ofPolyline& l) { return l.getResampledBySpacing(0); }},
        {"negative spacing", [](const ofPolyline& l) { return l.getResampledBySpacing(-2); }},
        {"NaN spacing", [](const ofPolyline& l) { return l.getResampledBySpacing(kNaN); }},
        {"infinite spacing", [](const ofPolyline& l) { return l.getResampledBySpacing(kInf); }},
        {"spacing making too many",
         [](const ofPolyline& l) { return l.getResampledBySpacing(1e-9f); }},
        {"count 0", [](const ofPolyline& l) { return l.getResampledByCount(0); }},
        {"NaN tolerance", [](const ofPolyline& l) { return l.getSimplified(kNaN); }},
        {"negative tolerance", [](const ofPolyline& l) { return l.getSimplified(-1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty, so matching the square's vertices proves that the call returned a copy
        // rather than nothing.
        ofPolyline out;
        const std::string log = captured([&] { out = c.make(sq); });
        EXPECT_EQ(countWarnings(log), 1) << log;
        EXPECT_EQ(out.getVertices(), sq.getVertices());
    }
    // The valid indices are 0 to 3; reading one past the end gives a default point and a warning.
    std::string log = captured([&] { EXPECT_EQ(sq[4], ofPoint()); });
    EXPECT_EQ(countWarnings(log), 1);
    log = captured([&] { EXPECT_EQ(sq.getTangentAtIndex(99), ofPoint()); });
    EXPECT_EQ(countWarnings(log), 1);
}

TEST(PolylineHostile, HugeResolutionsAreCapped) {
    ofPolyline line;
    line.addVertex(0, 0);
    line.bezierTo(10, 10, 20, 10, 30, 0, 1 << 30);
    // A resolution below 1 counts as 1, so this adds just its end point.
    line.quadBezierTo(40, 10, 50, 0, -5);
    line.arc(0, 0, 10, 10, 0, 360, true, 1 << 30);
    // In order: the first vertex, the capped Bezier, one point for the quadratic, and the capped
    // arc with its own start point added.
    EXPECT_EQ(line.size(), 1u + OF_POLYLINE_MAX_RESOLUTION + 1 + OF_POLYLINE_MAX_RESOLUTION + 1);
    EXPECT_EQ(line[OF_POLYLINE_MAX_RESOLUTION], ofPoint(30, 0));
}

TEST(PolylineHostile, EmptyAndSinglePointPolylinesGiveZeros) {
    const ofPolyline empty;
    EXPECT_EQ(empty.getPerimeter(), 0.0f);
    EXPECT_EQ(empty.getArea(), 0.0f);
    EXPECT_EQ(empty.getCentroid2D(), ofPoint());
    EXPECT_EQ(empty.getBoundingBox(), ofRectangle());
    EXPECT_EQ(empty.getPointAtPercent(0.5f), ofPoint());
    // The index argument is optional, and an empty line has no index to report.
    EXPECT_EQ(empty.getClosestPoint(ofPoint(3, 3)), ofPoint());
    EXPECT_EQ(empty.getResampledBySpacing(1).size(), 0u);
    EXPECT_EQ(empty.getSimplified(1).size(), 0u);
    const ofPolyline one = polygon({{4, 5}}, false);
    EXPECT_EQ(one.getPointAtLength(3), ofPoint(4, 5));
    // A line of no length still yields the number of points asked for.
    EXPECT_EQ(one.getResampledByCount(5).size(), 5u);
    EXPECT_EQ(one.getClosestPoint(ofPoint()), ofPoint(4, 5));
}

TEST(PolylineHostile, AMillionPointsMeasureResampleAndSimplify) {
    ofPolyline big;
    // x runs from 0 to about 10000, with a slow wave of height 100 under a ripple of height 1.
    // Work that grew with the square of the point count would need about 1e12 steps.
    for (int i = 0; i < 1000000; ++i)
        big.addVertex(i * 0.01f, static_cast<float>(100 * std::sin(i * 1e-4) + std::sin(i * 0.1)));
    EXPECT_EQ(big.size(), 1000000u);
    EXPECT_GT(big.getPerimeter(), 0.0f);
    EXPECT_TRUE(big.inside(-1, -1) == false);
    // The tolerance is above the ripple's height, so only the slow wave needs points.
    EXPECT_LT(big.getSimplified(2.5f).size(), 2000u);
    // x alone spans about 10000 and the rise and fall lengthen the line, so spacing 1 must give
    // more points than that.
    EXPECT_GT(big.getResampledBySpacing(1.0f).size(), 10000u);
    EXPECT_EQ(big.getSmoothed(3).size(), big.size());
}
