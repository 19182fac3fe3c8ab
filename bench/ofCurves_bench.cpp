// Meshes, paths and polylines against the same work written out plainly, interleaved in one
// run: ofMesh::draw against the client-array calls it stands for (glVertexPointer,
// glColorPointer, glDrawElements); a path's tessellation against GLU's tessellator called
// directly into a vector of triangles; drawing a cached path against drawing its tessellation
// mesh; resampling and simplifying 10^5 points against plain reference code written here.
//
// Each iteration times one batch of each way, in alternating order (GL batches end in glFinish
// inside the timed region). Counters: of_us and ref_us per batch (means), of/ref (the median over
// the iterations of the batch-time ratio) and of/ref_sums (the ratio of the summed times).
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "benchSupport.h"
#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofPath.h"
#include "ofPolyline.h"
#include "ofShapes.h"

namespace {

constexpr int kMeshDraws = 50;
constexpr int kPathDraws = 50;
constexpr int kPoints = 100000;

// ---- The inputs -----------------------------------------------------------------------------

// A grid of 40 x 25 quads (2000 triangles), each vertex coloured.
ofMesh gridMesh() {
    ofMesh mesh(OF_PRIMITIVE_TRIANGLES);
    const int cols = 41, rows = 26;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            mesh.addVertex(ofPoint(100.0f + x * 20.0f, 100.0f + y * 20.0f));
            mesh.addColor(ofFloatColor(x / 40.0f, y / 25.0f, 0.5f, 1.0f));
        }
    for (int y = 0; y + 1 < rows; ++y)
        for (int x = 0; x + 1 < cols; ++x) {
            const ofIndexType a = static_cast<ofIndexType>(y * cols + x);
            mesh.addTriangle(a, a + 1, a + cols);
            mesh.addTriangle(a + 1, a + cols + 1, a + cols);
        }
    return mesh;
}

// A wavy ring of 256 points with a 128-point hole, the shape of a letter's outline.
std::vector<std::vector<ofPoint>> ringContours() {
    std::vector<std::vector<ofPoint>> contours(2);
    for (int i = 0; i < 256; ++i) {
        const double a = 2 * M_PI * i / 256, r = 300 + 40 * std::sin(9 * a);
        contours[0].emplace_back(static_cast<float>(512 + r * std::cos(a)),
                                 static_cast<float>(384 + r * std::sin(a)));
    }
    for (int i = 0; i < 128; ++i) {
        const double a = -2 * M_PI * i / 128, r = 120 + 20 * std::sin(5 * a);
        contours[1].emplace_back(static_cast<float>(512 + r * std::cos(a)),
                                 static_cast<float>(384 + r * std::sin(a)));
    }
    return contours;
}

ofPath ringPath() {
    ofPath path;
    for (const auto& contour : ringContours()) {
        path.moveTo(contour[0].x, contour[0].y);
        for (size_t i = 1; i < contour.size(); ++i) path.lineTo(contour[i].x, contour[i].y);
        path.close();
    }
    return path;
}

// A noisy wave of kPoints points, the kind of line a pen plotter or a flow field traces.
ofPolyline wave() {
    ofPolyline line;
    for (int i = 0; i < kPoints; ++i)
        line.addVertex(i * 0.01f,
                       static_cast<float>(100 * std::sin(i * 1e-3) + 2 * std::sin(i * 0.37)));
    return line;
}

// ---- Plain references -----------------------------------------------------------------------

void directMesh(const ofMesh& mesh) {
    const std::vector<ofPoint>& v = mesh.getVertices();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ofPoint), &v[0].x);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, &mesh.getColors()[0].r);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.getNumIndices()), GL_UNSIGNED_INT,
                   mesh.getIndices().data());
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(0, 0, 0, 1);
}

