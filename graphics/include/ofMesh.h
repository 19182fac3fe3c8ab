// ofMesh: vertices with optional colours, texture coordinates, normals and indices, drawn as one
// kind of primitive.
//
// The vertex data of a sketch's own geometry (a terrain, a particle cloud, a path's fill): built
// once or edited in place, then drawn every frame straight from its arrays, one draw call with no
// copy and no allocation. The attributes are kept beside the vertices, one array each; an
// attribute array is used only when it holds exactly one entry a vertex, and ignored otherwise
// (so a mesh with colours for some vertices draws in the current colour). Indices, when there are
// any, say which vertices make the primitives; without them the vertices are taken in order.
//
// Coordinates are in current modelview units (window pixels, y down, after ofSetupScreen).
// Colours are on the 0..1 scale (ofFloatColor). Texture coordinates apply only while
// texturing is on when the mesh is drawn, as between an ofTexture's bind() and unbind(), and are
// on that texture's 0..1 scale. Building and the PLY files need no GL; drawing needs the GL
// thread.
//
// Safe results for bad input: an index at or past the vertex count makes draws draw nothing and
// log one OF_WARNING (until the indices change); a mesh without vertices draws nothing; a vertex
// with a NaN or infinite coordinate is kept and given to GL, which leaves out what it touches,
// and no GL error follows. Out-of-range getters give zeros and one OF_WARNING.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ofGraphics.h"
#include "ofTypes.h"

// The primitives a mesh's vertices make: the GL primitives of the same names.
enum ofPrimitiveMode {
    OF_PRIMITIVE_TRIANGLES,
    OF_PRIMITIVE_TRIANGLE_STRIP,
    OF_PRIMITIVE_TRIANGLE_FAN,
    OF_PRIMITIVE_LINES,
    OF_PRIMITIVE_LINE_STRIP,
    OF_PRIMITIVE_LINE_LOOP,
    OF_PRIMITIVE_POINTS,
};

using ofIndexType = unsigned int;

struct ofMeshArrays;  // what a draw hands to GL (internal)

