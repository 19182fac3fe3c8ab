// Each shape against the same GL calls written out directly, interleaved in one GL context:
// ofRect, ofLine, ofTriangle and ofEllipse against filling a small vertex array and drawing it
// (glVertexPointer, glDrawArrays); a 100-vertex convex polygon through ofBeginShape / ofVertex /
// ofEndShape against filling 100 vertices and drawing one fan; and a concave 12-point star
// through ofEndShape against GLU's tessellator called directly, the usual way (glBegin,
// glVertex3dv and glEnd as its callbacks, the same normal and winding rule).
//
// One batch is kBatch shapes of one kind on a grid over the window, followed by glFinish inside
// the timed region, so the driver's work is counted. Each iteration times one batch of each way,
// in alternating order. Counters: of_us and direct_us per shape (means), of/direct (the median
// over the iterations of the batch-time ratio) and of/direct_sums (the ratio of the summed
// times). Run once as is and once with LP_NO_RAST=1, which leaves only the cost in front of the
// rasteriser.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "benchSupport.h"
#include "ofGraphics.h"
#include "ofShapes.h"

namespace {

constexpr int kBatch = 200;
constexpr int kConvexPoints = 100;
constexpr int kStarPoints = 12;

struct Place {
    float x, y, size;
};

// kBatch places on a 20 x 10 grid, sizes 10 to 40 as the demo's circles are.
std::vector<Place> places() {
    std::vector<Place> all;
    for (int i = 0; i < kBatch; ++i) {
        all.push_back({40.0f + static_cast<float>(i % 20) * 48.0f,
                       40.0f + static_cast<float>(i / 20) * 70.0f,
                       10.0f + static_cast<float>(i * 7 % 31)});
    }
    return all;
}

const std::vector<Place>& batch() {
    static const std::vector<Place> all = places();
    return all;
}

// Unit tables for the direct ways: the 22-point circle (as ofEllipse's default), the 100-point
// polygon, and the star's points alternating between radius 1 and 0.5.
std::vector<float> unitTable(int n, bool star) {
    std::vector<float> table(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * i / n;
        const double radius = star && i % 2 ? 0.5 : 1.0;
        table[2 * i] = static_cast<float>(radius * std::cos(angle));
        table[2 * i + 1] = static_cast<float>(radius * std::sin(angle));
    }
    return table;
}

const std::vector<float> ellipseUnit = unitTable(22, false);
const std::vector<float> convexUnit = unitTable(kConvexPoints, false);
const std::vector<float> starUnit = unitTable(kStarPoints, true);
float scratch[2 * kConvexPoints];

// ---- The runtime's way -----------------------------------------------------------------------

void ofRects() {
    for (const Place& p : batch()) ofRect(p.x, p.y, p.size, 0.75f * p.size);
}
void ofLines() {
    for (const Place& p : batch()) ofLine(p.x, p.y, p.x + p.size, p.y + 0.5f * p.size);
}
void ofTriangles() {
    for (const Place& p : batch())
        ofTriangle(p.x, p.y, p.x + p.size, p.y + 0.25f * p.size, p.x + 0.5f * p.size, p.y + p.size);
}
void ofEllipses() {
    for (const Place& p : batch()) ofEllipse(p.x, p.y, p.size, 0.6f * p.size);
}
void ofPolygon(const std::vector<float>& unit, const Place& p) {
    ofBeginShape();
    for (size_t i = 0; i < unit.size(); i += 2)
        ofVertex(p.size * unit[i] + p.x, p.size * unit[i + 1] + p.y);
    ofEndShape(true);
}
void ofConvex() {
    for (const Place& p : batch()) ofPolygon(convexUnit, p);
}
void ofStars() {
    for (const Place& p : batch()) ofPolygon(starUnit, p);
}

// ---- The same calls made directly ------------------------------------------------------------

void drawArray(const float* points, int count, GLenum mode) {
    glVertexPointer(2, GL_FLOAT, 0, points);
    glDrawArrays(mode, 0, count);
}

void directRects() {
    for (const Place& p : batch()) {
        const float w = p.size, h = 0.75f * p.size;
        const float corners[8] = {p.x, p.y, p.x + w, p.y, p.x + w, p.y + h, p.x, p.y + h};
        drawArray(corners, 4, GL_TRIANGLE_FAN);
    }
}
void directLines() {
    for (const Place& p : batch()) {
        const float ends[4] = {p.x, p.y, p.x + p.size, p.y + 0.5f * p.size};
        drawArray(ends, 2, GL_LINES);
    }
}
void directTriangles() {
    for (const Place& p : batch()) {
        const float corners[6] = {
            p.x, p.y, p.x + p.size, p.y + 0.25f * p.size, p.x + 0.5f * p.size, p.y + p.size};
        drawArray(corners, 3, GL_TRIANGLES);
    }
}
void directScaled(const std::vector<float>& unit, float sx, float sy, const Place& p, GLenum mode) {
    const int n = static_cast<int>(unit.size() / 2);
    for (int i = 0; i < n; ++i) {
        scratch[2 * i] = sx * unit[2 * i] + p.x;
        scratch[2 * i + 1] = sy * unit[2 * i + 1] + p.y;
    }
    drawArray(scratch, n, mode);
}
void directEllipses() {
    for (const Place& p : batch())
        directScaled(ellipseUnit, 0.5f * p.size, 0.3f * p.size, p, GL_TRIANGLE_FAN);
}
void directConvex() {
    for (const Place& p : batch()) directScaled(convexUnit, p.size, p.size, p, GL_TRIANGLE_FAN);
}

GLUtesselator* directTess = nullptr;
GLdouble starCoords[3 * kStarPoints];

void directStars() {
    if (!directTess) {
        using Callback = void(GLAPIENTRY*)();
        directTess = gluNewTess();
        gluTessCallback(directTess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(glBegin));
        gluTessCallback(directTess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(glVertex3dv));
        gluTessCallback(directTess, GLU_TESS_END, reinterpret_cast<Callback>(glEnd));
        gluTessNormal(directTess, 0.0, 0.0, 1.0);
        gluTessProperty(directTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    }
    for (const Place& p : batch()) {
        gluTessBeginPolygon(directTess, nullptr);
        gluTessBeginContour(directTess);
        for (int i = 0; i < kStarPoints; ++i) {
            starCoords[3 * i] = p.size * starUnit[2 * i] + p.x;
            starCoords[3 * i + 1] = p.size * starUnit[2 * i + 1] + p.y;
            starCoords[3 * i + 2] = 0.0;
            gluTessVertex(directTess, &starCoords[3 * i], &starCoords[3 * i]);
        }
        gluTessEndContour(directTess);
        gluTessEndPolygon(directTess);
    }
}

// ---- The comparison --------------------------------------------------------------------------

void compare(benchmark::State& state, void (*ours)(), void (*direct)()) {
    bench::window();
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    glEnableClientState(GL_VERTEX_ARRAY);
    ofFill();
    ofSetCircleResolution(22);
    ofSetColor(0, 0, 0);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Let the driver build its pipelines for both ways before timing.
    for (int round = 0; round < 20; ++round) {
        ours();
        direct();
    }
    glFinish();

    double oursNs = 0.0, directNs = 0.0;
    bench::Ratios ratios;
    int64_t iteration = 0;
    for (auto _ : state) {
        double ns[2];
        for (int k = 0; k < 2; ++k) {
            const int way = static_cast<int>((iteration + k) % 2);
            const int64_t t0 = bench::nowNs();
            way == 0 ? ours() : direct();
            glFinish();
            ns[way] = static_cast<double>(bench::nowNs() - t0);
        }
        oursNs += ns[0];
        directNs += ns[1];
        ratios.add(ns[0], ns[1]);
        ++iteration;
    }
    const double shapes = static_cast<double>(state.iterations()) * kBatch;
    state.counters["of_us"] = oursNs / shapes / 1000.0;
    state.counters["direct_us"] = directNs / shapes / 1000.0;
    state.counters["of/direct"] = ratios.median();
    state.counters["of/direct_sums"] = oursNs / directNs;
}

void BM_Shapes_Rect(benchmark::State& state) { compare(state, ofRects, directRects); }
void BM_Shapes_Line(benchmark::State& state) { compare(state, ofLines, directLines); }
void BM_Shapes_Triangle(benchmark::State& state) { compare(state, ofTriangles, directTriangles); }
void BM_Shapes_Ellipse(benchmark::State& state) { compare(state, ofEllipses, directEllipses); }
void BM_Shapes_Convex100(benchmark::State& state) { compare(state, ofConvex, directConvex); }
void BM_Shapes_ConcaveStar_vs_GluTess(benchmark::State& state) {
    compare(state, ofStars, directStars);
}
BENCHMARK(BM_Shapes_Rect)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shapes_Line)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shapes_Triangle)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shapes_Ellipse)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shapes_Convex100)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shapes_ConcaveStar_vs_GluTess)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
