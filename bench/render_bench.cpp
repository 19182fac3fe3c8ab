// render_bench: the cost of saving frames in a headless render, with no X display. The frame
// is the demo's own at 1024x768 (seed 7, 120 updates, so about 80 particles), drawn once into
// the headless window and read back.
//
//     EncodeFast          one frame through ofSavePng as renders save them: zlib level 1,
//                         fast encoding (unfiltered rows, run-length strategy)
//     EncodeLevel1        zlib level 1 with libpng's adaptive filters
//     EncodeLibpngDefault libpng's default settings (zlib level 6, adaptive filters)
//     ReadBack            ofReadScreenPixels of the frame into a reused buffer (on the drawing
//                         thread), then ReadBackFormat: glReadPixels as RGB, RGBA and BGRA
//
// Counters: bytes, the file size written. The files go to a temporary folder, removed at exit.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ofAppEGLWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofPngFile.h"
#include "ofScreenPixels.h"
#include "testApp.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Frame {
    std::vector<unsigned char> pixels;
    std::string folder;
};

// The demo frame, drawn and read back once per process.
const Frame& demoFrame() {
    static Frame frame = [] {
        unsetenv("DISPLAY");
        static ofAppEGLWindow window;
        ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOWED);
        ofSeedRandom(7);
        static testApp app;
        app.setup();
        for (int i = 0; i < 120; ++i) app.update();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ofSetupScreen();
        app.draw();
        Frame f;
        std::vector<unsigned char> bgra(static_cast<size_t>(kWidth) * kHeight * 4);
        ofReadScreenPixels(bgra.data(), kWidth, kHeight);
        f.pixels.resize(static_cast<size_t>(kWidth) * kHeight * 3);
        ofScreenPixelsToRgb(bgra.data(), f.pixels.data(), kWidth, kHeight);
        f.folder =
            (std::filesystem::temp_directory_path() / ("render_bench-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(f.folder);
        std::atexit([] { std::filesystem::remove_all(demoFrame().folder); });
        return f;
    }();
    return frame;
}

void encode(benchmark::State& state, int zlibLevel, bool fast) {
    const Frame& frame = demoFrame();
    const std::string path = frame.folder + "/frame.png";
    std::string error;
    for (auto _ : state) {
        if (!ofSavePng(path, frame.pixels.data(), kWidth, kHeight, 3, error, zlibLevel, true,
                       fast)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void EncodeFast(benchmark::State& state) { encode(state, 1, true); }
void EncodeLevel1(benchmark::State& state) { encode(state, 1, false); }
void EncodeLibpngDefault(benchmark::State& state) { encode(state, -1, false); }

void ReadBack(benchmark::State& state) {
    demoFrame();
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        ofReadScreenPixels(pixels.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(pixels.data());
    }
}

}  // namespace

BENCHMARK(EncodeFast)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EncodeLevel1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EncodeLibpngDefault)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReadBack)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

namespace {
void ReadBackFormat(benchmark::State& state) {
    demoFrame();
    const GLenum format = static_cast<GLenum>(state.range(0));
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (auto _ : state) {
        glReadPixels(0, 0, kWidth, kHeight, format, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
}  // namespace
BENCHMARK(ReadBackFormat)->Arg(GL_RGB)->Arg(GL_RGBA)->Arg(0x80E1)->Unit(benchmark::kMillisecond);
