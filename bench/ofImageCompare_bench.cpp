// What checking a frame against its reference costs next to rendering it.
//
// BM_CompareFrame_vs_RenderFrame: one settled demo frame on the real 1024x768 window (idle pass,
// display, glFinish so the rasterising is inside the time) against ofCompareImages on two
// 1024x768 RGB frames, alternated in one process: /0 a frame and its copy (a passing test),
// /1 one pixel changed in every row (a failing test at its slowest: every pixel is walked). A
// sketch test also decodes both PNGs, which BM_LoadAndCompareFrames measures. Counters: render_us,
// compare_us (means) and compare/render (median of the pairs' ratios).
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "ofAppGlutWindow.h"
#include "ofImageCompare.h"
#include "ofPngFile.h"
#include "testApp.h"

namespace {

constexpr int kSettlingFrames = 600;

void renderFrame() {
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
    glFinish();
}

// The frame just drawn, read from the front buffer it was swapped to.
ofPixels readFrame() {
    ofPixels frame;
    frame.width = bench::kWidth;
    frame.height = bench::kHeight;
    frame.channels = 3;
    frame.data.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.data.data());
    glReadBuffer(GL_BACK);
    return frame;
}

void BM_CompareFrame_vs_RenderFrame(benchmark::State& state) {
    bench::window();
    bench::RandomStream stream(7);
    stream.select();
    testApp app;
    ofAppGlutWindow::startApp(&app);
    for (int i = 0; i < kSettlingFrames; ++i) renderFrame();
    const ofPixels actual = readFrame();
    // Argument 0: the same bytes, the case of a passing test. Argument 1: one pixel differs
    // in every row, the worst case: every row is compared byte by byte, finds a difference and
    // is walked pixel by pixel.
    ofPixels reference = actual;
    const bool same = state.range(0) == 0;
    if (!same) {
        for (int y = 0; y < reference.height; ++y)
            reference.data[y * reference.width * 3 + 3 * (y % reference.width) + 1] ^= 0x80;
    }

    double renderNs = 0.0;
    double compareNs = 0.0;
    bench::Ratios ratios;
    bool renderFirst = true;
    for (auto _ : state) {
        double render = 0.0;
        double compare = 0.0;
        for (int k = 0; k < 2; ++k) {
            const int64_t t0 = bench::nowNs();
            if ((k == 0) == renderFirst) {
                renderFrame();
                render = static_cast<double>(bench::nowNs() - t0);
            } else {
                const ofImageComparison result = ofCompareImages(actual, reference);
                benchmark::DoNotOptimize(result);
                compare = static_cast<double>(bench::nowNs() - t0);
                if (result.passed != same) state.SkipWithError("unexpected comparison result");
            }
        }
        renderNs += render;
        compareNs += compare;
        ratios.add(compare, render);
        renderFirst = !renderFirst;
    }
    bench::useLibraryRand();
    ofAppGlutWindow::startApp(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["render_us"] = renderNs / n / 1000.0;
    state.counters["compare_us"] = compareNs / n / 1000.0;
    state.counters["compare/render"] = ratios.median();
}
BENCHMARK(BM_CompareFrame_vs_RenderFrame)
    ->Arg(0)
    ->Arg(1)
    ->MinTime(5.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Both PNGs decoded from disk and compared: what a sketch test spends per frame beyond
// rendering and saving it.
void BM_LoadAndCompareFrames(benchmark::State& state) {
    bench::window();
    srand(3);
    testApp app;
    ofAppGlutWindow::startApp(&app);
    for (int i = 0; i < kSettlingFrames; ++i) renderFrame();
    const ofPixels frame = readFrame();
    ofAppGlutWindow::startApp(nullptr);
    char folder[] = "/tmp/ofImageCompare_bench.XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    const std::string a = std::string(folder) + "/a.png";
    const std::string b = std::string(folder) + "/b.png";
    std::string error;
    if (!ofSavePng(a, frame.data.data(), frame.width, frame.height, 3, error, -1, true) ||
        !ofSavePng(b, frame.data.data(), frame.width, frame.height, 3, error, -1, true))
        return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        ofImageComparison result;
        if (!ofCompareImageFiles(a, b, {}, result, error) || !result.passed)
            state.SkipWithError("the files do not match");
        benchmark::DoNotOptimize(result);
    }
    unlink(a.c_str());
    unlink(b.c_str());
    rmdir(folder);
}
BENCHMARK(BM_LoadAndCompareFrames)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
