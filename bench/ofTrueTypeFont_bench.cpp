// The demo's status line, "Particle Size: 200" at (20, 20), drawn with ofTrueTypeFont::drawString
// (DejaVu Sans at 13 pixels, about the bitmap font's height: one textured draw call) against
// ofDrawBitmapString (one glBitmap a character), interleaved in one GL context. A batch is N
// strings followed by glFinish inside the timed region; each iteration runs one batch of each in
// a rotating order. N = 1 is the demo's case, one status line a frame; N = 25, the bitmap
// benchmark's batch, favours the bitmap font: Mesa gathers consecutive glBitmap calls into one
// cached texture and draws them as one quad at the flush, 25 strings at one place included.
// Counters: <way>_us per string (mean) and truetype/bitmap, the median over the iterations of the
// batch-time ratio. scripts/bench runs it rasterising and with LP_NO_RAST=1.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "benchSupport.h"
#include "ofGraphics.h"
#include "ofTrueTypeFont.h"

namespace {

void BM_TrueTypeStatusText(benchmark::State& state) {
    bench::window();
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    ofSetColor(0, 0, 0);
    ofTrueTypeFont font;
    if (!font.loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13)) {
        state.SkipWithError("DejaVu Sans not found (fonts-dejavu-core)");
        return;
    }
    const int batch = static_cast<int>(state.range(0));
    const auto truetype = [&] {
        for (int i = 0; i < batch; ++i) font.drawString("Particle Size: 200", 20, 20);
    };
    const auto bitmap = [&] {
        for (int i = 0; i < batch; ++i) ofDrawBitmapString("Particle Size: 200", 20, 20);
    };
    for (int i = 0; i < 20; ++i) truetype(), bitmap();
    glFinish();

    double ns[2] = {};
    bench::Ratios ratio;
    int64_t iteration = 0;
    for (auto _ : state) {
        double batchNs[2];
        for (int k = 0; k < 2; ++k) {
            const int way = static_cast<int>((iteration + k) % 2);
            const int64_t t0 = bench::nowNs();
            way == 0 ? truetype() : bitmap();
            glFinish();
            batchNs[way] = static_cast<double>(bench::nowNs() - t0);
            ns[way] += batchNs[way];
        }
        ratio.add(batchNs[0], batchNs[1]);
        ++iteration;
    }
    const double strings = static_cast<double>(state.iterations()) * batch;
    state.counters["truetype_us"] = ns[0] / strings / 1000.0;
    state.counters["bitmap_us"] = ns[1] / strings / 1000.0;
    state.counters["truetype/bitmap"] = ratio.median();
}
BENCHMARK(BM_TrueTypeStatusText)
    ->Arg(1)
    ->Arg(25)
    ->MinTime(3.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
