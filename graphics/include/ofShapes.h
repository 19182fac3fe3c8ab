// ofShapes: rectangles, lines, triangles, ellipses and polygons, drawn like the circles.
//
// This unit also draws the circles that ofGraphics.h declares (ofCircle, ofSetCircleResolution,
// ofGetCirclePoints), from the one unit-circle table it shares with the ellipses.
//
// Every shape is drawn in the current colour and the current modelview coordinates (window
// pixels, y downwards, after ofSetupScreen), filled after ofFill and outlined after ofNoFill
// (ofGraphics.h), as one client-array draw from storage this unit owns; outlines are smoothed
// while smoothing is on, exactly as the circle's are. A shape with a NaN or infinite coordinate,
// or whose corners overflow the float range, draws nothing and leaves no GL error. A negative
// width or height draws the shape mirrored about its corner (about its centre for ellipses and
// centred rectangles). Nothing is allocated per call: polygons keep their storage, which grows
// only when a shape has more vertices than any shape before it. Call on the GL thread.
//
// Shapes draw from GL's vertex array (GL_VERTEX_ARRAY), which the first shape after each
// ofSetupScreen (every frame's start) turns on and the shapes after it take as on, so that
// consecutive shapes switch no client state. Nothing in the runtime turns it off; a sketch that
// does so with its own GL calls turns it on again before drawing more shapes in that frame (the
// next frame finds it on again by itself).
#pragma once

// ---- Modes ----------------------------------------------------------------------------------

// Where ofRect's (x, y) lies: the top-left corner (the default) or the centre.
constexpr int OF_RECTMODE_CORNER = 0;
constexpr int OF_RECTMODE_CENTER = 1;

// Which regions of a polygon are filled, as GLU's tessellator winding rules (the same numbers).
// Winding numbers count turns about the +z axis of model coordinates: with y downwards, a
// contour running clockwise on screen winds +1 round what it encloses.
constexpr int OF_POLY_WINDING_ODD = 100130;  // the default: odd winding numbers
constexpr int OF_POLY_WINDING_NONZERO = 100131;
constexpr int OF_POLY_WINDING_POSITIVE = 100132;
constexpr int OF_POLY_WINDING_NEGATIVE = 100133;
constexpr int OF_POLY_WINDING_ABS_GEQ_TWO = 100134;

// OF_RECTMODE_CORNER or OF_RECTMODE_CENTER; any other value is ignored. Kept in
// currentStyle.rectMode.
void ofSetRectMode(int mode);

// One of the OF_POLY_WINDING_* rules for the polygons filled from now on; any other value is
// ignored. Kept in currentStyle.windingMode.
void ofSetPolyMode(int windingRule);

// ---- Shapes ---------------------------------------------------------------------------------

// A w by h rectangle whose corner (or centre, see ofSetRectMode) is (x, y); its sides run along
// the axes of the current coordinates. Four vertices: a fan filled, a loop outlined. In window
// pixels, a rectangle with integer corners covers exactly the w x h pixels inside it.
void ofRect(float x, float y, float w, float h);

// A line from (x1, y1) to (x2, y2) in the current line width (ofSetLineWidth). Always a line,
// under ofFill too; smoothed while smoothing is on.
void ofLine(float x1, float y1, float x2, float y2);

// The triangle through three points, filled or outlined.
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);

// The ellipse of width w and height h centred at (x, y), from the same unit-circle table as the
// circles (ofSetCircleResolution): ofEllipse(x, y, 2r, 2r) draws the vertices of ofCircle(x, y, r).
void ofEllipse(float x, float y, float w, float h);

// ---- Polygons -------------------------------------------------------------------------------

// Starts a polygon, discarding any vertices given since the last ofEndShape.
void ofBeginShape();

// Adds the next vertex of the contour being built. The curve calls of ofCurves.h add theirs
// here too, and may be mixed freely with it.
void ofVertex(float x, float y);

// Ends the contour being built and starts the next one of the same shape: a hole, or another
// island. Filled, all the shape's contours are filled together by the winding rule (a contour
// inside another and running the other way round is a hole under the odd and the non-zero rule;
// one running the same way, under the odd rule only). Outlined, each contour is a line strip of
// its own, closed back to its first vertex when close is true (the last contour's closing is
// ofEndShape's).
void ofNextContour(bool close = false);

// Draws the polygon and starts the next one empty. A shape of several contours (ofNextContour)
// is drawn as that says, through the tessellator; one contour as follows. Filled, the contour is
// always closed and filled by the winding rule (ofSetPolyMode): a convex contour (one that turns
// one way, once round) as a triangle fan, any other (concave, self-intersecting) through GLU's
// tessellator, whose triangles are drawn in one call; fewer than three vertices fill nothing.
// Outlined, a line strip through the vertices, closed back to the first when close is true. If any
// vertex was NaN or infinite the whole polygon draws nothing.
void ofEndShape(bool close = false);
