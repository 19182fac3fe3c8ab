/*
 * Holds a run of points, optionally closed, and builds, measures, reshapes and draws it. Curves
 * and arcs are flattened into straight pieces as they are added, and pushPoint() drops points that
 * are not finite. The closing edge of a closed polyline is implied by a flag, not stored as a
 * repeated point, so edge loops wrap their index. Distances along the line come from
 * cumulativeLengths(), a table built on first use and marked stale when a point is added or
 * closing changes. Resampling, smoothing and simplifying leave the polyline as it is and return a
 * new one.
 */
#include "ofPolyline.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "ofDrawPrimitives.h"
#include "ofUtils.h"

// No file-level state: each polyline holds its own (ofPolyline.h, its private members).

namespace {

constexpr double kPi = 3.14159265358979323846;

bool finitePoint(const ofPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// At least 1, so that the curve loops can divide by the result.
int pieces(int resolution) { return std::clamp(resolution, 1, OF_POLYLINE_MAX_RESOLUTION); }

const ofPoint& zeroPoint() {
    // Static, so that operator[] can return a reference that outlives the call.
    static const ofPoint zero;
    return zero;
}

// Widening to double before subtracting keeps far-apart coordinates from overflowing: 3e38 minus
// -3e38 does not fit a float.
ofPoint lerp(const ofPoint& a, const ofPoint& b, double t) {
    return ofPoint(static_cast<float>(a.x + (double{b.x} - a.x) * t),
                   static_cast<float>(a.y + (double{b.y} - a.y) * t),
                   static_cast<float>(a.z + (double{b.z} - a.z) * t));
}

double segmentLength(const ofPoint& a, const ofPoint& b) {
    const double dx = double{b.x} - a.x, dy = double{b.y} - a.y, dz = double{b.z} - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One Catmull-Rom coordinate at t between p1 and p2.
double catmullRom(double p0, double p1, double p2, double p3, double t) {
    // At t = 0 this gives p1 and at t = 1 it gives p2; p0 and p3 only bend the way between. The
    // curve can overshoot: for 0, 10, 10, 0 at t = 0.5 it is 0.5 * (20 + 5 - 2.5) = 11.25.
    const double t2 = t * t, t3 = t2 * t;
    return 0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                  (3.0 * p1 - p0 - 3.0 * p2 + p3) * t3);
}

// The points of a closed polyline as an open run that ends where it started.
std::vector<ofPoint> asRun(const std::vector<ofPoint>& points, bool closed) {
    std::vector<ofPoint> run;
    run.reserve(points.size() + 1);
    run.assign(points.begin(), points.end());
    if (closed && !points.empty()) run.push_back(points.front());
    return run;
}

// The point of run[first + 1 .. last - 1] farthest from the line through the chord
// run[first] -> run[last], and its squared distance; the classic measure, and the cheap one (no
// division in the loop).
std::pair<size_t, float> farthestFromLine(const ofPoint* run, size_t first, size_t last) {
    const float ax = run[first].x, ay = run[first].y;
    const float dx = run[last].x - ax, dy = run[last].y - ay;
    const float chord2 = dx * dx + dy * dy;
    // A chord of no length, as when a closed run starts, makes every distance 0 here, which leaves
    // the decision to farthestBeyondEnds().
    const float inverse = chord2 > 0.0f ? 1.0f / chord2 : 0.0f;
    float farthest = -1.0f;
    size_t at = first + 1;
    for (size_t i = first + 1; i < last; ++i) {
        // The cross product is the distance to the line times the chord's length. For the chord
        // (0,0) to (4,0) and the point (1,2) it is -8, and 64 / 16 = 4 is the distance 2 squared.
        // z plays no part.
        const float cross = (run[i].x - ax) * dy - (run[i].y - ay) * dx;
        const float d2 = cross * cross * inverse;
        if (d2 > farthest) {  // rarely taken after the first few: well predicted
            farthest = d2;
            at = i;
        }
    }
    return {at, farthest};
}

// Among the points of the span whose projection falls beyond an end of the chord (those that
// double back), the one farthest from that end, and its squared distance; -1 when there is none.
// The others' distance to the chord is their distance to its line.
std::pair<size_t, float> farthestBeyondEnds(const ofPoint* run, size_t first, size_t last) {
    const float ax = run[first].x, ay = run[first].y;
    const float dx = run[last].x - ax, dy = run[last].y - ay;
    const float chord2 = dx * dx + dy * dy;
    float farthest = -1.0f;
    size_t at = first + 1;
    for (size_t i = first + 1; i < last; ++i) {
        const float px = run[i].x - ax, py = run[i].y - ay;
        const float along = px * dx + py * dy;
        // along is the projection scaled by the chord's length, so comparing it with chord2 needs
        // no division. On the chord (0,0) to (4,0), the point (6,0) gives 24 against 16: it lies
        // on the line but 2 beyond the end, so d2 is 4. With a zero chord no point is skipped and
        // each is measured from the first.
        if (along >= 0.0f && along <= chord2 && chord2 > 0.0f) continue;
        const float ex = along > chord2 ? px - dx : px, ey = along > chord2 ? py - dy : py;
        const float d2 = ex * ex + ey * ey;
        if (d2 > farthest) {
            farthest = d2;
            at = i;
        }
    }
    return {at, farthest};
}

// Douglas-Peucker over run, marking the points kept; with an explicit stack, so that a
// million points recurse nowhere. A span is split at its point farthest from the chord's line
// while that is beyond tolerance; a span whose points all lie within tolerance of the line is
// checked once more against the chord as a segment (a point that doubles back beyond an end),
// so that every point dropped lies within tolerance of the simplified line, at the cost of one
// more pass over each point once.
void markKept(const ofPoint* run, size_t count, double tolerance, std::vector<char>& keep) {
    const float tolerance2 = static_cast<float>(tolerance * tolerance);
    std::vector<std::pair<size_t, size_t>> spans;
    spans.reserve(64);
    spans.emplace_back(0, count - 1);
    // Both ends are kept from the start, so count must be at least 1.
    keep[0] = keep[count - 1] = 1;
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        // Neighbouring points have nothing between them to drop; this is what ends the splitting.
        if (last <= first + 1) continue;
        auto [at, farthest] = farthestFromLine(run, first, last);
        if (!(farthest > tolerance2)) std::tie(at, farthest) = farthestBeyondEnds(run, first, last);
        // The strict comparison drops points exactly at the tolerance. The split point lies
        // strictly inside the span, so both halves are shorter and the loop ends; their order on
        // the stack does not change what is kept.
        if (farthest > tolerance2) {
            keep[at] = 1;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
}

}  // namespace

// Goes through the same check as later additions, so the polyline may hold fewer points than
// given.
ofPolyline::ofPolyline(const std::vector<ofPoint>& given) { addVertices(given); }

// ---- Building -------------------------------------------------------------------------------

bool ofPolyline::acceptPoint(const ofPoint& point) {
    if (finitePoint(point)) return true;
    // One warning per polyline, so a stream of bad points does not flood the log; clear() does not
    // reset the flag.
    if (!reportedBadPoint)
        ofLog(OF_WARNING, "ofPolyline: a point with a NaN or infinite coordinate is not added");
    reportedBadPoint = true;
    return false;
}

void ofPolyline::pushPoint(const ofPoint& point) {
    if (!acceptPoint(point)) return;
    points.push_back(point);
    // The length table no longer matches the points and is rebuilt at the next measure.
    lengthsValid = false;
}

void ofPolyline::addVertex(const ofPoint& point) { pushPoint(point); }

void ofPolyline::addVertex(float x, float y, float z) { pushPoint(ofPoint(x, y, z)); }

void ofPolyline::addVertices(const std::vector<ofPoint>& given) {
    addVertices(given.data(), given.size());
}

void ofPolyline::addVertices(const ofPoint* given, size_t count) {
    // A null pointer adds nothing, whatever the count.
    if (!given) return;
    points.reserve(points.size() + count);
    for (size_t i = 0; i < count; ++i) pushPoint(given[i]);
}

void ofPolyline::bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y,
                          int resolution) {
    // A copy, since pushPoint() may reallocate the points while the loop still needs the start. An
    // empty polyline takes the origin as the start without storing it.
    const ofPoint p0 = points.empty() ? ofPoint() : points.back();
    const int n = pieces(resolution);
    const ofPoint c1(cx1, cy1, p0.z), c2(cx2, cy2, p0.z), p3(x, y, p0.z);
    // All three points are checked before any is added, so a bad one leaves no half-drawn curve.
    if (!acceptPoint(c1) || !acceptPoint(c2) || !acceptPoint(p3)) return;
    // The start is left out because it is already the last point, and the end is pushed below as
    // given, free of rounding. With n = 2, from (0,0) with controls (0,4) and (4,4) to (4,0), the
    // weights at t = 0.5 are 1/8, 3/8, 3/8, 1/8, which adds (2,3) and then (4,0).
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        pushPoint(ofPoint(static_cast<float>(a * p0.x + b * c1.x + c * c2.x + d * p3.x),
                          static_cast<float>(a * p0.y + b * c1.y + c * c2.y + d * p3.y), p0.z));
    }
    pushPoint(p3);
}

