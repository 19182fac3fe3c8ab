// ofTessellator: contours cut into triangles by a winding rule, through GLU's tessellator.
//
// What ofPath fills with and what ofEndShape fills a shape of several contours with. Edges that
// cross are split where they cross; the triangles cover exactly the regions whose winding number
// the rule keeps (ofShapes.h, OF_POLY_WINDING_*), counted about +z of model coordinates. Works
// without a GL context (GLU's tessellator is plain code). Contours of fewer than three points
// are left out. The unit keeps one tessellator and its working storage, grown only, so cutting
// outlines no larger than before allocates nothing but the caller's output. One thread.
// Internal: graphics/ofPath.cpp and graphics/ofShapes.cpp use it.
#pragma once

#include <cstddef>
#include <vector>

#include "ofTypes.h"

// One contour of a filled outline: count points, the first one's x at x, its y just after, each
// next point stride bytes further (sizeof(ofPoint) for ofPoints, two floats for a packed array).
struct ofContourView {
    const float* x = nullptr;
    size_t count = 0;
    size_t stride = sizeof(ofPoint);
    float xAt(size_t i) const { return *pointAt(i); }
    float yAt(size_t i) const { return pointAt(i)[1]; }

private:
    const float* pointAt(size_t i) const {
        return reinterpret_cast<const float*>(reinterpret_cast<const char*>(x) + i * stride);
    }
};

// The contours of a filled outline, each made on request from whatever holds them (so that no
// list of them need be built to draw): at(owner, i) for i below count.
struct ofContourList {
    const void* owner = nullptr;
    size_t count = 0;
    ofContourView (*at)(const void* owner, size_t i) = nullptr;
};

// Replaces out's contents with the triangles, three vertices each (z = 0). False, with out
// emptied, if GLU reports an error or a coordinate is not finite; an unknown rule counts as odd.
bool ofTessellate(const ofContourList& contours, int windingRule, std::vector<ofPoint>& out);
