#include "ofDrawPrimitives.h"

#include <GL/gl.h>

#include <climits>

#include "ofGraphics.h"
#include "ofTextureBatch.h"

// No state of its own: what is drawn is the caller's, the style is currentStyle.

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

bool isFaceMode(GLenum mode) {
    return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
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
}

void ofDrawFill(const ofPoint* triangles, size_t numTriangleVertices,
                const ofContourList& /*contours*/, int /*windingRule*/) {
    if (numTriangleVertices < 3 || numTriangleVertices > kMaxCount) return;
    ofTextureBatchBeforeUntextured();
    vertexPointer(triangles);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(numTriangleVertices));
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
}
