// render_bench: the cost of saving frames in a headless render, with no X display. Two frames
// at 1024x768, drawn once into the headless window and read back: the demo's own (seed 7, 120
// updates, so about 80 particles: mostly white), and a busy one, the peers' scene
// (bench/peers/peerScene.h: 1000 blended circles, 200 rects, a string).
//
//     EncodeFast          a frame through ofSavePng as renders save them: zlib level 1, the
//                         encoding chosen by content (flat: unfiltered rows and zlib's run-length
//                         strategy; busy: libpng's adaptive filters)
//     EncodeRle           the renders' earlier setting, whatever the content: level 1,
//                         unfiltered rows, run-length strategy (libpng called directly)
//     EncodeLevel1        zlib level 1 with libpng's adaptive filters
//     EncodeLibpngDefault libpng's default settings (zlib level 6, adaptive filters)
// Each Encode* runs on the demo frame (/0) and on the busy frame (/1).
//     ReadBack            ofReadScreenPixels of the frame into a reused buffer (on the drawing
//                         thread), then ReadBackFormat: glReadPixels as RGB, RGBA and BGRA
//
// Counters: bytes, the file size written. The files go to a temporary folder, removed at exit.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>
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
#include "ofShapes.h"
#include "ofTrueTypeFont.h"
#include "peers/peerRuntimeScene.h"
#include "peers/peerScene.h"
#include "testApp.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Frame {
    std::vector<unsigned char> pixels;  // the demo's
    std::vector<unsigned char> busy;    // the peers' scene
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
        // The busy frame: the peers' scene, drawn as peer_runtime draws it.
        const peer::Scene scene = peer::makeScene();
        ofTrueTypeFont font;
        font.loadFont(peer::kFont, peer::kFontSize);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ofSetupScreen();
        ofSetCircleResolution(peer::kCirclePoints);
        ofEnableAlphaBlending();
        peer::drawWithRuntime(scene, font);
        ofDisableAlphaBlending();
        ofReadScreenPixels(bgra.data(), kWidth, kHeight);
        f.busy.resize(f.pixels.size());
        ofScreenPixelsToRgb(bgra.data(), f.busy.data(), kWidth, kHeight);
        f.folder =
            (std::filesystem::temp_directory_path() / ("render_bench-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(f.folder);
        std::atexit([] { std::filesystem::remove_all(demoFrame().folder); });
        return f;
    }();
    return frame;
}

const std::vector<unsigned char>& pixelsOf(const benchmark::State& state) {
    return state.range(0) ? demoFrame().busy : demoFrame().pixels;
}

void encode(benchmark::State& state, int zlibLevel, bool fast) {
    const Frame& frame = demoFrame();
    const std::vector<unsigned char>& pixels = pixelsOf(state);
    const std::string path = frame.folder + "/frame.png";
    std::string error;
    for (auto _ : state) {
        if (!ofSavePng(path, pixels.data(), kWidth, kHeight, 3, error, zlibLevel, true, fast)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// The renders' earlier setting, written with libpng directly: level 1, no filter, Z_RLE.
void EncodeRle(benchmark::State& state) {
    const std::vector<unsigned char>& pixels = pixelsOf(state);
    const std::string path = demoFrame().folder + "/rle.png";
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_strategy(png, 3);  // Z_RLE
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < kHeight; ++row)
            png_write_row(png, pixels.data() + static_cast<size_t>(kHeight - 1 - row) * kWidth * 3);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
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

BENCHMARK(EncodeFast)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(EncodeLevel1)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(EncodeRle)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(EncodeLibpngDefault)
    ->Arg(0)
    ->Arg(1)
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
