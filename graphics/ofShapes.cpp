#include "ofShapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ofDrawingRecorder.h"
#include "ofGraphics.h"
#include "ofShapeBuilder.h"
#include "ofTessellator.h"
#include "ofTextureBatch.h"
#include "ofUtils.h"
#include "ofVertexArray.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// Two floats a point with no gap, so that every table below is a ready vertex array; the
// recording seam takes the same points.
using ShapePoint = ofRecordedPoint;
static_assert(sizeof(ShapePoint) == 2 * sizeof(float), "a vertex array of two floats a point");

// The unit's state, in one record whose initialisers below are its start-up state.
struct ShapesState {
    // The unit-circle table that circles and ellipses are drawn from; only the first
    // numCirclePts points are valid.
    ShapePoint circlePts[OF_CIRCLE_POINTS_MAX];
    int numCirclePts = 0;
    bool bSetupCircle = false;  // the table has been built at least once
    // The table scaled for the circle or ellipse being drawn.
    ShapePoint scaledPts[OF_CIRCLE_POINTS_MAX];
    // The corners of the rectangle, line or triangle being drawn.
    ShapePoint corners[4];

    // The polygon being built: the points from shapePts.data() up to nextShapePt. The storage
    // is all in use as far as the vector knows (its size is the room, ending at shapePtsEnd),
    // made on the first ofBeginShape; a larger polygon grows it once and it stays grown, so the
    // steady state allocates nothing. The vertices are checked for NaN and infinities once, at
    // ofEndShape, not as they come.
    std::vector<ShapePoint> shapePts;
    ShapePoint* nextShapePt = nullptr;
    ShapePoint* shapePtsEnd = nullptr;
    // The polygon's edges for the quick convexity test: edge i runs from vertex i - 1 to
    // vertex i (edge 0 from the last vertex), and edge n repeats edge 0. Only grown.
    std::vector<float> edgeX;
    std::vector<float> edgeY;

    // GL_VERTEX_ARRAY is on as the shapes left it (ofVertexArray.h says when that is forgotten).
    bool bVertexArrayOn = false;

    // The contours ended by ofNextContour: where each ends among the polygon's points and
    // whether its outline closes. Empty for the usual shape of one contour. Only grown.
    std::vector<size_t> contourEnds;
    std::vector<char> contourClosed;
    // A filled shape that is not convex, of one contour or several: the triangles the
    // tessellator cut (ofTessellator.h). Only grown.
    std::vector<ofPoint> contourTriangles;
    // Counts every begin, ofNextContour and end, for the curve calls (ofShapeBuilder.h).
    unsigned serial = 0;
    // Curve vertices given and not yet drawn, as the curve unit last said; the one warning for
    // a shape ended with some has been made.
    int pendingCurveVertices = 0;
    bool reportedFewCurveVertices = false;
};
ShapesState shapes;

size_t numShapePts() { return static_cast<size_t>(shapes.nextShapePt - shapes.shapePts.data()); }

constexpr size_t kShapeReserve = 1024;

// ---- Drawing --------------------------------------------------------------------------------

bool finite(const ShapePoint* points, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    return true;
}

// One client-array draw. Outlines are smoothed while smoothing is on, as circles are; smoothed
// says whether this draw is one that smoothing applies to. The vertex array is enabled by the
// first shape of a frame, not by every shape: consecutive shapes switch no client state.
void drawPoints(const ShapePoint* points, int count, GLenum mode, bool smoothed) {
    const bool smoothing = smoothed && bSmoothHinted;
    if (smoothing) startSmoothing();
    ofTextureBatchBeforeUntextured();
    if (!shapes.bVertexArrayOn) {
        glEnableClientState(GL_VERTEX_ARRAY);
        shapes.bVertexArrayOn = true;
    }
    glVertexPointer(2, GL_FLOAT, 0, points);
    glDrawArrays(mode, 0, count);
    if (smoothing) glPopAttrib();
}

