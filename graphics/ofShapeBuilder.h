// ofShapeBuilder: what the curve calls need of the shape being built between ofBeginShape and
// ofEndShape, so that every curve vertex lands in the same shape storage as ofVertex's.
// Internal: graphics/ofShapes.cpp keeps the shape, graphics/ofCurves.cpp calls these.
#pragma once

#include <cstddef>

// Changes at every ofBeginShape, ofNextContour and ofEndShape: a curve begun under one value
// does not continue under another.
unsigned ofShapeSerial();
// The vertices the shape holds so far, all contours together.
size_t ofShapeVertexCount();
// The last vertex of the contour being built; false when the contour has none yet.
bool ofShapeLastVertex(float& x, float& y);
// Ends the shape as ofEndShape(close) does, but outlined whatever the fill mode (ofBezier and
// ofCurve are lines).
void ofEndShapeOutlined(bool close);
// How many curve vertices given to the contour being built have not drawn anything yet (fewer
// than a curve's four); the end of the contour warns once if any.
void ofShapeNoteCurveVertices(int pending);
