/*
 * Flattens Bézier and Catmull-Rom curves, arcs and rounded rectangles into plain vertices, handed
 * one by one to the shape builder through ofVertex. The vertex calls add to the contour already
 * open, while the whole-shape calls open a shape, fill it and end it themselves. How finely a
 * curve is cut comes from currentStyle at the time of each call. Bézier pieces start from the
 * builder's last vertex, but a Catmull-Rom run needs its last four points, so those are kept here
 * between calls and checked against the builder's serial and vertex count.
 */
#include "ofCurves.h"

#include <algorithm>
#include <cmath>

#include "ofGraphics.h"
#include "ofShapeBuilder.h"
#include "ofShapes.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

struct CurvePoint {
    float x, y;
};

struct CurvesState {
    // The run of curve vertices being drawn: its last four points (the oldest first), how many
    // were given, and the shape as it stood after the last of them (another call in between
    // ends the run).
    CurvePoint run[4];
    // Goes on counting past four, so that exactly 4 marks the run's first drawn piece.
    int given = 0;
    unsigned serial = 0;
    size_t vertexCount = 0;
    bool reportedLoneBezier = false;
};
CurvesState curves;

constexpr double kPi = 3.14159265358979323846;

// Clamped at each use, so the divisions by it below never meet zero, whatever the style holds.
int resolution() { return std::clamp(currentStyle.curveResolution, 1, OF_CURVE_RESOLUTION_MAX); }

// One coordinate of the piece between p1 (t = 0) and p2 (t = 1); p0 and p3 only bend it. For 0, 0,
// 1, 1 at t = 0.5 it gives 0.5 * (0.5 + 0.75 - 0.25) = 0.5.
double catmullRom(double p0, double p1, double p2, double p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    return 0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                  (3.0 * p1 - p0 - 3.0 * p2 + p3) * t3);
}

// The contour's last vertex to start a Bézier piece from; without one, (x, y) is added as the
// contour's first vertex and there is no piece.
bool startOfPiece(float& x0, float& y0, float x, float y) {
    if (ofShapeLastVertex(x0, y0)) return true;
    if (!curves.reportedLoneBezier)
        ofLog(OF_WARNING,
              "ofBezierVertex: no vertex before it to start from; (%g, %g) is the "
              "contour's first vertex",
              static_cast<double>(x), static_cast<double>(y));
    // Nothing resets this, so the warning is logged once, not on every frame.
    curves.reportedLoneBezier = true;
    ofVertex(x, y);
    return false;
}

// The points of an elliptic arc, from start through sweep degrees, pieces + 1 of them.
void arcVertices(float x, float y, float rx, float ry, double start, double sweep, int pieces) {
    // Both ends are included, hence one vertex more than there are pieces.
    for (int i = 0; i <= pieces; ++i) {
        const double a = (start + sweep * i / pieces) * (kPi / 180.0);
        ofVertex(static_cast<float>(x + rx * std::cos(a)),
                 static_cast<float>(y + ry * std::sin(a)));
    }
}

int circlePieces() { return std::max(2, currentStyle.circleResolution); }

}  // namespace

void ofSetCurveResolution(int n) {
    if (n < 1) {
        ofLog(OF_WARNING, "ofSetCurveResolution: %d pieces is too few; the resolution stays %d", n,
              currentStyle.curveResolution);
        return;
    }
    currentStyle.curveResolution = std::min(n, OF_CURVE_RESOLUTION_MAX);
}

// ---- Curve vertices -------------------------------------------------------------------------

void ofBezierVertex(float cx0, float cy0, float cx1, float cy1, float x, float y) {
    float x0 = 0, y0 = 0;
    if (!startOfPiece(x0, y0, x, y)) return;
    const int n = resolution();
    // The start is already in the contour, so i begins at 1. With n = 4 this adds t = 0.25, 0.5
    // and 0.75; at 0.5 the weights are 1/8, 3/8, 3/8, 1/8.
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        ofVertex(static_cast<float>(a * x0 + b * cx0 + c * cx1 + d * x),
                 static_cast<float>(a * y0 + b * cy0 + c * cy1 + d * y));
    }
    // The end is added as given, free of rounding, so the next piece starts exactly there.
    ofVertex(x, y);
}

void ofQuadBezierVertex(float cx, float cy, float x, float y) {
    float x0 = 0, y0 = 0;
    if (!startOfPiece(x0, y0, x, y)) return;
    const int n = resolution();
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1.0 - t;
        ofVertex(static_cast<float>(u * u * x0 + 2 * u * t * cx + t * t * x),
                 static_cast<float>(u * u * y0 + 2 * u * t * cy + t * t * y));
    }
    ofVertex(x, y);
}