// Whether every value is finite, in one test: v - v is 0 for a finite v and NaN for a NaN or
// an infinity, and a NaN anywhere makes the sum NaN.
bool allFinite(float a, float b, float c, float d) {
    return (a - a) + (b - b) + (c - c) + (d - d) == 0.0f;
}

// ---- Recording ------------------------------------------------------------------------------
// What is drawn goes to a recording too while one runs (ofDrawingRecorder.h); the check is a
// load and a branch on the screen path.

// A convex shape or one filled as a fan: its one contour, filled whatever the winding rule
// (the fan covers it all), or its outline.
void recordClosed(const ShapePoint* points, int count, bool fill) {
    ofDrawingRecorder* recorder = ofActiveDrawingRecorder();
    if (!recorder) return;
    if (fill) {
        recorder->fill(points, &count, 1, OF_POLY_WINDING_NONZERO);
    } else {
        recorder->stroke(points, count, true);
    }
}

void recordStroke(const ShapePoint* points, int count, bool closed) {
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder())
        recorder->stroke(points, count, closed);
}

// A fill that GLU's tessellator cut: the odd and non-zero rules, which a vector file knows, as
// the contour and its rule; any other rule as the triangles it was cut into.
void recordTessellated(const ShapePoint* points, int count, const std::vector<ofPoint>& triangles) {
    ofDrawingRecorder* recorder = ofActiveDrawingRecorder();
    if (!recorder) return;
    const int rule = currentStyle.windingMode;
    if (rule == OF_POLY_WINDING_ODD || rule == OF_POLY_WINDING_NONZERO) {
        recorder->fill(points, &count, 1, rule);
        return;
    }
    std::vector<ShapePoint> corners;
    for (const ofPoint& p : triangles) corners.push_back({p.x, p.y});
    const std::vector<int> threes(corners.size() / 3, 3);
    recorder->fill(corners.data(), threes.data(), static_cast<int>(threes.size()),
                   OF_POLY_WINDING_ODD);
}

// A closed shape whose corners are already known to be finite: a fan filled, a loop outlined.
void drawClosed(const ShapePoint* points, int count) {
    const bool fill = currentStyle.bFill;
    drawPoints(points, count, fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, !fill);
    recordClosed(points, count, fill);
}

// ---- Convexity ------------------------------------------------------------------------------

// A contour is convex when no two corners turn opposite ways, none doubles back, and the edge
// directions go round exactly once, which, with every turn the same way, is when the sign of the
// edges' dx changes at most twice round the loop: a star turns one way but goes round twice.
// In double precision, where the differences and products of float coordinates are exact, so
// the nearly straight corners of a fine curve keep their sign. Edges of no length (repeated
// vertices) are passed over. Branch-free in the loop, which runs for every vertex of every
// filled polygon.
bool convex(const ShapePoint* p, int n) {
    bool left = false, right = false, back = false;
    int xFlips = 0, firstX = 0, lastX = 0;
    double prevDx = 0.0, prevDy = 0.0, firstDx = 0.0, firstDy = 0.0;
    bool moved = false;
    const auto corner = [&](double dx, double dy) {
        const double cross = prevDx * dy - prevDy * dx;
        left |= cross > 0.0;
        right |= cross < 0.0;
        back |= cross == 0.0 && prevDx * dx + prevDy * dy < 0.0;
    };
    // Edge i runs from the vertex before i to vertex i, the closing edge first.
    const ShapePoint* a = &p[n - 1];
    for (const ShapePoint* b = p; b != p + n; a = b++) {
        const double dx = double{b->x} - a->x, dy = double{b->y} - a->y;
        corner(dx, dy);  // against no edge yet (0, 0) this finds nothing
        const int sx = (dx > 0.0) - (dx < 0.0);
        xFlips += sx != 0 && lastX != 0 && sx != lastX;
        lastX = sx != 0 ? sx : lastX;
        firstX = firstX != 0 ? firstX : sx;
        const bool moves = dx != 0.0 || dy != 0.0;
        if (moves && !moved) {
            firstDx = dx;
            firstDy = dy;
            moved = true;
        }
        prevDx = moves ? dx : prevDx;
        prevDy = moves ? dy : prevDy;
    }
    corner(firstDx, firstDy);  // the corner between the last edge that moves and the first
    xFlips += lastX != 0 && firstX != 0 && lastX != firstX;
    return !(left && right) && !back && xFlips <= 2;
}

