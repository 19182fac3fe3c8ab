/*
 * Holds a mesh as parallel vertex, colour, texture coordinate and normal arrays plus an optional
 * index list, and passes them to ofDrawMesh. Each change of the indices also maintains a cached
 * largest index, so a draw can check them against the vertex count without scanning the list every
 * time. An optional array is used in drawing just when it has one entry per vertex. Bad positions
 * and modes are logged and otherwise ignored.
 */
#include "ofMesh.h"

#include <GL/gl.h>

#include <algorithm>

#include "ofDrawPrimitives.h"
#include "ofUtils.h"

// No file-level state: each mesh holds its own (ofMesh.h, its private members).

namespace {

// arraysFor uses the mode as the position in this table, so the order must follow ofPrimitiveMode
// exactly.
constexpr GLenum kGlModes[] = {GL_TRIANGLES,  GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES,
                               GL_LINE_STRIP, GL_LINE_LOOP,      GL_POINTS};

void reportOutOfRange(const char* what, size_t i, size_t size) {
    ofLog(OF_WARNING, "ofMesh: %s %zu of %zu asked for; nothing is read or changed", what, i, size);
}

}  // namespace

void ofMesh::setMode(ofPrimitiveMode m) {
    // This check keeps the mode inside kGlModes; a value cast from a stray int would otherwise
    // read past the table.
    if (m < OF_PRIMITIVE_TRIANGLES || m > OF_PRIMITIVE_POINTS) {
        ofLog(OF_WARNING, "ofMesh: %d is no primitive mode; the mode is unchanged",
              static_cast<int>(m));
        return;
    }
    mode = m;
}

// ---- Adding ---------------------------------------------------------------------------------

void ofMesh::addVertices(const std::vector<ofPoint>& given) {
    vertices.insert(vertices.end(), given.begin(), given.end());
}

// A null pointer adds nothing. The points must not lie in this mesh's own vertices, because a
// vector cannot insert a range of itself.
void ofMesh::addVertices(const ofPoint* given, size_t count) {
    if (given) vertices.insert(vertices.end(), given, given + count);
}

void ofMesh::addColors(const std::vector<ofFloatColor>& given) {
    colors.insert(colors.end(), given.begin(), given.end());
}

void ofMesh::addTexCoords(const std::vector<ofPoint>& given) {
    texCoords.insert(texCoords.end(), given.begin(), given.end());
}

void ofMesh::addNormals(const std::vector<ofPoint>& given) {
    normals.insert(normals.end(), given.begin(), given.end());
}

void ofMesh::addIndex(ofIndexType index) {
    // largestIndex is exact while largestKnown holds and otherwise an upper bound; taking the
    // maximum preserves either state.
    largestIndex = indices.empty() ? index : std::max(largestIndex, index);
    indices.push_back(index);
    // New indices deserve a new warning, so the once-only flag is lowered.
    reportedBadIndices = false;
}

void ofMesh::addIndices(const std::vector<ofIndexType>& given) {
    addIndices(given.data(), given.size());
}

void ofMesh::addIndices(const ofIndexType* given, size_t count) {
    if (!given || count == 0) return;
    // Scans just the new indices; the old ones are already covered by largestIndex. max_element
    // needs a non-empty range, which the return above ensures.
    const ofIndexType largest = *std::max_element(given, given + count);
    largestIndex = indices.empty() ? largest : std::max(largestIndex, largest);
    indices.insert(indices.end(), given, given + count);
    reportedBadIndices = false;
}

void ofMesh::addTriangle(ofIndexType a, ofIndexType b, ofIndexType c) {
    const ofIndexType three[] = {a, b, c};
    addIndices(three, 3);
}

// ---- Reading and changing -------------------------------------------------------------------

ofPoint ofMesh::getVertex(size_t i) const {
    if (i < vertices.size()) return vertices[i];
    reportOutOfRange("vertex", i, vertices.size());
    return ofPoint();
}