void ofPolyline::quadBezierTo(float cx, float cy, float x, float y, int resolution) {
    const ofPoint p0 = points.empty() ? ofPoint() : points.back();
    const int n = pieces(resolution);
    const ofPoint c(cx, cy, p0.z), p2(x, y, p0.z);
    if (!acceptPoint(c) || !acceptPoint(p2)) return;
    // The same scheme with weights u², 2ut and t²: from (0,0) by way of (2,4) to (4,0), the
    // midpoint is (2,2).
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1.0 - t;
        pushPoint(ofPoint(static_cast<float>(u * u * p0.x + 2 * u * t * c.x + t * t * p2.x),
                          static_cast<float>(u * u * p0.y + 2 * u * t * c.y + t * t * p2.y), p0.z));
    }
    pushPoint(p2);
}

// Each call supplies one Catmull-Rom control point, and nothing is drawn until four are known. For
// A, B, C, D the fourth call draws B to C, and a following E draws C to D; the first and last
// points of a run only steer it.
void ofPolyline::curveTo(float x, float y, float z, int resolution) {
    const ofPoint point(x, y, z);
    if (!acceptPoint(point)) return;
    if (points.size() != sizeAfterCurve) {  // something else came between: a new run
        curvePoints.clear();
        curveDrawing = false;
    }
    curvePoints.push_back(point);
    const size_t k = curvePoints.size();
    if (k >= 4) {
        // These references point into curvePoints, so its oldest point may be erased only after
        // the loop is done with them.
        const ofPoint &p0 = curvePoints[k - 4], &p1 = curvePoints[k - 3], &p2 = curvePoints[k - 2],
                      &p3 = curvePoints[k - 1];
        const int n = pieces(resolution);
        // Only the first piece of a run adds its start; later ones begin on the point the previous
        // piece ended on.
        if (!curveDrawing) pushPoint(p1);
        curveDrawing = true;
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            pushPoint(i == n ? p2
                             : ofPoint(static_cast<float>(catmullRom(p0.x, p1.x, p2.x, p3.x, t)),
                                       static_cast<float>(catmullRom(p0.y, p1.y, p2.y, p3.y, t)),
                                       static_cast<float>(catmullRom(p0.z, p1.z, p2.z, p3.z, t))));
        }
        curvePoints.erase(curvePoints.begin());  // only the last three matter from here on
    }
    // The next call compares this with the current size to tell whether other points were added in
    // between.
    sizeAfterCurve = points.size();
}