// What the quick test below decides.
enum class Convexity { convex, notConvex, undecided };

// The convexity test in single precision, for the common case, four corners at a time where
// the compiler vectorises: it decides only where convex() would certainly decide the same, and
// leaves the rest (near-straight corners, repeated vertices, edges along the y axis next to a
// change of the x direction, huge or tiny coordinates, NaN) undecided. Each corner's turn is
// the cross product of its two edges, in floats; it is taken as certain only where it exceeds
// the bound on its rounding error, a millionth of the sum of the products' magnitudes (the
// error is at most about 3 * 2^-24 of it; Shewchuk's orientation filter) plus 1e-30 for
// products that lose precision below the normal range. A certain turn has the sign of the exact
// one, which the double-precision test also finds. Every corner certain and all one way: no
// edge has length 0 and none doubles back, so convex() reaches the same verdict once the
// edges' x directions change at most twice; they are counted here with an edge along the y
// axis taken as rightwards, which can only count more changes than convex() does (two where
// it counts none, round a vertical edge between two leftward ones). A certain turn each way:
// convex() finds both too. Needs n >= 3 and room for n + 1 edges.
Convexity quickConvexity(const ShapePoint* p, int n, float* ex, float* ey) {
    ex[0] = p[0].x - p[n - 1].x;
    ey[0] = p[0].y - p[n - 1].y;
    for (int i = 1; i < n; ++i) {
        ex[i] = p[i].x - p[i - 1].x;
        ey[i] = p[i].y - p[i - 1].y;
    }
    ex[n] = ex[0];
    ey[n] = ey[0];
    int leftTurns = 0, rightTurns = 0, xFlips = 0;
    for (int i = 1; i <= n; ++i) {
        const float a = ex[i - 1] * ey[i], b = ey[i - 1] * ex[i];
        const float cross = a - b;
        const float bound = 1e-6f * (std::fabs(a) + std::fabs(b)) + 1e-30f;
        leftTurns += cross > bound;
        rightTurns += cross < -bound;
        xFlips += (ex[i] < 0.0f) != (ex[i - 1] < 0.0f);
    }
    if ((leftTurns == n || rightTurns == n) && xFlips <= 2) return Convexity::convex;
    if (leftTurns > 0 && rightTurns > 0) return Convexity::notConvex;
    return Convexity::undecided;
}

// Gives the polygon's storage room for at least room points, keeping those given.
void makeShapeRoom(size_t room) {
    const size_t given = numShapePts();
    shapes.shapePts.resize(room);
    shapes.nextShapePt = shapes.shapePts.data() + given;
    shapes.shapePtsEnd = shapes.shapePts.data() + room;
}

void reserveShape() {
    if (shapes.shapePts.size() >= kShapeReserve) return;
    makeShapeRoom(kShapeReserve);
    shapes.edgeX.resize(kShapeReserve + 1);
    shapes.edgeY.resize(kShapeReserve + 1);
    shapes.contourTriangles.reserve(3 * kShapeReserve);
}

// ---- Building and filling polygons ----------------------------------------------------------

// Room for more vertices: twice as much, keeping those given. Out of line, so that ofVertex
// is a compare and a store.
__attribute__((noinline)) void growShape() {
    makeShapeRoom(std::max(kShapeReserve, 2 * shapes.shapePts.size()));
}

bool fillTessellated(size_t contours);