void ofCurveVertex(float x, float y) {
    if (curves.serial != ofShapeSerial() || curves.vertexCount != ofShapeVertexCount())
        curves.given = 0;  // a new shape or contour, or other vertices since: a new run
    CurvePoint* p = curves.run;
    // From the fifth point on, the oldest drops out and the new one takes the last place.
    if (curves.given >= 4) std::copy(p + 1, p + 4, p);
    p[std::min(curves.given, 3)] = {x, y};
    ++curves.given;
    if (curves.given >= 4) {
        // Only the first piece adds its start; a later one starts at the vertex the piece before
        // ended on.
        if (curves.given == 4) ofVertex(p[1].x, p[1].y);
        const int n = resolution();
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            ofVertex(static_cast<float>(catmullRom(p[0].x, p[1].x, p[2].x, p[3].x, t)),
                     static_cast<float>(catmullRom(p[0].y, p[1].y, p[2].y, p[3].y, t)));
        }
        ofVertex(p[2].x, p[2].y);
    }
    // A run still short of four has drawn nothing; the end of the contour says so.
    ofShapeNoteCurveVertices(curves.given < 4 ? curves.given : 0);
    // Taken after this call's own vertices, or the next call would see them as foreign and start a
    // new run.
    curves.serial = ofShapeSerial();
    curves.vertexCount = ofShapeVertexCount();
}

// ---- Whole curves ---------------------------------------------------------------------------

void ofBezier(float x0, float y0, float cx0, float cy0, float cx1, float cy1, float x1, float y1) {
    ofBeginShape();
    ofVertex(x0, y0);
    ofBezierVertex(cx0, cy0, cx1, cy1, x1, y1);
    ofEndShapeOutlined(false);
}

// Four points make one piece, drawn from (x1, y1) to (x2, y2); the outer two only shape it.
void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    ofBeginShape();
    ofCurveVertex(x0, y0);
    ofCurveVertex(x1, y1);
    ofCurveVertex(x2, y2);
    ofCurveVertex(x3, y3);
    ofEndShapeOutlined(false);
}

// ---- Arcs and rounded rectangles ------------------------------------------------------------

void ofArc(float x, float y, float radiusX, float radiusY, float startDegrees, float endDegrees) {
    double sweep = double{endDegrees} - startDegrees;
    // A NaN sweep would also reach the cast to int below, which is undefined for it.
    if (!std::isfinite(sweep)) sweep = 0.0;  // the NaN vertices below draw nothing anyway
    if (sweep >= 360.0) {
        sweep = 360.0;
    } else {
        // An end before the start wraps round: 350 to 10 gives -340, then 20.
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0.0) sweep += 360.0;
    }
    // The arc's share of a full circle's pieces, rounded up: 90 degrees at 20 pieces takes 5.
    const int pieces = std::max(2, static_cast<int>(std::ceil(circlePieces() * sweep / 360.0)));
    const bool fill = ofGetFill();
    ofBeginShape();
    // A filled partial arc is a wedge from the centre; a full turn leaves the centre out, as it
    // would cut a notch to the rim.
    if (fill && sweep < 360.0) ofVertex(x, y);
    arcVertices(x, y, radiusX, radiusY, startDegrees, sweep, pieces);
    ofEndShape(fill);
}

void ofRectRounded(float x, float y, float w, float h, float radius) {
    // Must come before the signs are turned: centre 100 with w = -40 gives x = 120, then x = 80
    // and w = 40, still centred on 100.
    if (currentStyle.rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // At most half the shorter side, so corners never overlap: radius 40 on 100 x 30 becomes 15. A
    // negative or NaN radius gives square corners.
    float r = radius > 0.0f ? std::min(radius, 0.5f * std::min(w, h)) : 0.0f;
    if (!(r >= 0.0f)) r = 0.0f;
    // A quarter circle each; below 8 pieces a corner is one straight cut.
    const int pieces = std::max(1, circlePieces() / 4);
    ofBeginShape();
    if (r == 0.0f) {
        ofVertex(x, y);
        ofVertex(x + w, y);
        ofVertex(x + w, y + h);
        ofVertex(x, y + h);
    } else {
        // Each arc starts on the side where the last one ended, so the joins between them draw the
        // straight sides; another order would cross the outline.
        arcVertices(x + r, y + r, r, r, 180.0, 90.0, pieces);
        arcVertices(x + w - r, y + r, r, r, 270.0, 90.0, pieces);
        arcVertices(x + w - r, y + h - r, r, r, 0.0, 90.0, pieces);
        arcVertices(x + r, y + h - r, r, r, 90.0, 90.0, pieces);
    }
    ofEndShape(true);
}