void ofPolyline::arc(float x, float y, float radiusX, float radiusY, float startDegrees,
                     float endDegrees, bool clockwise, int resolution) {
    const ofPoint centre(x, y);
    // The radii and angles travel as points merely to reuse the finite check and its warning.
    if (!acceptPoint(centre) || !acceptPoint(ofPoint(radiusX, radiusY)) ||
        !acceptPoint(ofPoint(startDegrees, endDegrees)))
        return;
    double sweep = double{endDegrees} - startDegrees;
    if (clockwise) {
        // Clockwise means growing angles here, so the sweep is brought into 0 to 360: from 350 to
        // 10 it is -340, which becomes 20. From 0 to 360 the remainder is 0 although the angles
        // differ, and that is taken as a full turn.
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0) sweep += 360.0;
        if (sweep == 0 && endDegrees != startDegrees) sweep = 360.0;
    } else {
        // The mirror case, with sweeps from -360 to 0: from 10 to 350 the sweep 340 becomes -20.
        sweep = -std::fmod(-sweep, 360.0);
        if (sweep > 0) sweep -= 360.0;
        if (sweep == 0 && endDegrees != startDegrees) sweep = -360.0;
    }
    // Fewer than three pieces would flatten a full turn into a line.
    const int perTurn = std::max(3, pieces(resolution));
    // The pieces are shared out by angle: a quarter turn at 20 per turn takes 5 pieces, hence 6
    // points. At least one piece is needed for the division by count below.
    const int count = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 360.0 * perTurn)));
    points.reserve(points.size() + count + 1);
    for (int i = 0; i <= count; ++i) {
        const double a = (startDegrees + sweep * i / count) * (kPi / 180.0);
        pushPoint(ofPoint(static_cast<float>(x + radiusX * std::cos(a)),
                          static_cast<float>(y + radiusY * std::sin(a))));
    }
}

