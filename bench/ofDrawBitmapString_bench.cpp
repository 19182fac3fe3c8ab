// The demo's status line three ways, interleaved in one GL context: ofDrawBitmapString("Particle
// Size: 200", 20, 20); glRasterPos2f(20, 20) then freeglut's glutBitmapString with
// GLUT_BITMAP_8_BY_13; and, for reference, the calls ofDrawBitmapString makes written out by hand
// (pixel-store push and modes, raster position, one glBitmap per character, pop).
//
// One batch is 25 strings followed by glFinish inside the timed region; each iteration runs one
// batch of each way in a rotating order. Counters: <way>_us per string (mean), ofDraw/glut and
// ofDraw/byHand (medians over the iterations of the batch-time ratio), ofDraw/glut_sums (ratio
// of the summed times), and the
// heap allocations per ofDrawBitmapString call (its text parameter is a std::string by value).
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "AllocCounter.h"
#include "benchSupport.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "plainSketch.h"

namespace {

constexpr int kBatch = 25;
const char kText[] = "Particle Size: 200";

void drawOfString() {
    for (int i = 0; i < kBatch; ++i) ofDrawBitmapString("Particle Size: 200", 20, 20);
}

void drawGlutString() {
    for (int i = 0; i < kBatch; ++i) {
        glRasterPos2f(20.0f, 20.0f);
        glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(kText));
    }
}

void drawByHand() {
    const int length = static_cast<int>(strlen(kText));
    for (int i = 0; i < kBatch; ++i) plain::drawText(kText, length, 20.0f, 20.0f);
}

struct Way {
    const char* name;
    void (*draw)();
};
const Way ways[] = {
    {"ofDraw", drawOfString},
    {"glut", drawGlutString},
    {"byHand", drawByHand},
};
constexpr int kWays = static_cast<int>(sizeof ways / sizeof ways[0]);

void BM_StatusText(benchmark::State& state) {
    bench::window();
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    ofSetColor(0, 0, 0);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int round = 0; round < 20; ++round)
        for (const Way& way : ways) way.draw();
    glFinish();

    double ns[kWays] = {};
    bench::Ratios versusGlut;
    bench::Ratios versusByHand;
    int64_t iteration = 0;
    int64_t ofDrawAllocations = 0;
    for (auto _ : state) {
        double batchNs[kWays];
        for (int k = 0; k < kWays; ++k) {
            const int w = static_cast<int>((iteration + k) % kWays);
            const allocs::Scope scope;
            const int64_t t0 = bench::nowNs();
            ways[w].draw();
            glFinish();
            batchNs[w] = static_cast<double>(bench::nowNs() - t0);
            ns[w] += batchNs[w];
            if (w == 0) ofDrawAllocations += scope.made();
        }
        versusGlut.add(batchNs[0], batchNs[1]);
        versusByHand.add(batchNs[0], batchNs[2]);
        ++iteration;
    }
    const double strings = static_cast<double>(state.iterations()) * kBatch;
    for (int w = 0; w < kWays; ++w)
        state.counters[std::string(ways[w].name) + "_us"] = ns[w] / strings / 1000.0;
    state.counters["ofDraw/glut"] = versusGlut.median();
    state.counters["ofDraw/byHand"] = versusByHand.median();
    state.counters["ofDraw/glut_sums"] = ns[0] / ns[1];
    state.counters["ofDraw_allocs"] = static_cast<double>(ofDrawAllocations) / strings;
}
BENCHMARK(BM_StatusText)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
