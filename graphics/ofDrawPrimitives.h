// ofDrawPrimitives: the three ways polylines, paths and meshes reach GL.
//
// Every ofPolyline, ofPath and ofMesh draw ends in one of these calls, so that anything that
// must see each primitive drawn (a recorder of vector output, say) has three places to look:
// a stroked run of points, filled polygons (their contours and winding rule together with the
// triangles already cut from them), and a mesh's arrays. Each is one client-array draw in the
// current colour, line width and transforms; none allocates. GL_VERTEX_ARRAY is left enabled, as
// every shape leaves it; any other array turned on is turned off again, and the current colour
// put back from currentStyle after a draw that took colours from an array.
// Internal: graphics/ofPolyline.cpp, ofPath.cpp and ofMesh.cpp call them.
#pragma once

#include <cstddef>

#include "ofTessellator.h"
#include "ofTypes.h"

// A mesh's arrays as drawn: mode is a GL primitive (GL_TRIANGLES ...); colours are four floats
// (0..1) a vertex; any of colours, texCoords and normals may be null. Indices, when given, pick
// the vertices and are already known to lie below numVertices.
struct ofMeshArrays {
    unsigned int mode = 0;
    const ofPoint* vertices = nullptr;
    size_t numVertices = 0;
    const float* colors = nullptr;
    const ofPoint* texCoords = nullptr;
    const ofPoint* normals = nullptr;
    const unsigned int* indices = nullptr;
    size_t numIndices = 0;
};

// How a mesh is drawn: its primitives, their edges, or its vertices as points.
enum class ofMeshLook { faces, wireframe, vertices };

// A line strip through the points (a loop when closed), smoothed while smoothing is on. Fewer
// than two points draw nothing.
void ofDrawStroke(const ofPoint* points, size_t count, bool closed);

// Filled polygons: the triangles cut from contours by windingRule (an OF_POLY_WINDING_* rule),
// drawn as GL_TRIANGLES. The contours and rule are what was filled, for whoever needs more than
// the triangles.
void ofDrawFill(const ofPoint* triangles, size_t numTriangleVertices, const ofContourList& contours,
                int windingRule);

// A mesh's arrays in the given look.
void ofDrawMesh(const ofMeshArrays& arrays, ofMeshLook look);