void ofPolyline::setClosed(bool close) {
    // No point is added; the table goes stale because it counts the closing edge.
    closed = close;
    lengthsValid = false;
}

void ofPolyline::clear() {
    points.clear();
    curvePoints.clear();
    // Resetting the curve state with the points makes the next curveTo() start a new run.
    sizeAfterCurve = 0;
    curveDrawing = false;
    closed = false;
    lengthsValid = false;
}

// ---- Points ---------------------------------------------------------------------------------

const ofPoint& ofPolyline::operator[](size_t index) const {
    if (index < points.size()) return points[index];
    ofLog(OF_WARNING, "ofPolyline: point %zu asked of %zu; (0, 0, 0) given", index, points.size());
    return zeroPoint();
}

// ---- Measures -------------------------------------------------------------------------------

const std::vector<double>& ofPolyline::cumulativeLengths() const {
    if (lengthsValid) return lengths;
    const size_t n = points.size();
    // Entry i is the distance from the start to point i, and a closed polyline has one more for
    // the way back to the first. A closed square of side 10 gives 0, 10, 20, 30, 40; an open one
    // stops at 30. The entries never decrease, which the binary search in getPointAtLength()
    // depends on.
    lengths.resize(n == 0 ? 0 : n + (closed ? 1 : 0));
    double total = 0.0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (i > 0) total += segmentLength(points[i - 1], points[i % n]);
        lengths[i] = total;
    }
    lengthsValid = true;
    return lengths;
}

float ofPolyline::getPerimeter() const {
    const std::vector<double>& l = cumulativeLengths();
    return l.empty() ? 0.0f : static_cast<float>(l.back());
}

float ofPolyline::getArea() const {
    const size_t n = points.size();
    if (n < 3) return 0.0f;
    double twice = 0.0;
    // The shoelace sum, with j trailing i from the last point, so the closing edge counts even for
    // an open polyline. The result is signed: (0,0), (10,0), (10,10), (0,10) gives 100, and the
    // reverse order -100.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        twice += double{points[j].x} * points[i].y - double{points[i].x} * points[j].y;
    return static_cast<float>(twice / 2.0);
}

ofPoint ofPolyline::getCentroid2D() const {
    const size_t n = points.size();
    if (n == 0) return ofPoint();
    double twice = 0.0, cx = 0.0, cy = 0.0;
    const double ox = points[0].x, oy = points[0].y;  // about the first point, for precision
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xj = points[j].x - ox, yj = points[j].y - oy;
        const double xi = points[i].x - ox, yi = points[i].y - oy;
        const double cross = xj * yi - xi * yj;
        twice += cross;
        // Each edge forms a triangle with the first point, whose centroid is a third of (xj + xi)
        // and whose weight is the cross product; the factor 3 is divided out at the end.
        cx += (xj + xi) * cross;
        cy += (yj + yi) * cross;
    }
    // With practically no area, as for points on one line, the division would blow up, so the mean
    // of the points is used instead.
    if (std::fabs(twice) > 1e-12) {
        return ofPoint(static_cast<float>(ox + cx / (3.0 * twice)),
                       static_cast<float>(oy + cy / (3.0 * twice)));
    }
    double sx = 0.0, sy = 0.0;
    for (const ofPoint& p : points) {
        sx += p.x;
        sy += p.y;
    }
    const double count = static_cast<double>(n);
    return ofPoint(static_cast<float>(sx / count), static_cast<float>(sy / count));
}