// A colour on the 0..1 scale, four packed floats (no virtual members), as GL takes colour arrays.
struct ofFloatColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    ofFloatColor() = default;
    ofFloatColor(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // From a colour on the 0..255 scale.
    ofFloatColor(const ofColor& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    bool operator==(const ofFloatColor& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// The largest PLY file load() reads, and so the most vertices and faces it can hold.
constexpr size_t OF_MESH_MAX_FILE_BYTES = size_t{1} << 30;

class ofMesh {
public:
    ofMesh() = default;
    explicit ofMesh(ofPrimitiveMode mode) : mode(mode) {}

    void setMode(ofPrimitiveMode mode);
    ofPrimitiveMode getMode() const { return mode; }

    // ---- Adding, one at a time and in bulk --------------------------------------------------

    void addVertex(const ofPoint& vertex) { vertices.push_back(vertex); }
    void addVertices(const std::vector<ofPoint>& given);
    void addVertices(const ofPoint* given, size_t count);
    void addColor(const ofFloatColor& color) { colors.push_back(color); }
    void addColors(const std::vector<ofFloatColor>& given);
    void addTexCoord(const ofPoint& st) { texCoords.push_back(st); }
    void addTexCoords(const std::vector<ofPoint>& given);
    void addNormal(const ofPoint& normal) { normals.push_back(normal); }
    void addNormals(const std::vector<ofPoint>& given);
    void addIndex(ofIndexType index);
    void addIndices(const std::vector<ofIndexType>& given);
    void addIndices(const ofIndexType* given, size_t count);
    // Three indices, one triangle.
    void addTriangle(ofIndexType a, ofIndexType b, ofIndexType c);

    // ---- Reading and changing ---------------------------------------------------------------

    size_t getNumVertices() const { return vertices.size(); }
    size_t getNumColors() const { return colors.size(); }
    size_t getNumTexCoords() const { return texCoords.size(); }
    size_t getNumNormals() const { return normals.size(); }
    size_t getNumIndices() const { return indices.size(); }
    bool hasColors() const { return !colors.empty(); }
    bool hasTexCoords() const { return !texCoords.empty(); }
    bool hasNormals() const { return !normals.empty(); }
    bool hasIndices() const { return !indices.empty(); }

    // One entry; past the end, (0, 0, 0) or index 0 and one OF_WARNING.
    ofPoint getVertex(size_t i) const;
    ofIndexType getIndex(size_t i) const;
    // Changes one entry; past the end, nothing and one OF_WARNING.
    void setVertex(size_t i, const ofPoint& vertex);
    void setColor(size_t i, const ofFloatColor& color);
    void setIndex(size_t i, ofIndexType index);

    // The arrays themselves, to edit in place (the next draw uses what they hold). The indices
    // are read-only here, so that the mesh always knows its largest.
    std::vector<ofPoint>& getVertices() { return vertices; }
    const std::vector<ofPoint>& getVertices() const { return vertices; }
    std::vector<ofFloatColor>& getColors() { return colors; }
    const std::vector<ofFloatColor>& getColors() const { return colors; }
    std::vector<ofPoint>& getTexCoords() { return texCoords; }
    const std::vector<ofPoint>& getTexCoords() const { return texCoords; }
    std::vector<ofPoint>& getNormals() { return normals; }
    const std::vector<ofPoint>& getNormals() const { return normals; }
    const std::vector<ofIndexType>& getIndices() const { return indices; }

    // Empties every array (the mode stays).
    void clear();
    void clearIndices();

    // ---- Drawing ----------------------------------------------------------------------------

    // The primitives, filled (triangle modes) or as lines and points, in the vertices' colours
    // when there is one a vertex, else in the current colour; one draw call, no allocation.
    void draw() const;
    // The triangle modes' edges as lines (GL's polygon mode, put back after); the line and
    // point modes as draw().
    void drawWireframe() const;
    // Every vertex as a point (through the indices, when there are any).
    void drawVertices() const;

    // ---- Files ------------------------------------------------------------------------------

    // Writes the mesh as ASCII PLY: element vertex with x y z, then nx ny nz, red green blue
    // alpha and s t where there is one a vertex (colours as uchar when every component is a
    // whole number of 255ths, else as float); element face with the triangles as lists of three
    // (from the indices, or the vertices in threes without them) when the mode is triangles.
    // Floats are written with nine significant digits, which read back as the same float.
    // Through a temporary file renamed into place: on failure, false, one OF_ERROR line, and the
    // file is left as it was.
    bool save(const std::string& path) const;
    // Reads an ASCII PLY file (as save writes it, or any with float, double or integer vertex
    // properties among x y z nx ny nz red green blue alpha s t u v, faces as lists of three or
    // more indices, made into triangle fans; other properties skipped). The mesh becomes
    // triangles with the faces' indices, or points when the file has no faces. Counts in the
    // header are trusted no further than the file's bytes: storage grows with what is read.
    // Anything wrong (missing file, binary format, a header or row that does not parse, a count
    // beyond the file's bytes, an index past the vertices, more than OF_MESH_MAX_FILE_BYTES):
    // false, one OF_ERROR line naming the file and the reason, and the mesh left as it was.
    bool load(const std::string& path);

private:
    bool indicesValid() const;
    void arraysFor(ofMeshArrays& arrays) const;
    void drawAs(int look) const;

    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofPoint> vertices;
    std::vector<ofFloatColor> colors;
    std::vector<ofPoint> texCoords;
    std::vector<ofPoint> normals;
    std::vector<ofIndexType> indices;
    ofIndexType largestIndex = 0;  // of indices, while largestKnown
    bool largestKnown = true;
    mutable bool reportedBadIndices = false;  // the one warning for the current indices was made
};
