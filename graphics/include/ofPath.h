// ofPath: an outline of one or more sub-paths, built from lines and curves, filled by a winding
// rule and stroked.
//
// A value type that keeps its outline as polylines (getOutline), one a sub-path, made as the
// commands come (curves at the path's curve resolution), and its fill as a mesh of triangles cut
// by GLU's tessellator (getTessellation), made when first needed and kept until the path
// changes: drawing an unchanged path draws stored arrays, allocating nothing and cutting nothing.
// Building needs no GL; draw() needs the GL thread.
//
// Coordinates are in current modelview units (window pixels, y down, after ofSetupScreen).
// moveTo starts a sub-path; lineTo and the curves extend the current one. A command after
// close() or newSubPath() starts the next sub-path where the last one's outline ended (its first
// point, when it was closed); on an empty path, lineTo starts at its point and the curves at
// (0, 0). Filled, every sub-path counts as closed and the regions whose winding number
// the rule keeps are filled (a sub-path inside another, running the other way round, is a hole
// under every rule; running the same way, it is a hole under the odd rule only). Stroked, each
// sub-path is drawn as a line strip, closed where close() was called. A path whose colours were
// never set draws in the current colour; the current colour and line width are put back after.
// A point with a NaN or infinite coordinate is not added (ofPolyline.h: one OF_WARNING).
#pragma once

#include <vector>

#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofPolyline.h"
#include "ofShapes.h"

class ofPath {
public:
    ofPath() = default;

    // ---- Building ---------------------------------------------------------------------------

    void moveTo(float x, float y);
    void lineTo(float x, float y);
    // Catmull-Rom through the points given (ofPolyline::curveTo: the first and last of a run are
    // control points).
    void curveTo(float x, float y);
    void bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y);
    void quadBezierTo(float cx, float cy, float x, float y);
    // An arc of the ellipse round (x, y) from startDegrees to endDegrees, clockwise on screen
    // (ofPolyline::arc), joined to the sub-path by a line.
    void arc(float x, float y, float radiusX, float radiusY, float startDegrees, float endDegrees);
    // Closes the current sub-path; the next command starts a new one there.
    void close();
    // The next command starts a new sub-path, where the last one ended.
    void newSubPath();
    void clear();

    // Pieces a curve is made of (1..OF_POLYLINE_MAX_RESOLUTION; 20 to begin with), for the curves
    // added after.
    void setCurveResolution(int resolution);
    int getCurveResolution() const { return curveResolution; }

    // ---- Style ------------------------------------------------------------------------------

    // Filled (the default) or stroked only.
    void setFilled(bool filled) { bFilled = filled; }
    bool isFilled() const { return bFilled; }
    // The stroke's line width; 0 (the default) draws no stroke while the path is filled, and
    // lines of the current width when it is not.
    void setStrokeWidth(float width);
    float getStrokeWidth() const { return strokeWidth; }
    void setFillColor(const ofColor& color);
    void setStrokeColor(const ofColor& color);
    // One of OF_POLY_WINDING_* (ofShapes.h); any other value is ignored with one OF_WARNING.
    void setPolyWindingMode(int windingRule);
    int getWindingMode() const { return windingMode; }

    // ---- Geometry ---------------------------------------------------------------------------

    // The sub-paths as polylines.
    const std::vector<ofPolyline>& getOutline() const;
    // The fill as triangles (OF_PRIMITIVE_TRIANGLES, no indices), cut by the winding rule; made
    // again only after the path or its rule changed. Empty for a path that encloses nothing.
    const ofMesh& getTessellation() const;

    // ---- Drawing ----------------------------------------------------------------------------

    // The fill (when filled) then the stroke (when there is one), under the current transforms,
    // moved by (x, y). An empty path draws nothing.
    void draw() const;
    void draw(float x, float y) const;

private:
    ofPolyline& current();
    void changed() { bTessellated = false; }

    std::vector<ofPolyline> subPaths;
    bool bStartNew = true;  // the next command starts a sub-path
    int curveResolution = 20;
    bool bFilled = true;
    float strokeWidth = 0.0f;
    bool bFillColorSet = false;
    bool bStrokeColorSet = false;
    ofColor fillColor;
    ofColor strokeColor;
    int windingMode = OF_POLY_WINDING_ODD;
    // The fill as last cut, kept for drawing until the path changes.
    mutable ofMesh tessellation;
    mutable bool bTessellated = false;
};