ofRectangle ofPolyline::getBoundingBox() const {
    if (points.empty()) return ofRectangle();
    // Starting from the first point and not from zero keeps the origin out of the box when no
    // point is near it.
    float left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const ofPoint& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return ofRectangle(left, top, right - left, bottom - top);
}

bool ofPolyline::inside(float x, float y) const {
    const size_t n = points.size();
    if (n < 3 || !std::isfinite(x) || !std::isfinite(y)) return false;
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const ofPoint &a = points[i], &b = points[j];
        // Counts the edges that a ray towards larger x crosses; an odd number means inside.
        // Comparing both ends with the same strict test counts a shared vertex once and skips
        // horizontal edges, so the division is never by zero. In a square from 0 to 10, the point
        // (5,5) crosses only the edge at x = 10.
        if ((a.y > y) != (b.y > y) &&
            x < (double{b.x} - a.x) * (double{y} - a.y) / (double{b.y} - a.y) + a.x)
            in = !in;
    }
    return in;
}

ofPoint ofPolyline::getPointAtLength(float length) const {
    const std::vector<double>& l = cumulativeLengths();
    if (l.empty()) return ofPoint();
    const double target = std::isnan(length) ? 0.0 : std::clamp(double{length}, 0.0, l.back());
    // The first entry beyond the target marks the end of the edge to interpolate. With lengths 0,
    // 10, 20 and a target of 15 that is entry 2, and t is 0.5.
    const size_t i = static_cast<size_t>(std::upper_bound(l.begin(), l.end(), target) - l.begin());
    if (i == 0) return points[0];
    // The target is the full length: the last point if open, the first again if closed.
    if (i >= l.size()) return points[(l.size() - 1) % points.size()];
    const double span = l[i] - l[i - 1];
    const double t = span > 0.0 ? (target - l[i - 1]) / span : 0.0;
    return lerp(points[i - 1], points[i % points.size()], t);
}

ofPoint ofPolyline::getPointAtPercent(float fraction) const {
    // The argument runs from 0 to 1 despite the name: 0.25 on a perimeter of 40 is the point at
    // length 10.
    const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    return getPointAtLength(f * getPerimeter());
}

ofPoint ofPolyline::getTangentAtIndex(size_t index) const {
    const size_t n = points.size();
    // Indexing out of range logs the warning and yields the zero point.
    if (index >= n) return (*this)[index];
    if (n < 2) return ofPoint();
    size_t before = index, after = index;
    if (closed) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at index
        // 0.
        before = (index + n - 1) % n;
        after = (index + 1) % n;
    } else {
        before = index == 0 ? 0 : index - 1;
        after = index + 1 == n ? index : index + 1;
    }
    // The direction between both neighbours averages the two edges at a corner: at the middle of
    // (0,0), (10,0), (10,10) it is the diagonal. An open end has just its one edge.
    return (points[after] - points[before]).getNormalized();
}

ofPoint ofPolyline::getNormalAtIndex(size_t index) const {
    const ofPoint t = getTangentAtIndex(index);
    // The tangent turned a quarter: (1,0) becomes (0,-1), which is up where y grows downwards.
    return ofPoint(t.y, -t.x, 0.0f);
}

