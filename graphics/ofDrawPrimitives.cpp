#include "ofDrawPrimitives.h"

#include <GL/gl.h>

#include <climits>
#include <vector>

#include "ofDrawingRecorder.h"
#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofTextureBatch.h"

// What is drawn is the caller's, the style is currentStyle. The one state is the recording's
// scratch: while a vector file records (ofDrawingRecorder.h) each draw converts its points to the
// recorder's pairs there, grown only. Nothing records on the screen-only path, which allocates
// nothing.
struct RecordScratch {
    std::vector<ofRecordedPoint> points;
    std::vector<int> sizes;   // the contours' lengths, in points
    std::vector<float> rgba;  // a mesh's colours, four a point
};

namespace {

// The most vertices or indices one GL draw call counts.
constexpr size_t kMaxCount = INT_MAX;

void vertexPointer(const ofPoint* points) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ofPoint), &points->x);
}

void putBackColour() {
    const ofColor& c = currentStyle.color;
    glColor4f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// The client arrays beyond the vertices a mesh draw turns on, and off again after it.
struct ExtraArrays {
    explicit ExtraArrays(const ofMeshArrays& a)
        : colours(a.colors), tex(a.texCoords), normals(a.normals) {
        if (colours) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, colours);
        }
        if (tex) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(ofPoint), &tex->x);
        }
        if (normals) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, sizeof(ofPoint), &normals->x);
        }
    }
    ~ExtraArrays() {
        if (colours) {
            glDisableClientState(GL_COLOR_ARRAY);
            putBackColour();
        }
        // An open texture batch keeps the array on for its next textured draw, which sets its
        // own coordinates.
        if (tex && !ofTextureBatchKeepsCoordArray()) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (normals) glDisableClientState(GL_NORMAL_ARRAY);
    }
    ExtraArrays(const ExtraArrays&) = delete;
    ExtraArrays& operator=(const ExtraArrays&) = delete;
    const float* colours;
    const ofPoint* tex;
    const ofPoint* normals;
};

void drawElements(GLenum mode, const ofMeshArrays& a) {
    if (a.indices)
        glDrawElements(mode, static_cast<GLsizei>(a.numIndices), GL_UNSIGNED_INT, a.indices);
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(a.numVertices));
}

bool isFaceMode(unsigned int mode) {
    return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
}

// ---- Recording ------------------------------------------------------------------------------

RecordScratch& scratch() {
    static RecordScratch record;
    return record;
}

ofRecordedPoint pair(const ofPoint& p) { return {p.x, p.y}; }

void recordStroke(ofDrawingRecorder& recorder, const ofPoint* points, size_t count, bool closed) {
    std::vector<ofRecordedPoint>& out = scratch().points;
    out.clear();
    for (size_t i = 0; i < count; ++i) out.push_back(pair(points[i]));
    recorder.stroke(out.data(), static_cast<int>(count), closed);
}

// A vector file knows the odd and non-zero rules: the contours go with their rule. Any other
// rule goes as the triangles it was cut into.
void recordFill(ofDrawingRecorder& recorder, const ofPoint* triangles, size_t numTriangleVertices,
                const ofContourList& contours, int windingRule) {
    RecordScratch& record = scratch();
    record.points.clear();
    record.sizes.clear();
    const bool known = windingRule == OF_POLY_WINDING_ODD || windingRule == OF_POLY_WINDING_NONZERO;
    if (known && contours.at) {
        for (size_t c = 0; c < contours.count; ++c) {
            const ofContourView view = contours.at(contours.owner, c);
            if (view.count < 3) continue;
            for (size_t i = 0; i < view.count; ++i)
                record.points.push_back({view.xAt(i), view.yAt(i)});
            record.sizes.push_back(static_cast<int>(view.count));
        }
    } else {
        for (size_t i = 0; i + 2 < numTriangleVertices; i += 3) {
            for (size_t k = 0; k < 3; ++k) record.points.push_back(pair(triangles[i + k]));
            record.sizes.push_back(3);
        }
        windingRule = OF_POLY_WINDING_ODD;
    }
    if (record.sizes.empty()) return;
    recorder.fill(record.points.data(), record.sizes.data(), static_cast<int>(record.sizes.size()),
                  windingRule);
}

// Triangles from the scratch, with their colours when they have them. Faces of one colour go
// as a plain fill in that colour: a vector file then holds a path (which an SVG cannot hold for
// a gradient: cairo paints that as an embedded picture).
void recordTriangles(ofDrawingRecorder& recorder, bool coloured) {
    RecordScratch& record = scratch();
    const int count = static_cast<int>(record.points.size());
    if (!coloured) {
        recorder.triangles(record.points.data(), nullptr, count);
        return;
    }
    const std::vector<float>& rgba = record.rgba;
    bool uniform = true;
    for (size_t i = 4; i < rgba.size() && uniform; ++i) uniform = rgba[i] == rgba[i % 4];
    if (!uniform) {
        recorder.triangles(record.points.data(), rgba.data(), count);
        return;
    }
    const ofColor sketchColour = currentStyle.color;
    currentStyle.color =
        ofColor(rgba[0] * 255.0f, rgba[1] * 255.0f, rgba[2] * 255.0f, rgba[3] * 255.0f);
    recorder.triangles(record.points.data(), nullptr, count);
    currentStyle.color = sketchColour;
}

