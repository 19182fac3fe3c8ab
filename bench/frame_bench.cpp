// Whole frames of the demo.
//
// BM_DemoFrame_vs_DirectGL: one frame of the demo on the runtime (idle_cb, then display, with the
// demo's testApp attached through ofAppGlutWindow::startApp) against one frame of plain code
// making the same GL calls (plain::Model, plain::Frame, glutSwapBuffers), alternated in one
// process and one window. Each side has its own rand() stream from the same seed, so both
// populations stay identical frame for frame; the benchmark checks that before timing.
// Counters: demo_us and direct_us (means), demo/direct (the median over the iterations of the
// two frames' ratio; both frames of an iteration draw the same population), demo/direct_sums
// (ratio of the summed times) and particles.
//
// BM_FrameAllocations: heap allocations per frame, counted by the replaced allocator: the
// runtime's own frame path (a sketch that draws nothing), a demo frame and its two passes, and
// for comparison what building the status text and handing it to ofDrawBitmapString cost, copied
// (as the demo does) and moved.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "AllocCounter.h"
#include "benchSupport.h"
#include "ofAppGlutWindow.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "plainSketch.h"
#include "testApp.h"

namespace {

// Enough for the population to settle (mean life about 99 updates, longest 401).
constexpr int kSettlingFrames = 600;

void demoFrame() {
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
}

bool samePopulations(const testApp& app, const plain::Model& model) {
    if (app.particles.size() != model.particles().size()) return false;
    for (size_t i = 0; i < app.particles.size(); ++i) {
        const Particle& a = app.particles[i];
        const plain::Particle& b = model.particles()[i];
        if (a.position.x != b.x || a.position.y != b.y || a.size != b.size) return false;
    }
    return true;
}

void BM_DemoFrame_vs_DirectGL(benchmark::State& state) {
    bench::window();
    bench::RandomStream demoStream(7);
    bench::RandomStream plainStream(7);

    testApp app;
    demoStream.select();
    ofAppGlutWindow::startApp(&app);  // setup and the first update

    plainStream.select();
    plain::Model model(bench::kWidth, bench::kHeight);
    model.update();
    plain::Frame frame(bench::kWidth, bench::kHeight);
    const auto directFrame = [&] {
        model.update();
        glutPostRedisplay();
        frame.draw(model);
        glutSwapBuffers();
    };

    for (int i = 0; i < kSettlingFrames; ++i) {
        demoStream.select();
        demoFrame();
        plainStream.select();
        directFrame();
    }
    if (!samePopulations(app, model)) {
        state.SkipWithError("the demo and the plain model diverged");
        bench::useLibraryRand();
        ofAppGlutWindow::startApp(nullptr);
        return;
    }

    double demoNs = 0.0;
    double directNs = 0.0;
    double particleSum = 0.0;
    bench::Ratios ratios;
    bool demoFirst = true;
    for (auto _ : state) {
        double demoFrameNs = 0.0;
        double directFrameNs = 0.0;
        for (int k = 0; k < 2; ++k) {
            const bool demoTurn = (k == 0) == demoFirst;
            if (demoTurn) {
                demoStream.select();
                const int64_t t0 = bench::nowNs();
                demoFrame();
                demoFrameNs = static_cast<double>(bench::nowNs() - t0);
            } else {
                plainStream.select();
                const int64_t t0 = bench::nowNs();
                directFrame();
                directFrameNs = static_cast<double>(bench::nowNs() - t0);
            }
        }
        demoNs += demoFrameNs;
        directNs += directFrameNs;
        ratios.add(demoFrameNs, directFrameNs);
        particleSum += static_cast<double>(app.particles.size());
        demoFirst = !demoFirst;
    }
    const bool stillSame = samePopulations(app, model);
    bench::useLibraryRand();
    ofAppGlutWindow::startApp(nullptr);
    if (!stillSame) {
        state.SkipWithError("the demo and the plain model diverged while timed");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["demo_us"] = demoNs / frames / 1000.0;
    state.counters["direct_us"] = directNs / frames / 1000.0;
    state.counters["demo/direct"] = ratios.median();
    state.counters["demo/direct_sums"] = demoNs / directNs;
    state.counters["particles"] = particleSum / frames;
}
BENCHMARK(BM_DemoFrame_vs_DirectGL)->MinTime(10.0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FrameAllocations(benchmark::State& state) {
    bench::window();
    bench::useLibraryRand();

    // The runtime alone: a sketch whose callbacks do nothing.
    ofBaseApp empty;
    ofAppGlutWindow::startApp(&empty);
    for (int i = 0; i < 10; ++i) demoFrame();
    constexpr int kEmptyFrames = 200;
    const allocs::Scope emptyScope;
    for (int i = 0; i < kEmptyFrames; ++i) demoFrame();
    const double runtimeFrameAllocs = static_cast<double>(emptyScope.made()) / kEmptyFrames;

    srand(1);
    testApp app;
    ofAppGlutWindow::startApp(&app);
    for (int i = 0; i < kSettlingFrames; ++i) demoFrame();

    int64_t updateAllocs = 0;
    int64_t displayAllocs = 0;
    for (auto _ : state) {
        const allocs::Scope idle;
        ofAppGlutWindow::idle_cb();
        updateAllocs += idle.made();
        const allocs::Scope display;
        ofAppGlutWindow::display();
        displayAllocs += display.made();
    }
    const double frames = static_cast<double>(state.iterations());

    // The two steps of the demo's draw that can allocate, on their own.
    const allocs::Scope building;
    std::string status = "Particle Size: " + ofToString(static_cast<int>(app.particles.size()));
    const int64_t buildAllocs = building.made();
    const allocs::Scope passing;
    ofDrawBitmapString(status, 20, 20);
    const int64_t passAllocs = passing.made();
    const allocs::Scope moving;
    ofDrawBitmapString(std::move(status), 20, 20);
    const int64_t moveAllocs = moving.made();

    ofAppGlutWindow::startApp(nullptr);
    state.counters["runtime_frame"] = runtimeFrameAllocs;
    state.counters["demo_frame"] = static_cast<double>(updateAllocs + displayAllocs) / frames;
    state.counters["demo_update"] = static_cast<double>(updateAllocs) / frames;
    state.counters["demo_display"] = static_cast<double>(displayAllocs) / frames;
    state.counters["status_build"] = static_cast<double>(buildAllocs);
    state.counters["status_pass"] = static_cast<double>(passAllocs);
    state.counters["status_pass_moved"] = static_cast<double>(moveAllocs);
}
BENCHMARK(BM_FrameAllocations)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