ofPoint ofPolyline::getClosestPoint(const ofPoint& target, size_t* nearestIndex) const {
    const size_t n = points.size();
    if (nearestIndex) *nearestIndex = 0;
    if (n == 0) return ofPoint();
    double best = INFINITY;
    ofPoint nearest = points[0];
    const size_t edges = closed ? n : n - 1;
    // A single open point has no edge but still gets one pass, with a and b the same point and t
    // at 0.
    for (size_t i = 0; i < std::max<size_t>(edges, 1); ++i) {
        const ofPoint &a = points[i], &b = points[(i + 1) % n];
        const double dx = double{b.x} - a.x, dy = double{b.y} - a.y, dz = double{b.z} - a.z;
        const double len2 = dx * dx + dy * dy + dz * dz;
        double t = len2 > 0.0 ? ((double{target.x} - a.x) * dx + (double{target.y} - a.y) * dy +
                                 (double{target.z} - a.z) * dz) /
                                    len2
                              : 0.0;
        // Clamping keeps the foot of the perpendicular on the edge. From (0,0) to (10,0) with the
        // target (3,4), t is 0.3 and the nearest point (3,0).
        t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
        const ofPoint q = lerp(a, b, t);
        const double d = (q - target).lengthSquared();
        // On a tie the earlier edge wins, and the index reported is that of the edge's first
        // point.
        if (d < best) {
            best = d;
            nearest = q;
            if (nearestIndex) *nearestIndex = i;
        }
    }
    return nearest;
}

// ---- New polylines --------------------------------------------------------------------------

ofPolyline ofPolyline::getResampledBySpacing(float spacing) const {
    const std::vector<double>& l = cumulativeLengths();
    const double perimeter = l.empty() ? 0.0 : l.back();
    // Refuses zero, negative, NaN and infinite spacings, and those that would make too many
    // points, before the count is computed from them.
    if (!(spacing > 0.0f) || !std::isfinite(spacing) ||
        perimeter / spacing >= static_cast<double>(OF_POLYLINE_MAX_RESAMPLED)) {
        ofLog(OF_WARNING, "ofPolyline: cannot resample by a spacing of %g; the polyline is copied",
              static_cast<double>(spacing));
        return *this;
    }
    ofPolyline out;
    out.closed = closed;
    if (points.empty()) return out;
    const size_t n = points.size();
    // A length of 25 at a spacing of 10 gives 3 points, at 0, 10 and 20, and an open polyline then
    // gets its end as a fourth. A closed one of length 40 would place its fifth point on the first
    // again, so the loop stops at four.
    const size_t count = static_cast<size_t>(perimeter / spacing) + 1;
    out.points.reserve(count + 1);
    // Walks the edges once, placing each point on the edge that holds its distance.
    size_t edge = 1;
    for (size_t k = 0; k < count; ++k) {
        const double at = static_cast<double>(k) * spacing;
        if (closed && k > 0 && at >= perimeter - 1e-6 * spacing) break;  // the first again
        while (edge + 1 < l.size() && l[edge] < at) ++edge;
        // Reached when the polyline is a single open point, which has no edge to interpolate on.
        if (edge >= l.size()) {
            out.points.push_back(points[0]);
            continue;
        }
        const double span = l[edge] - l[edge - 1];
        const double t = span > 0.0 ? std::clamp((at - l[edge - 1]) / span, 0.0, 1.0) : 0.0;
        out.points.push_back(lerp(points[edge - 1], points[edge % n], t));
    }
    // The end is added only if the last step fell short of it by more than rounding, so it is not
    // doubled.
    if (!closed && n > 1 && !(out.points.back() == points.back()) &&
        perimeter - static_cast<double>(count - 1) * spacing > 1e-6 * spacing)
        out.points.push_back(points.back());
    return out;
}

ofPolyline ofPolyline::getResampledByCount(size_t count) const {
    if (count == 0 || count > OF_POLYLINE_MAX_RESAMPLED) {
        ofLog(OF_WARNING, "ofPolyline: cannot resample into %zu points; the polyline is copied",
              count);
        return *this;
    }
    ofPolyline out;
    out.closed = closed;
    if (points.empty()) return out;
    const std::vector<double>& l = cumulativeLengths();
    const size_t n = points.size();
    // A closed polyline has as many gaps as points, an open one has one fewer: 4 points on an open
    // length of 30 lie at 0, 10, 20, 30. At least 1 avoids dividing by zero for a single point.
    // The name hides the function pieces() here.
    const size_t pieces = closed ? count : std::max<size_t>(count - 1, 1);
    out.points.reserve(count);
    size_t edge = 1;
    for (size_t k = 0; k < count; ++k) {
        const double at = l.back() * static_cast<double>(k) / static_cast<double>(pieces);
        while (edge + 1 < l.size() && l[edge] < at) ++edge;
        if (edge >= l.size()) {
            out.points.push_back(points[0]);
            continue;
        }
        const double span = l[edge] - l[edge - 1];
        const double t = span > 0.0 ? std::clamp((at - l[edge - 1]) / span, 0.0, 1.0) : 0.0;
        out.points.push_back(lerp(points[edge - 1], points[edge % n], t));
    }
    // Puts the true end in place of the interpolated one, which rounding may have shifted.
    if (!closed && count > 1) out.points.back() = points.back();
    return out;
}

