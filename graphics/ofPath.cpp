/*
 * Collects a vector outline as a list of polylines and draws it filled, stroked or both. The
 * drawing commands append to the last subpath through current(), which starts a new one after
 * close() or newSubPath(), while moveTo() starts one itself. Filling needs triangles, so
 * getTessellation() builds them from the subpaths on demand and keeps them under bTessellated.
 * draw() lays the fill down first and the stroke over it, borrowing currentStyle and the GL state
 * and then putting the sketch's values back.
 */
#include "ofPath.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "ofDrawPrimitives.h"
#include "ofTessellator.h"
#include "ofUtils.h"

// No file-level state: each path holds its own (ofPath.h, its private members).

namespace {

// Callback that reads one subpath for the list contoursOf() makes. The owner must be the very
// vector type cast to here, as nothing checks it. An empty subpath yields a null pointer with a
// count of 0, since taking points[0] of an empty vector is undefined.
ofContourView contourOf(const void* owner, size_t i) {
    const auto& subPaths = *static_cast<const std::vector<ofPolyline>*>(owner);
    const std::vector<ofPoint>& points = subPaths[i].getVertices();
    ofContourView view;
    view.x = points.empty() ? nullptr : &points[0].x;
    view.count = points.size();
    return view;
}

// The list refers to subPaths instead of copying the points, so the vector must stay alive and
// unchanged while the list is in use.
ofContourList contoursOf(const std::vector<ofPolyline>& subPaths) {
    return ofContourList{&subPaths, subPaths.size(), contourOf};
}

void useColour(const ofColor& c) {
    currentStyle.color = c;
    glColor4f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

}  // namespace

// ---- Building -------------------------------------------------------------------------------

ofPolyline& ofPath::current() {
    if (bStartNew || subPaths.empty()) {
        ofPoint start;
        bool hasStart = false;
        if (!subPaths.empty() && subPaths.back().size() > 0) {
            const ofPolyline& last = subPaths.back();
            // The next subpath begins where the pen rests: on the first point of a closed subpath,
            // on the last point of an open one. The point is copied before emplace_back(), which
            // may move the subpaths and leave the reference last dangling.
            start = last.isClosed() ? last[0] : last[last.size() - 1];
            hasStart = true;
        }
        subPaths.emplace_back();
        if (hasStart) subPaths.back().addVertex(start);
        bStartNew = false;
    }
    changed();
    return subPaths.back();
}

void ofPath::moveTo(float x, float y) {
    bStartNew = true;
    if (!subPaths.empty() && subPaths.back().size() <= 1) subPaths.pop_back();  // nothing drawn
    subPaths.emplace_back();
    subPaths.back().addVertex(x, y);
    bStartNew = false;
    changed();
}

void ofPath::lineTo(float x, float y) { current().lineTo(x, y); }

void ofPath::curveTo(float x, float y) { current().curveTo(x, y, 0.0f, curveResolution); }

void ofPath::bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y) {
    current().bezierTo(cx1, cy1, cx2, cy2, x, y, curveResolution);
}

void ofPath::quadBezierTo(float cx, float cy, float x, float y) {
    current().quadBezierTo(cx, cy, x, y, curveResolution);
}

void ofPath::arc(float x, float y, float radiusX, float radiusY, float startDegrees,
                 float endDegrees) {
    // Three times the curve resolution, kept between 12 and the maximum, is the number of pieces
    // in a full turn: a resolution of 20 gives 60, one of 2 gives 12.
    current().arc(x, y, radiusX, radiusY, startDegrees, endDegrees, true,
                  std::min(std::max(3 * curveResolution, 12), OF_POLYLINE_MAX_RESOLUTION));
}

void ofPath::close() {
    // The next drawing command then opens a new subpath at the closed one's first point; closing
    // an empty path does nothing.
    if (subPaths.empty()) return;
    subPaths.back().close();
    bStartNew = true;
    changed();
}

void ofPath::newSubPath() { bStartNew = true; }

void ofPath::clear() {
    subPaths.clear();
    bStartNew = true;
    changed();
}

void ofPath::setCurveResolution(int resolution) {
    curveResolution = std::clamp(resolution, 1, OF_POLYLINE_MAX_RESOLUTION);
}

// ---- Style ----------------------------------------------------------------------------------

void ofPath::setStrokeWidth(float width) {
    // The negated comparison also catches NaN, which fails every ordering. Zero is accepted: a
    // filled path then gets no stroke, an unfilled one is stroked in the sketch's width.
    if (!(width >= 0.0f) || !std::isfinite(width)) {
        ofLog(OF_WARNING, "ofPath: a stroke width of %g is ignored", static_cast<double>(width));
        return;
    }
    strokeWidth = width;
}

void ofPath::setFillColor(const ofColor& color) {
    fillColor = color;
    // Without this flag the fill takes whatever colour the sketch has when the path is drawn.
    bFillColorSet = true;
}

void ofPath::setStrokeColor(const ofColor& color) {
    strokeColor = color;
    bStrokeColorSet = true;
}

void ofPath::setPolyWindingMode(int rule) {
    // The range test relies on the winding constants running without gaps from ODD to ABS_GEQ_TWO.
    if (rule < OF_POLY_WINDING_ODD || rule > OF_POLY_WINDING_ABS_GEQ_TWO) {
        ofLog(OF_WARNING, "ofPath: %d is no winding rule; the rule is unchanged", rule);
        return;
    }
    if (rule != windingMode) changed();
    windingMode = rule;
}

// ---- Geometry -------------------------------------------------------------------------------

const std::vector<ofPolyline>& ofPath::getOutline() const { return subPaths; }

// Rebuilds the cached mesh although const, so the returned reference shows new contents after a
// later rebuild.
const ofMesh& ofPath::getTessellation() const {
    if (bTessellated) return tessellation;
    tessellation.clear();
    tessellation.setMode(OF_PRIMITIVE_TRIANGLES);
    ofTessellate(contoursOf(subPaths), windingMode, tessellation.getVertices());
    bTessellated = true;
    return tessellation;
}

// ---- Drawing --------------------------------------------------------------------------------

void ofPath::draw(float x, float y) const {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    draw();
    glPopMatrix();
}

void ofPath::draw() const {
    if (subPaths.empty()) return;
    // The path's own colours and width are the drawing state while it draws, in currentStyle as
    // in GL, so that whatever reads the style (a vector recording) sees what the screen shows;
    // the sketch's are put back after.
    const ofColor sketchColour = currentStyle.color;
    const float sketchWidth = currentStyle.lineWidth;
    if (bFilled) {
        const std::vector<ofPoint>& triangles = getTessellation().getVertices();
        if (bFillColorSet) useColour(fillColor);
        ofDrawFill(triangles.data(), triangles.size(), contoursOf(subPaths), windingMode);
    }
    if (!bFilled || strokeWidth > 0.0f) {
        // Set even when the path has no stroke colour, because the fill may have left its own
        // colour in place.
        useColour(bStrokeColorSet ? strokeColor : sketchColour);
        if (strokeWidth > 0.0f) {
            currentStyle.lineWidth = strokeWidth;
            glLineWidth(strokeWidth);
        }
        for (const ofPolyline& line : subPaths)
            ofDrawStroke(line.getVertices().data(), line.size(), line.isClosed());
        if (strokeWidth > 0.0f) {
            currentStyle.lineWidth = sketchWidth;
            glLineWidth(sketchWidth);
        }
    }
    // With neither colour set, the steps above have used no colour but the sketch's, so there is
    // nothing to restore.
    if (bFillColorSet || bStrokeColorSet) useColour(sketchColour);
}
