// ofCurves: Bézier and Catmull-Rom curves, arcs and rounded rectangles, drawn at once.
//
// Every curve is made of straight pieces and drawn through the polygon calls of ofShapes.h: its
// points become the vertices of a shape (ofBeginShape ... ofEndShape), so a curve is drawn, and
// filled by the winding rule, exactly as a polygon of those points would be, in the current
// colour and style under the current transforms. Inside ofBeginShape/ofEndShape the vertex
// calls below add their points to the shape being built and mix freely with ofVertex and
// ofNextContour; ofBezier, ofCurve, ofArc and ofRectRounded are whole shapes of their own (called
// inside ofBeginShape/ofEndShape they end the shape being built and replace it).
//
// Coordinates are window pixels after ofSetupScreen, y down; angles are degrees, 0 along +x,
// growing clockwise on screen. A NaN or infinite coordinate makes the shape draw nothing, as
// for polygons. Nothing is allocated once the shape storage has grown to the largest shape.
#pragma once

// The most pieces ofSetCurveResolution takes.
constexpr int OF_CURVE_RESOLUTION_MAX = 1024;

// Pieces each Bézier or Catmull-Rom curve is made of, 1..OF_CURVE_RESOLUTION_MAX (20 to begin
// with); a value below 1 is ignored with one OF_WARNING, one above the most counts as the most.
// Kept in currentStyle.curveResolution.
void ofSetCurveResolution(int resolution);

// ---- Whole curves (always lines, under ofFill too, in the current line width) ---------------

// The cubic Bézier curve from (x0, y0) to (x1, y1), pulled towards the two control points.
void ofBezier(float x0, float y0, float cx0, float cy0, float cx1, float cy1, float x1, float y1);
// The Catmull-Rom curve from (x1, y1) to (x2, y2); the outer points shape its ends.
void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

// ---- Curve vertices, inside ofBeginShape/ofEndShape -----------------------------------------

// A cubic Bézier piece from the contour's last vertex through two control points to (x, y),
// ending exactly there. As the contour's first vertex it is just the vertex (x, y) (no piece to
// draw), and the first such call logs one OF_WARNING.
void ofBezierVertex(float cx0, float cy0, float cx1, float cy1, float x, float y);
// The same with one control point: a quadratic piece.
void ofQuadBezierVertex(float cx, float cy, float x, float y);
// The next point of a Catmull-Rom spline. The first and the last of a run of curve vertices are
// control points only, as sketch authors expect: the curve runs through the second to the second
// last, and a run of fewer than four draws nothing (the first such shape logs one OF_WARNING).
// An ofVertex, ofBezierVertex, ofNextContour or ofEndShape ends the run.
void ofCurveVertex(float x, float y);

// ---- Arcs and rounded rectangles ------------------------------------------------------------

// The arc of the ellipse of radii radiusX and radiusY round (x, y), clockwise from startDegrees
// to endDegrees (an end at or past a full turn draws the whole ellipse). Filled it is the pie,
// the arc closed through the centre; outlined, the arc alone. Made of as many pieces per turn as
// the circle resolution (ofSetCircleResolution), at least two.
void ofArc(float x, float y, float radiusX, float radiusY, float startDegrees, float endDegrees);
// The rectangle of ofRect (placed by ofSetRectMode; a negative size mirrors it) with its corners
// rounded to quarter circles of radius, which is taken down to half the shorter side; a radius
// of 0 or less (or NaN) gives square corners. Each corner a quarter of the circle resolution's
// pieces, at least one.
void ofRectRounded(float x, float y, float w, float h, float radius);