ofPolyline ofPolyline::getSmoothed(size_t size) const {
    const size_t n = points.size();
    if (size == 0 || n < 3) return *this;
    ofPolyline out;
    out.closed = closed;
    out.points.resize(n);
    // Running sums, so that any size costs one pass: sums[k] holds the first k points' sum of
    // the run (a closed polyline's points three times over, for the windows that wrap).
    const size_t copies = closed ? 3 : 1;
    // On a closed polyline the window of 2 * radius + 1 points must not exceed n, or some points
    // would count twice: with 10 points, a size of 7 is cut to 4.
    const size_t radius = std::min(size, closed ? (n - 1) / 2 : n);
    std::vector<double> sums(3 * (copies * n + 1), 0.0);
    for (size_t k = 0; k < copies * n; ++k) {
        const ofPoint& p = points[k % n];
        sums[3 * (k + 1)] = sums[3 * k] + p.x;
        sums[3 * (k + 1) + 1] = sums[3 * k + 1] + p.y;
        sums[3 * (k + 1) + 2] = sums[3 * k + 2] + p.z;
    }
    for (size_t i = 0; i < n; ++i) {
        // The ends of an open polyline stay put, so smoothing does not shorten it.
        if (!closed && (i == 0 || i + 1 == n)) {
            out.points[i] = points[i];
            continue;
        }
        // A closed window is centred in the middle copy, so it can reach to either side without
        // wrapping. An open one is cut off at the ends: with 5 points and a size of 2, point 1
        // averages points 0 to 3.
        const size_t centre = closed ? i + n : i;
        const size_t from = centre >= radius ? centre - radius : 0;
        const size_t to = std::min(centre + radius + 1, copies * n);
        const double taken = static_cast<double>(to - from);
        // The mean is the difference of two running sums over the number of points taken.
        out.points[i] =
            ofPoint(static_cast<float>((sums[3 * to] - sums[3 * from]) / taken),
                    static_cast<float>((sums[3 * to + 1] - sums[3 * from + 1]) / taken),
                    static_cast<float>((sums[3 * to + 2] - sums[3 * from + 2]) / taken));
    }
    return out;
}

ofPolyline ofPolyline::getSimplified(float tolerance) const {
    // Also turns away NaN. A tolerance of 0 is valid and drops points that add nothing to the
    // shape. Distances are taken in x and y, so a point that stands out only in z can be dropped.
    if (!(tolerance >= 0.0f)) {
        ofLog(OF_WARNING,
              "ofPolyline: cannot simplify with a tolerance of %g; the polyline is copied",
              static_cast<double>(tolerance));
        return *this;
    }
    if (points.size() < 3) return *this;
    // A closed polyline is simplified as the run that ends on its first point again.
    std::vector<ofPoint> closedRun;
    if (closed) closedRun = asRun(points, true);
    // closedRun is declared outside the condition because this pointer reads from it to the end of
    // the method.
    const ofPoint* run = closed ? closedRun.data() : points.data();
    const size_t count = closed ? closedRun.size() : points.size();
    std::vector<char> keep(count, 0);
    markKept(run, count, tolerance, keep);
    ofPolyline out;
    out.closed = closed;
    const size_t last = closed ? count - 1 : count;  // not the repeated first point
    size_t kept = 0;
    // The marks are 0 or 1, so their sum is the number of points kept.
    for (size_t i = 0; i < last; ++i) kept += keep[i];
    out.points.reserve(kept);
    for (size_t i = 0; i < last; ++i)
        if (keep[i]) out.points.push_back(run[i]);
    return out;
}

// ---- Drawing --------------------------------------------------------------------------------

void ofPolyline::draw() const { ofDrawStroke(points.data(), points.size(), closed); }