// A mesh's primitives as the recorder knows them: faces as triangles (with their colours),
// their edges or lines as strokes, points as squares a pixel wide.
void recordMesh(ofDrawingRecorder& recorder, const ofMeshArrays& a, ofMeshLook look) {
    const size_t count = a.indices ? a.numIndices : a.numVertices;
    const auto vertex = [&](size_t i) -> size_t { return a.indices ? a.indices[i] : i; };
    RecordScratch& record = scratch();
    record.points.clear();
    record.rgba.clear();
    const auto add = [&](size_t v) {
        record.points.push_back(pair(a.vertices[v]));
        if (a.colors) record.rgba.insert(record.rgba.end(), a.colors + 4 * v, a.colors + 4 * v + 4);
    };
    if (look == ofMeshLook::vertices || a.mode == GL_POINTS) {
        for (size_t i = 0; i < count; ++i) {
            const ofPoint& p = a.vertices[vertex(i)];
            const ofRecordedPoint square[4] = {{p.x - 0.5f, p.y - 0.5f},
                                               {p.x + 0.5f, p.y - 0.5f},
                                               {p.x + 0.5f, p.y + 0.5f},
                                               {p.x - 0.5f, p.y + 0.5f}};
            const int four = 4;
            recorder.fill(square, &four, 1, OF_POLY_WINDING_NONZERO);
        }
        return;
    }
    // Each triangle's three vertices, by the strip's or fan's arithmetic.
    const auto triangle = [&](size_t t, size_t corner[3]) {
        if (a.mode == GL_TRIANGLE_STRIP) {
            corner[0] = t, corner[1] = t + 1, corner[2] = t + 2;
        } else if (a.mode == GL_TRIANGLE_FAN) {
            corner[0] = 0, corner[1] = t + 1, corner[2] = t + 2;
        } else {
            corner[0] = 3 * t, corner[1] = 3 * t + 1, corner[2] = 3 * t + 2;
        }
    };
    if (isFaceMode(a.mode)) {
        const size_t faces = a.mode == GL_TRIANGLES ? count / 3 : (count >= 3 ? count - 2 : 0);
        for (size_t t = 0; t < faces; ++t) {
            size_t corner[3];
            triangle(t, corner);
            if (look == ofMeshLook::wireframe) {
                const ofRecordedPoint edge[3] = {pair(a.vertices[vertex(corner[0])]),
                                                 pair(a.vertices[vertex(corner[1])]),
                                                 pair(a.vertices[vertex(corner[2])])};
                recorder.stroke(edge, 3, true);
            } else {
                for (size_t k = 0; k < 3; ++k) add(vertex(corner[k]));
            }
        }
        if (!record.points.empty()) recordTriangles(recorder, a.colors != nullptr);
        return;
    }
    if (a.mode == GL_LINES) {
        for (size_t i = 0; i + 1 < count; i += 2) {
            const ofRecordedPoint segment[2] = {pair(a.vertices[vertex(i)]),
                                                pair(a.vertices[vertex(i + 1)])};
            recorder.stroke(segment, 2, false);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) record.points.push_back(pair(a.vertices[vertex(i)]));
    if (count >= 2)
        recorder.stroke(record.points.data(), static_cast<int>(count), a.mode == GL_LINE_LOOP);
}

}  // namespace

void ofDrawStroke(const ofPoint* points, size_t count, bool closed) {
    if (count < 2 || count > kMaxCount) return;
    const bool smoothing = bSmoothHinted;
    if (smoothing) startSmoothing();
    ofTextureBatchBeforeUntextured();
    vertexPointer(points);
    glDrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
    if (smoothing) glPopAttrib();
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder())
        recordStroke(*recorder, points, count, closed);
}

void ofDrawFill(const ofPoint* triangles, size_t numTriangleVertices, const ofContourList& contours,
                int windingRule) {
    if (numTriangleVertices < 3 || numTriangleVertices > kMaxCount) return;
    ofTextureBatchBeforeUntextured();
    vertexPointer(triangles);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(numTriangleVertices));
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder())
        recordFill(*recorder, triangles, numTriangleVertices, contours, windingRule);
}

void ofDrawMesh(const ofMeshArrays& a, ofMeshLook look) {
    if (a.numVertices == 0 || a.numVertices > kMaxCount || a.numIndices > kMaxCount) return;
    // A mesh without coordinates of its own is untextured, even inside a texture batch.
    if (!a.texCoords) ofTextureBatchBeforeUntextured();
    vertexPointer(a.vertices);
    const ExtraArrays extra(a);
    if (look == ofMeshLook::vertices) {
        drawElements(GL_POINTS, a);
    } else if (look == ofMeshLook::wireframe && isFaceMode(a.mode)) {
        // The triangles' edges: GL rasterises each face as its outline.
        glPushAttrib(GL_POLYGON_BIT);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        drawElements(a.mode, a);
        glPopAttrib();
    } else {
        drawElements(a.mode, a);
    }
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder()) recordMesh(*recorder, a, look);
}
