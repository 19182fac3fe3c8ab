#include "ofTessellator.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>

// ---- State ----------------------------------------------------------------------------------

namespace {

struct TessState {
    GLUtesselator* tess = nullptr;
    // The given points in doubles, three coordinates each (GLU keeps pointers to them until the
    // polygon ends), then the points it makes where edges cross; and where the output goes.
    std::vector<GLdouble> coords;
    std::vector<GLdouble> crossings;
    std::vector<ofPoint>* out = nullptr;
    bool failed = false;
};
TessState state;

// ---- GLU's callbacks ------------------------------------------------------------------------

// Vertex data is index + 1, so that no vertex is the null pointer; indices past the given points'
// are crossings. An index rather than a pointer: the crossings' storage may grow while GLU works.
void* vertexData(size_t index) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): never dereferenced, only handed back by GLU
    return reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1));
}

void GLAPIENTRY onVertex(void* data) {
    const size_t index = reinterpret_cast<uintptr_t>(data) - 1;
    const size_t given = state.coords.size() / 3;
    const GLdouble* c =
        index < given ? &state.coords[3 * index] : &state.crossings[3 * (index - given)];
    state.out->emplace_back(static_cast<float>(c[0]), static_cast<float>(c[1]), 0.0f);
}

void GLAPIENTRY onCombine(GLdouble coords[3], void* /*data*/[4], GLfloat /*weight*/[4],
                          void** out) {
    state.crossings.insert(state.crossings.end(), {coords[0], coords[1], 0.0});
    *out = vertexData(state.coords.size() / 3 + state.crossings.size() / 3 - 1);
}

void GLAPIENTRY onError(GLenum /*error*/) { state.failed = true; }
// An edge-flag callback makes GLU give independent triangles only, never fans or strips.
void GLAPIENTRY onEdgeFlag(GLboolean /*boundary*/) {}
void GLAPIENTRY onBegin(GLenum /*type*/) {}
void GLAPIENTRY onEnd() {}

GLUtesselator* tessellator() {
    if (state.tess) return state.tess;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return nullptr;
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(onBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(onVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(onEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<Callback>(onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<Callback>(onError));
    // Every contour lies in z = 0: naming the normal fixes the sense the rules count in.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    state.tess = tess;
    return tess;
}

// The given points into coords; false if any is not finite.
bool copyPoints(const ofContourList& contours) {
    size_t total = 0;
    for (size_t c = 0; c < contours.count; ++c) {
        const size_t count = contours.at(contours.owner, c).count;
        if (count >= 3) total += count;
    }
    state.coords.resize(3 * total);
    GLdouble* to = state.coords.data();
    for (size_t c = 0; c < contours.count; ++c) {
        const ofContourView contour = contours.at(contours.owner, c);
        if (contour.count < 3) continue;
        for (size_t i = 0; i < contour.count; ++i) {
            const float x = contour.xAt(i), y = contour.yAt(i);
            if (!std::isfinite(x) || !std::isfinite(y)) return false;
            *to++ = x;
            *to++ = y;
            *to++ = 0.0;
        }
    }
    return true;
}

}  // namespace

bool ofTessellate(const ofContourList& contours, int windingRule, std::vector<ofPoint>& out) {
    out.clear();
    GLUtesselator* tess = tessellator();
    if (!tess || !copyPoints(contours)) return false;
    if (windingRule < GLU_TESS_WINDING_ODD || windingRule > GLU_TESS_WINDING_ABS_GEQ_TWO)
        windingRule = GLU_TESS_WINDING_ODD;
    state.crossings.clear();
    state.out = &out;
    state.failed = false;
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, windingRule);
    gluTessBeginPolygon(tess, nullptr);
    size_t next = 0;
    for (size_t c = 0; c < contours.count; ++c) {
        const size_t count = contours.at(contours.owner, c).count;
        if (count < 3) continue;
        gluTessBeginContour(tess);
        for (size_t i = 0; i < count; ++i, ++next)
            gluTessVertex(tess, &state.coords[3 * next], vertexData(next));
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    state.out = nullptr;
    if (state.failed) out.clear();
    return !state.failed;
}