// GLU's tessellator the usual way: doubles for the input, the combine callback's new vertices
// kept in a list, the vertex callback appending to a vector of triangles.
struct DirectTess {
    GLUtesselator* tess = nullptr;
    std::vector<GLdouble> coords;
    std::vector<std::vector<GLdouble>> made;
    std::vector<ofPoint> triangles;
};
DirectTess direct;

void GLAPIENTRY directVertex(void* data) {
    const GLdouble* c = static_cast<const GLdouble*>(data);
    direct.triangles.emplace_back(static_cast<float>(c[0]), static_cast<float>(c[1]));
}
void GLAPIENTRY directCombine(GLdouble coords[3], void* /*d*/[4], GLfloat /*w*/[4], void** out) {
    direct.made.push_back({coords[0], coords[1], coords[2]});
    *out = direct.made.back().data();
}
void GLAPIENTRY directEdge(GLboolean) {}
void GLAPIENTRY directBegin(GLenum) {}
void GLAPIENTRY directEnd() {}

void directTessellate(const std::vector<std::vector<ofPoint>>& contours) {
    if (!direct.tess) {
        using Callback = void(GLAPIENTRY*)();
        direct.tess = gluNewTess();
        gluTessCallback(direct.tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(directBegin));
        gluTessCallback(direct.tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(directVertex));
        gluTessCallback(direct.tess, GLU_TESS_END, reinterpret_cast<Callback>(directEnd));
        gluTessCallback(direct.tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(directEdge));
        gluTessCallback(direct.tess, GLU_TESS_COMBINE, reinterpret_cast<Callback>(directCombine));
        gluTessNormal(direct.tess, 0, 0, 1);
        gluTessProperty(direct.tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    }
    direct.coords.clear();
    for (const auto& contour : contours)
        for (const ofPoint& p : contour) direct.coords.insert(direct.coords.end(), {p.x, p.y, 0.0});
    direct.made.clear();
    direct.triangles.clear();
    gluTessBeginPolygon(direct.tess, nullptr);
    size_t at = 0;
    for (const auto& contour : contours) {
        gluTessBeginContour(direct.tess);
        for (size_t i = 0; i < contour.size(); ++i, at += 3)
            gluTessVertex(direct.tess, &direct.coords[at], &direct.coords[at]);
        gluTessEndContour(direct.tess);
    }
    gluTessEndPolygon(direct.tess);
}

// Resampling written plainly: walk the edges, a point every spacing.
std::vector<ofPoint> plainResample(const std::vector<ofPoint>& points, float spacing) {
    std::vector<ofPoint> out;
    out.push_back(points[0]);
    double carried = 0.0;  // length since the last point placed
    for (size_t i = 1; i < points.size(); ++i) {
        const ofPoint a = points[i - 1], b = points[i];
        const double length = a.distance(b);
        double along = spacing - carried;
        while (along <= length) {
            out.push_back(a + (b - a) * static_cast<float>(along / length));
            along += spacing;
        }
        carried = length - (along - spacing);
    }
    out.push_back(points.back());
    return out;
}

// Douglas-Peucker written plainly: recursive, distances to the chord's line.
void plainDp(const std::vector<ofPoint>& p, size_t first, size_t last, float tolerance,
             std::vector<bool>& keep) {
    if (last <= first + 1) return;
    const ofPoint a = p[first], b = p[last];
    const ofPoint d = b - a;
    const float length = d.length();
    float farthest = 0;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        const ofPoint q = p[i] - a;
        const float distance = length > 0 ? std::fabs(q.x * d.y - q.y * d.x) / length : q.length();
        if (distance > farthest) {
            farthest = distance;
            at = i;
        }
    }
    if (farthest > tolerance) {
        keep[at] = true;
        plainDp(p, first, at, tolerance, keep);
        plainDp(p, at, last, tolerance, keep);
    }
}