// Fills the polygon: a fan where it is convex, else the tessellator's triangles. Certainly
// convex (quickConvexity) implies every vertex is finite: each edge's difference was.
void fillShape(int n) {
    const ShapePoint* points = shapes.shapePts.data();
    if (static_cast<size_t>(n) >= shapes.edgeX.size()) {
        shapes.edgeX.resize(static_cast<size_t>(n) + 1);
        shapes.edgeY.resize(static_cast<size_t>(n) + 1);
    }
    const Convexity quick = quickConvexity(points, n, shapes.edgeX.data(), shapes.edgeY.data());
    if (quick != Convexity::convex && !finite(points, n)) return;
    if (quick == Convexity::convex || (quick == Convexity::undecided && convex(points, n))) {
        drawPoints(points, n, GL_TRIANGLE_FAN, false);
        recordClosed(points, n, true);
    } else if (fillTessellated(1)) {
        recordTessellated(points, n, shapes.contourTriangles);
    }
}

// ---- Shapes of several contours -------------------------------------------------------------

// The one warning for a contour or shape ended with curve vertices that drew nothing.
void noteFewCurveVertices() {
    if (shapes.pendingCurveVertices > 0 && !shapes.reportedFewCurveVertices) {
        ofLog(OF_WARNING,
              "ofCurveVertex: %d curve vertices draw nothing: a curve needs four "
              "(the first and last are its control points)",
              shapes.pendingCurveVertices);
        shapes.reportedFewCurveVertices = true;
    }
    shapes.pendingCurveVertices = 0;
}

// Contour i of the shape: its first point and its count.
size_t contourStart(size_t i) { return i == 0 ? 0 : shapes.contourEnds[i - 1]; }
size_t contourEnd(size_t i) {
    return i < shapes.contourEnds.size() ? shapes.contourEnds[i] : numShapePts();
}

ofContourView shapeContour(const void* /*owner*/, size_t i) {
    ofContourView view;
    const size_t start = contourStart(i);
    view.x = &shapes.shapePts[0].x + 2 * start;
    view.count = contourEnd(i) - start;
    view.stride = sizeof(ShapePoint);
    return view;
}

// A shape of several contours, filled: under the odd and non-zero rules the contours go with
// their rule; under any other the triangles they were cut into.
void recordContours(size_t contours) {
    ofDrawingRecorder* recorder = ofActiveDrawingRecorder();
    if (!recorder) return;
    const int rule = currentStyle.windingMode;
    if (rule != OF_POLY_WINDING_ODD && rule != OF_POLY_WINDING_NONZERO) {
        recordTessellated(nullptr, 0, shapes.contourTriangles);
        return;
    }
    std::vector<int> sizes;
    for (size_t i = 0; i < contours; ++i)
        sizes.push_back(static_cast<int>(contourEnd(i) - contourStart(i)));
    recorder->fill(shapes.shapePts.data(), sizes.data(), static_cast<int>(sizes.size()), rule);
}

// The shape's contours cut by the winding rule into contourTriangles and drawn as one array;
// false, drawing nothing, if GLU could not cut them or left nothing.
bool fillTessellated(size_t contours) {
    const ofContourList list{nullptr, contours, shapeContour};
    const std::vector<ofPoint>& triangles = shapes.contourTriangles;
    if (!ofTessellate(list, currentStyle.windingMode, shapes.contourTriangles) ||
        triangles.size() < 3)
        return false;
    ofTextureBatchBeforeUntextured();
    // The triangles' x and y, a point's size apart: the same one array draw.
    if (!shapes.bVertexArrayOn) {
        glEnableClientState(GL_VERTEX_ARRAY);
        shapes.bVertexArrayOn = true;
    }
    glVertexPointer(2, GL_FLOAT, sizeof(ofPoint), &triangles[0].x);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    return true;
}

