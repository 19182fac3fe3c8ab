// Five ways to draw the demo's circles, interleaved in one GL context: ofCircle with its default
// 22-point table; gluDisk(quadric, 0, r, 22, 1) under a translation; glBegin(GL_TRIANGLE_FAN)
// with sinf/cosf per vertex; the client-array calls written out directly (a precomputed unit
// table scaled per circle, glVertexPointer, glDrawArrays); and those with the per-circle
// glEnableClientState(GL_VERTEX_ARRAY) that ofCircle also makes (directEnable).
//
// One batch is every circle of a settled demo population, followed by glFinish inside the timed
// region, so the driver's work is counted. Each iteration runs one batch of each way, in an order
// that rotates. Counters: <way>_us per circle (mean); <way>/direct, the median over the
// iterations of the batch-time ratio; <way>/direct_sums, the ratio of the summed times. Run once
// as is and once with LP_NO_RAST=1, which leaves only the cost in front of the rasteriser.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "ofGraphics.h"
#include "testApp.h"

namespace {

constexpr int kPoints = 22;

struct Circle {
    float x, y, radius;
};

// The circles of the demo after 2000 updates from seed 1.
std::vector<Circle> settledCircles() {
    bench::useLibraryRand();
    srand(1);
    testApp app;
    for (int i = 0; i < 2000; ++i) app.update();
    std::vector<Circle> circles;
    for (const Particle& p : app.particles) circles.push_back({p.position.x, p.position.y, p.size});
    return circles;
}

float unitTable[kPoints * 2];
float scaledTable[kPoints * 2];
GLUquadric* quadric = nullptr;

void drawOfCircle(const std::vector<Circle>& circles) {
    for (const Circle& c : circles) ofCircle(c.x, c.y, c.radius);
}

void drawGluDisk(const std::vector<Circle>& circles) {
    for (const Circle& c : circles) {
        glPushMatrix();
        glTranslatef(c.x, c.y, 0.0f);
        gluDisk(quadric, 0.0, c.radius, kPoints, 1);
        glPopMatrix();
    }
}

void drawBeginEnd(const std::vector<Circle>& circles) {
    const float step = 6.2831853f / kPoints;
    for (const Circle& c : circles) {
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < kPoints; ++i) {
            const float angle = static_cast<float>(i) * step;
            glVertex2f(c.x + c.radius * cosf(angle), c.y + c.radius * sinf(angle));
        }
        glEnd();
    }
}

void drawDirect(const std::vector<Circle>& circles) {
    for (const Circle& c : circles) {
        for (int i = 0; i < kPoints; ++i) {
            scaledTable[2 * i] = c.radius * unitTable[2 * i] + c.x;
            scaledTable[2 * i + 1] = c.radius * unitTable[2 * i + 1] + c.y;
        }
        glVertexPointer(2, GL_FLOAT, 0, scaledTable);
        glDrawArrays(GL_TRIANGLE_FAN, 0, kPoints);
    }
}

// The direct calls plus the glEnableClientState(GL_VERTEX_ARRAY) that ofCircle makes before every
// circle, so the price of that one call shows.
void drawDirectEnabling(const std::vector<Circle>& circles) {
    for (const Circle& c : circles) {
        for (int i = 0; i < kPoints; ++i) {
            scaledTable[2 * i] = c.radius * unitTable[2 * i] + c.x;
            scaledTable[2 * i + 1] = c.radius * unitTable[2 * i + 1] + c.y;
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, scaledTable);
        glDrawArrays(GL_TRIANGLE_FAN, 0, kPoints);
    }
}

struct Way {
    const char* name;
    void (*draw)(const std::vector<Circle>&);
};
// Direct first: the others are reported relative to it.
const Way ways[] = {
    {"direct", drawDirect},
    {"ofCircle", drawOfCircle},
    {"gluDisk", drawGluDisk},
    {"glBegin", drawBeginEnd},
    {"directEnable", drawDirectEnabling},
};
constexpr int kWays = static_cast<int>(sizeof ways / sizeof ways[0]);

void BM_Circles(benchmark::State& state) {
    bench::window();
    const std::vector<Circle> circles = settledCircles();
    float angle = 0.0f;
    const float step = static_cast<float>(6.283185307179586 / kPoints);
    for (int i = 0; i < kPoints; ++i) {
        unitTable[2 * i] = cosf(angle);
        unitTable[2 * i + 1] = sinf(angle);
        angle += step;
    }
    if (!quadric) quadric = gluNewQuadric();

    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    glEnableClientState(GL_VERTEX_ARRAY);
    ofSetColor(0, 0, 0);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Let the driver build its pipelines for every way before timing.
    for (int round = 0; round < 20; ++round)
        for (const Way& way : ways) way.draw(circles);
    glFinish();

    double ns[kWays] = {};
    bench::Ratios ratios[kWays];
    int64_t iteration = 0;
    for (auto _ : state) {
        double batchNs[kWays];
        for (int k = 0; k < kWays; ++k) {
            const int w = static_cast<int>((iteration + k) % kWays);
            const int64_t t0 = bench::nowNs();
            ways[w].draw(circles);
            glFinish();
            batchNs[w] = static_cast<double>(bench::nowNs() - t0);
            ns[w] += batchNs[w];
        }
        for (int w = 1; w < kWays; ++w) ratios[w].add(batchNs[w], batchNs[0]);
        ++iteration;
    }
    const double drawn =
        static_cast<double>(state.iterations()) * static_cast<double>(circles.size());
    state.counters["circles"] = static_cast<double>(circles.size());
    for (int w = 0; w < kWays; ++w) {
        const std::string name = ways[w].name;
        state.counters[name + "_us"] = ns[w] / drawn / 1000.0;
        if (w == 0) continue;
        state.counters[name + "/direct"] = ratios[w].median();
        state.counters[name + "/direct_sums"] = ns[w] / ns[0];
    }
}
BENCHMARK(BM_Circles)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