// The 0 returned for a bad position is also a valid index, so only the log tells the two apart.
ofIndexType ofMesh::getIndex(size_t i) const {
    if (i < indices.size()) return indices[i];
    reportOutOfRange("index", i, indices.size());
    return 0;
}

void ofMesh::setVertex(size_t i, const ofPoint& vertex) {
    if (i < vertices.size())
        vertices[i] = vertex;
    else
        reportOutOfRange("vertex", i, vertices.size());
}

void ofMesh::setColor(size_t i, const ofFloatColor& color) {
    if (i < colors.size())
        colors[i] = color;
    else
        reportOutOfRange("colour", i, colors.size());
}

void ofMesh::setIndex(size_t i, ofIndexType index) {
    if (i >= indices.size()) {
        reportOutOfRange("index", i, indices.size());
        return;
    }
    // Lowering an index that equals the largest leaves the true largest unknown. With 0, 5, 2,
    // setting the 5 to 1 keeps 5 as a bound, and the next indicesValid finds 2. The test needs the
    // old value, so it precedes the write.
    if (indices[i] == largestIndex && index < largestIndex) largestKnown = false;
    largestIndex = std::max(largestIndex, index);
    indices[i] = index;
    reportedBadIndices = false;
}

void ofMesh::clear() {
    vertices.clear();
    colors.clear();
    texCoords.clear();
    normals.clear();
    clearIndices();
}

void ofMesh::clearIndices() {
    indices.clear();
    largestIndex = 0;
    largestKnown = true;
    reportedBadIndices = false;
}

// ---- Drawing --------------------------------------------------------------------------------

bool ofMesh::indicesValid() const {
    if (indices.empty()) return true;
    if (!largestKnown) {
        // A bound that is too high could reject a good mesh, so the exact value is found before
        // the comparison below.
        auto& self = const_cast<ofMesh&>(*this);  // a cache of the indices' largest only
        self.largestIndex = *std::max_element(indices.begin(), indices.end());
        self.largestKnown = true;
    }
    // Strictly less: four vertices allow indices 0 to 3. The vertex count is read afresh, so
    // vertices added later can make the mesh valid again.
    if (largestIndex < vertices.size()) return true;
    if (!reportedBadIndices)
        ofLog(OF_WARNING, "ofMesh: index %u is past the %zu vertices; the mesh is not drawn",
              largestIndex, vertices.size());
    // Keeps a mesh drawn every frame from logging every frame.
    reportedBadIndices = true;
    return false;
}

// The pointers lead into this mesh's own vectors and hold until one of them is changed. An array
// of the wrong length is passed as null: three colours for four vertices colour nothing.
void ofMesh::arraysFor(ofMeshArrays& a) const {
    const size_t n = vertices.size();
    a.mode = kGlModes[mode];
    a.vertices = vertices.data();
    a.numVertices = n;
    a.colors = colors.size() == n ? &colors.data()->r : nullptr;
    // Asks OpenGL for its present state, so a current context is needed, and texturing must be
    // enabled before the draw call.
    a.texCoords = texCoords.size() == n && glIsEnabled(GL_TEXTURE_2D) ? texCoords.data() : nullptr;
    a.normals = normals.size() == n ? normals.data() : nullptr;
    a.indices = indices.empty() ? nullptr : indices.data();
    a.numIndices = indices.size();
}

void ofMesh::drawAs(int look) const {
    // The empty test comes first, so indices without any vertices draw nothing and log nothing.
    if (vertices.empty() || !indicesValid()) return;
    ofMeshArrays arrays;
    arraysFor(arrays);
    ofDrawMesh(arrays, static_cast<ofMeshLook>(look));
}

void ofMesh::draw() const { drawAs(static_cast<int>(ofMeshLook::faces)); }
void ofMesh::drawWireframe() const { drawAs(static_cast<int>(ofMeshLook::wireframe)); }
void ofMesh::drawVertices() const { drawAs(static_cast<int>(ofMeshLook::vertices)); }