// A shape of several contours: filled together by the winding rule through the tessellator
// (the holes left empty), or each outlined, closed as its ofNextContour or ofEndShape said. As
// for one contour, a NaN or infinite vertex anywhere draws nothing.
void endContours(bool fill, bool closeLast) {
    const size_t n = numShapePts();
    if (n == 0 || !finite(shapes.shapePts.data(), static_cast<int>(n))) return;
    const size_t contours = shapes.contourEnds.size() + 1;
    if (fill) {
        if (fillTessellated(contours)) recordContours(contours);
        return;
    }
    for (size_t i = 0; i < contours; ++i) {
        const size_t start = contourStart(i), count = contourEnd(i) - start;
        const bool close = i < shapes.contourClosed.size() ? shapes.contourClosed[i] : closeLast;
        if (count > 0) {
            drawPoints(shapes.shapePts.data() + start, static_cast<int>(count),
                       close ? GL_LINE_LOOP : GL_LINE_STRIP, true);
            recordStroke(shapes.shapePts.data() + start, static_cast<int>(count), close);
        }
    }
}

void endShape(bool fill, bool close);

}  // namespace

void ofForgetVertexArrayState() { shapes.bVertexArrayOn = false; }

// ---- Modes ----------------------------------------------------------------------------------

void ofSetRectMode(int mode) {
    if (mode != OF_RECTMODE_CORNER && mode != OF_RECTMODE_CENTER) return;
    currentStyle.rectMode = mode;
}

void ofSetPolyMode(int rule) {
    if (rule < OF_POLY_WINDING_ODD || rule > OF_POLY_WINDING_ABS_GEQ_TWO) return;
    currentStyle.windingMode = rule;
}

// ---- Circles --------------------------------------------------------------------------------

void ofSetCircleResolution(int resolution) {
    if (resolution > OF_CIRCLE_POINTS_MAX - 1) {
        resolution = OF_CIRCLE_POINTS_MAX;
    } else if (resolution < 2) {
        return;
    }
    if (resolution == shapes.numCirclePts) return;

    shapes.numCirclePts = resolution;
    currentStyle.circleResolution = resolution;
    const float step = static_cast<float>(6.283185307179586 / static_cast<double>(resolution));
    // The angle is accumulated in single precision, not computed as i * step, so the points
    // carry the same rounding as every earlier table of this size.
    float angle = 0.0f;
    for (int i = 0; i < resolution; ++i) {
        shapes.circlePts[i] = {cosf(angle), sinf(angle)};
        angle += step;
    }
    shapes.bSetupCircle = true;
}

void ofCircle(float x, float y, float radius) {
    if (!shapes.bSetupCircle) ofSetCircleResolution(22);
    const int n = shapes.numCirclePts;
    for (int i = 0; i < n; ++i) {
        shapes.scaledPts[i].x = radius * shapes.circlePts[i].x + x;
        shapes.scaledPts[i].y = radius * shapes.circlePts[i].y + y;
    }
    // The fan starts at the first rim point; for a convex polygon that covers the same area as a
    // fan around the centre, with one vertex fewer.
    const bool fill = currentStyle.bFill;
    drawPoints(shapes.scaledPts, n, fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, !fill);
    recordClosed(shapes.scaledPts, n, fill);
}

const float* ofGetCirclePoints(int& count) {
    if (!shapes.bSetupCircle) ofSetCircleResolution(22);
    count = shapes.numCirclePts;
    return &shapes.circlePts[0].x;
}

// ---- Shapes ---------------------------------------------------------------------------------

