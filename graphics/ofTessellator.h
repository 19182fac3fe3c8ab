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

#include "ofDrawPrimitives.h"
#include "ofTypes.h"

// Replaces out's contents with the triangles, three vertices each (z = 0). False, with out
// emptied, if GLU reports an error or a coordinate is not finite; an unknown rule counts as odd.
bool ofTessellate(const ofContourList& contours, int windingRule, std::vector<ofPoint>& out);