std::vector<ofPoint> plainSimplify(const std::vector<ofPoint>& p, float tolerance) {
    std::vector<bool> keep(p.size(), false);
    keep.front() = keep.back() = true;
    plainDp(p, 0, p.size() - 1, tolerance, keep);
    std::vector<ofPoint> out;
    for (size_t i = 0; i < p.size(); ++i)
        if (keep[i]) out.push_back(p[i]);
    return out;
}

// ---- The comparison -------------------------------------------------------------------------

void compare(benchmark::State& state, const std::function<void()>& ours,
             const std::function<void()>& reference, bool gl) {
    if (gl) {
        bench::window();
        glViewport(0, 0, bench::kWidth, bench::kHeight);
        ofSetupScreen();
        ofFill();
        ofSetColor(0, 0, 0);
    }
    for (int round = 0; round < 5; ++round) {
        ours();
        reference();
    }
    if (gl) glFinish();
    double oursNs = 0.0, refNs = 0.0;
    bench::Ratios ratios;
    int64_t iteration = 0;
    for (auto _ : state) {
        double ns[2];
        for (int k = 0; k < 2; ++k) {
            const int way = static_cast<int>((iteration + k) % 2);
            const int64_t t0 = bench::nowNs();
            way == 0 ? ours() : reference();
            if (gl) glFinish();
            ns[way] = static_cast<double>(bench::nowNs() - t0);
        }
        oursNs += ns[0];
        refNs += ns[1];
        ratios.add(ns[0], ns[1]);
        ++iteration;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["of_us"] = oursNs / n / 1000.0;
    state.counters["ref_us"] = refNs / n / 1000.0;
    state.counters["of/ref"] = ratios.median();
    state.counters["of/ref_sums"] = oursNs / refNs;
}

void BM_Mesh_Draw_vs_ClientArrays(benchmark::State& state) {
    const ofMesh mesh = gridMesh();
    compare(
        state,
        [&] {
            for (int i = 0; i < kMeshDraws; ++i) mesh.draw();
        },
        [&] {
            for (int i = 0; i < kMeshDraws; ++i) directMesh(mesh);
        },
        true);
}

void BM_Path_Tessellation_vs_GluTess(benchmark::State& state) {
    ofPath path = ringPath();
    const auto contours = ringContours();
    size_t sink = 0;
    compare(
        state,
        [&] {
            path.close();  // changes the path: the next tessellation cuts it again
            sink += path.getTessellation().getNumVertices();
        },
        [&] {
            directTessellate(contours);
            sink += direct.triangles.size();
        },
        false);
    benchmark::DoNotOptimize(sink);
}

void BM_Path_DrawCached_vs_DrawItsMesh(benchmark::State& state) {
    const ofPath path = ringPath();
    const ofMesh& mesh = path.getTessellation();
    compare(
        state,
        [&] {
            for (int i = 0; i < kPathDraws; ++i) path.draw();
        },
        [&] {
            for (int i = 0; i < kPathDraws; ++i) mesh.draw();
        },
        true);
}

void BM_Polyline_Resample1e5_vs_Plain(benchmark::State& state) {
    const ofPolyline line = wave();
    size_t sink = 0;
    compare(
        state, [&] { sink += line.getResampledBySpacing(0.5f).size(); },
        [&] { sink += plainResample(line.getVertices(), 0.5f).size(); }, false);
    benchmark::DoNotOptimize(sink);
}

void BM_Polyline_Simplify1e5_vs_Plain(benchmark::State& state) {
    const ofPolyline line = wave();
    size_t sink = 0;
    compare(
        state, [&] { sink += line.getSimplified(0.5f).size(); },
        [&] { sink += plainSimplify(line.getVertices(), 0.5f).size(); }, false);
    benchmark::DoNotOptimize(sink);
}

BENCHMARK(BM_Mesh_Draw_vs_ClientArrays)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Path_Tessellation_vs_GluTess)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Path_DrawCached_vs_DrawItsMesh)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polyline_Resample1e5_vs_Plain)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polyline_Simplify1e5_vs_Plain)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
