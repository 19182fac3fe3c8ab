// ofPolyline: a run of points, open or closed, to build from lines and curves, measure, resample,
// smooth, simplify and draw.
//
// A value type: copying copies the points; everything but draw() computes without GL, on any
// thread. Points are ofPoints in the caller's units (window pixels after ofSetupScreen, y down);
// the measures work in the plane z = 0 (z is carried along, ignored by areas and inside()).
//
// A point with a NaN or infinite coordinate is never added (a curve whose control points are not
// finite adds nothing): the first such point a polyline is given logs one OF_WARNING, so that
// every measure below is finite for finite input. A closed polyline's last point joins its first;
// the joining edge counts in the perimeter, lengths and resampling. Queries on an empty polyline
// give zeros (an empty rectangle, the point (0, 0, 0)); an index out of range gives (0, 0, 0)
// and one OF_WARNING.
#pragma once

#include <cstddef>
#include <vector>

#include "ofRectangle.h"
#include "ofTypes.h"

// The most points one resampling makes; a spacing that would make more is refused.
constexpr size_t OF_POLYLINE_MAX_RESAMPLED = 1u << 24;
// The most pieces a curve or a full turn of an arc is made of; a larger resolution counts as it.
constexpr int OF_POLYLINE_MAX_RESOLUTION = 4096;

class ofPolyline {
public:
    ofPolyline() = default;
    explicit ofPolyline(const std::vector<ofPoint>& points);

    // ---- Building ---------------------------------------------------------------------------

    void addVertex(const ofPoint& point);
    void addVertex(float x, float y, float z = 0.0f);
    void addVertices(const std::vector<ofPoint>& points);
    void addVertices(const ofPoint* points, size_t count);
    // A line from the last point: the same as addVertex.
    void lineTo(float x, float y, float z = 0.0f) { addVertex(x, y, z); }
    void lineTo(const ofPoint& point) { addVertex(point); }
    // A cubic Bézier curve from the last point (the origin for an empty polyline) through two
    // control points to (x, y), as resolution straight pieces: resolution points are added, the
    // last one (x, y) exactly. A resolution below 1 counts as 1, one above
    // OF_POLYLINE_MAX_RESOLUTION as that.
    void bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y,
                  int resolution = 20);
    // The same for a quadratic curve with one control point.
    void quadBezierTo(float cx, float cy, float x, float y, int resolution = 20);
    // The next point of a Catmull-Rom spline. The first and the last of a run of curveTo calls
    // are control points only: once four are given, each further call adds the piece between the
    // two before it, resolution points ending on the second last given. Any other addition ends
    // the run.
    void curveTo(float x, float y, float z = 0.0f, int resolution = 20);
    // An arc of the ellipse round (x, y), from startDegrees to endDegrees (0 along +x, growing
    // clockwise on screen, y down), as resolution pieces per full turn (the first point is
    // joined to the polyline's last by a straight line). clockwise false runs the other way
    // round, from start down to end.
    void arc(float x, float y, float radiusX, float radiusY, float startDegrees, float endDegrees,
             bool clockwise = true, int resolution = 60);

    // Joins the last point to the first; setClosed(false) opens it again.
    void close() { setClosed(true); }
    void setClosed(bool closed);
    bool isClosed() const { return closed; }
    void clear();

    // ---- Points -----------------------------------------------------------------------------

    size_t size() const { return points.size(); }
    const ofPoint& operator[](size_t index) const;
    const std::vector<ofPoint>& getVertices() const { return points; }

    // ---- Measures ---------------------------------------------------------------------------

    // Total length of the edges, the joining edge included when closed.
    float getPerimeter() const;
    // The area enclosed as if closed, signed: positive when the points run clockwise on screen
    // (y down), negative the other way round; 0 for fewer than three points.
    float getArea() const;
    // The centre of the enclosed area; for an outline enclosing none (collinear points), the
    // mean of the points.
    ofPoint getCentroid2D() const;
    // The smallest rectangle holding every point.
    ofRectangle getBoundingBox() const;
    // Whether (x, y) lies inside the outline (taken as closed) by the odd rule: a point crossed
    // by an odd number of edges on its way out. A self-intersecting outline's doubly wound
    // parts are outside.
    bool inside(float x, float y) const;
    // The point at this distance along the polyline from its first point, the distance clamped
    // to 0..getPerimeter().
    ofPoint getPointAtLength(float length) const;
    // The point at this fraction (0..1, clamped) of the perimeter.
    ofPoint getPointAtPercent(float fraction) const;
    // The unit direction of the polyline at point index: along the chord from the point before
    // to the point after (an open polyline's ends along their one edge). (0, 0, 0) where the
    // direction is undefined.
    ofPoint getTangentAtIndex(size_t index) const;
    // The tangent turned a quarter turn, (t.y, -t.x): it points out of an outline that runs
    // clockwise on screen (positive area), into one that runs the other way.
    ofPoint getNormalAtIndex(size_t index) const;
    // The nearest point on the polyline's edges to target; nearestIndex, when given, receives
    // the index of the point starting that edge.
    ofPoint getClosestPoint(const ofPoint& target, size_t* nearestIndex = nullptr) const;

    // ---- New polylines ----------------------------------------------------------------------

    // Points spacing apart along the polyline from its first point (an open polyline's last
    // point added as well). A spacing that is not positive and finite, or that would make more
    // than OF_POLYLINE_MAX_RESAMPLED points, gives a copy and one OF_WARNING.
    ofPolyline getResampledBySpacing(float spacing) const;
    // count points evenly spaced along the polyline (both ends of an open one among them). A
    // count of 0, or above OF_POLYLINE_MAX_RESAMPLED, gives a copy and one OF_WARNING.
    ofPolyline getResampledByCount(size_t count) const;
    // Each point the mean of its neighbours within size places (a closed polyline's wrap round;
    // an open one's ends stay). size 0 gives a copy.
    ofPolyline getSmoothed(size_t size) const;
    // Douglas-Peucker: the fewest points (the ends among them) such that no point removed lies
    // farther than tolerance from the simplified line. A tolerance that is negative or NaN
    // gives a copy and one OF_WARNING.
    ofPolyline getSimplified(float tolerance) const;

    // ---- Drawing ----------------------------------------------------------------------------

    // The edges in the current colour and line width, under the current transforms (a line
    // loop when closed), as one draw call on the GL thread; allocates nothing. Fewer than two
    // points draw nothing.
    void draw() const;

private:
    bool acceptPoint(const ofPoint& point);
    void pushPoint(const ofPoint& point);
    const std::vector<double>& cumulativeLengths() const;

    std::vector<ofPoint> points;
    bool closed = false;
    bool reportedBadPoint = false;
    // The runs of curveTo: the control points given, and the size the polyline had after the
    // last curve piece (another addition in between ends the run).
    std::vector<ofPoint> curvePoints;
    size_t sizeAfterCurve = 0;
    bool curveDrawing = false;  // the run has drawn its first piece
    // Lengths from the first point to each point (and round to it again when closed), made
    // when first asked and dropped by any change.
    mutable std::vector<double> lengths;
    mutable bool lengthsValid = false;
};