void ofRect(float x, float y, float w, float h) {
    if (currentStyle.rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    const float right = x + w, bottom = y + h;
    // The four corners take their coordinates from these four values.
    if (!allFinite(x, y, right, bottom)) return;
    shapes.corners[0] = {x, y};
    shapes.corners[1] = {right, y};
    shapes.corners[2] = {right, bottom};
    shapes.corners[3] = {x, bottom};
    drawClosed(shapes.corners, 4);
}

void ofLine(float x1, float y1, float x2, float y2) {
    if (!allFinite(x1, y1, x2, y2)) return;
    shapes.corners[0] = {x1, y1};
    shapes.corners[1] = {x2, y2};
    drawPoints(shapes.corners, 2, GL_LINES, true);
    recordStroke(shapes.corners, 2, false);
}

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (!allFinite(x1, y1, x2, y2) || !allFinite(x3, y3, 0.0f, 0.0f)) return;
    shapes.corners[0] = {x1, y1};
    shapes.corners[1] = {x2, y2};
    shapes.corners[2] = {x3, y3};
    drawClosed(shapes.corners, 3);
}

void ofEllipse(float x, float y, float w, float h) {
    const float rx = 0.5f * w, ry = 0.5f * h;
    // Every point lies within |centre| + |radius| of the origin; rounding is monotonic, so if
    // that sum is finite every scaled point is too.
    if (!std::isfinite(std::fabs(x) + std::fabs(rx)) ||
        !std::isfinite(std::fabs(y) + std::fabs(ry)))
        return;
    if (!shapes.bSetupCircle) ofSetCircleResolution(22);
    const int n = shapes.numCirclePts;
    const ShapePoint* unit = shapes.circlePts;
    for (int i = 0; i < n; ++i) {
        shapes.scaledPts[i].x = rx * unit[i].x + x;
        shapes.scaledPts[i].y = ry * unit[i].y + y;
    }
    const bool fill = currentStyle.bFill;
    drawPoints(shapes.scaledPts, n, fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, !fill);
    recordClosed(shapes.scaledPts, n, fill);
}

// ---- Polygons -------------------------------------------------------------------------------

void ofBeginShape() {
    reserveShape();
    shapes.nextShapePt = shapes.shapePts.data();
    shapes.contourEnds.clear();
    shapes.contourClosed.clear();
    shapes.pendingCurveVertices = 0;
    ++shapes.serial;
}

void ofNextContour(bool close) {
    if (shapes.shapePts.empty()) reserveShape();
    shapes.contourEnds.push_back(numShapePts());
    shapes.contourClosed.push_back(close ? 1 : 0);
    noteFewCurveVertices();
    ++shapes.serial;
}

void ofVertex(float x, float y) {
    if (shapes.nextShapePt == shapes.shapePtsEnd) growShape();
    *shapes.nextShapePt++ = {x, y};
}

void ofEndShape(bool close) { endShape(currentStyle.bFill, close); }

void ofEndShapeOutlined(bool close) { endShape(false, close); }

unsigned ofShapeSerial() { return shapes.serial; }

size_t ofShapeVertexCount() { return numShapePts(); }

bool ofShapeLastVertex(float& x, float& y) {
    const size_t n = numShapePts();
    const size_t start = shapes.contourEnds.empty() ? 0 : shapes.contourEnds.back();
    if (n == start) return false;
    x = shapes.shapePts[n - 1].x;
    y = shapes.shapePts[n - 1].y;
    return true;
}

void ofShapeNoteCurveVertices(int pending) { shapes.pendingCurveVertices = pending; }

namespace {

void endShape(bool fill, bool close) {
    noteFewCurveVertices();
    if (!shapes.contourEnds.empty()) {
        endContours(fill, close);
        shapes.nextShapePt = shapes.shapePts.data();
        shapes.contourEnds.clear();
        shapes.contourClosed.clear();
        ++shapes.serial;
        return;
    }
    ++shapes.serial;
    const int n = static_cast<int>(numShapePts());
    if (!fill) {
        if (n > 0 && finite(shapes.shapePts.data(), n)) {
            drawPoints(shapes.shapePts.data(), n, close ? GL_LINE_LOOP : GL_LINE_STRIP, true);
            recordStroke(shapes.shapePts.data(), n, close);
        }
    } else if (n >= 3) {
        fillShape(n);
    }
    shapes.nextShapePt = shapes.shapePts.data();
}

}  // namespace
