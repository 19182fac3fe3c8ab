// What a textured draw's state handling costs, taken apart, interleaved in one GL context.
//
// BM_TextureState/<work>/<way>: a batch of 100 textured draws then glFinish, timed; every way
// draws the same quads with the same texture, and differs only in the GL calls around each draw:
//
//     once     texturing enabled, the texture bound and the texture-coordinate array on once for
//              the batch (the direct programs' image work)
//     query    once, plus the two queries a draw would make to learn what to restore
//              (glIsEnabled(GL_TEXTURE_2D), glGetIntegerv(GL_TEXTURE_BINDING_2D))
//     toggle   once, but GL_TEXTURE_2D enabled before and disabled after every draw
//     rebind   once, but the texture bound before and the binding put back to 0 after every draw
//     arrays   once, but the texture-coordinate array enabled and disabled around every draw
//     every    all of the above around every draw, as a draw that leaves no trace makes them
//     runtime  ofTexture::drawQuads, one call a draw
//     batch    the same inside ofBeginTextureBatch / ofEndTextureBatch
//     repeat   once, with the texture's edges set to repeat rather than clamp (GL's default,
//              which a program that sets no wrap mode gets)
//
// Works: 0 is an image draw (one 256 x 256 quad); 1 a string's draw (54 glyph quads of 14 x 18
// pixels in one call). Counters: us per draw for the way and for once, and way/once, the median
// over the iterations of the batch-time ratio. scripts/bench runs it rasterising and with
// LP_NO_RAST=1, which leaves only what happens in front of the rasteriser.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchSupport.h"
#include "ofGraphics.h"
#include "ofTexture.h"

namespace {

constexpr int kDraws = 100;

enum Way { Once, Query, Toggle, Rebind, Arrays, Every, Runtime, Batch, Repeat, kWays };
const char* const kWayNames[kWays] = {"once",  "query",   "toggle", "rebind", "arrays",
                                      "every", "runtime", "batch",  "repeat"};

// The corners (x, y, s, t) of each draw's quads, spread over the window.
struct Work {
    int quadsPerDraw;
    std::vector<std::vector<float>> draws;
};

Work makeWork(int kind) {
    const bool image = kind == 0;
    Work work{image ? 1 : 54, {}};
    const float w = image ? 256.0f : 14.0f, h = image ? 256.0f : 18.0f;
    unsigned state = 7;
    for (int d = 0; d < kDraws; ++d) {
        state = state * 1664525u + 1013904223u;
        const float x0 = static_cast<float>((state >> 8) % (bench::kWidth - 800));
        const float y = static_cast<float>((state >> 16) % (bench::kHeight - 260));
        std::vector<float> corners;
        for (int q = 0; q < work.quadsPerDraw; ++q) {
            const float x = x0 + static_cast<float>(q) * w;
            const float quad[16] = {x, y, 0, 0, x + w, y, 1, 0, x + w, y + h, 1, 1, x, y + h, 0, 1};
            corners.insert(corners.end(), quad, quad + 16);
        }
        work.draws.push_back(corners);
    }
    return work;
}

void drawBatch(Way way, const Work& work, const ofTexture& texture) {
    const GLuint id = texture.getTextureId();
    const bool enableOnce = way != Toggle && way != Every;
    const bool bindOnce = way != Rebind && way != Every;
    const bool arraysOnce = way != Arrays && way != Every;
    const bool ours = way == Runtime || way == Batch;
    if (way == Batch) ofBeginTextureBatch();
    if (!ours) {
        if (enableOnce) glEnable(GL_TEXTURE_2D);
        if (bindOnce) glBindTexture(GL_TEXTURE_2D, id);
        if (arraysOnce) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (const std::vector<float>& corners : work.draws) {
        if (ours) {
            texture.drawQuads(corners.data(), work.quadsPerDraw);
            continue;
        }
        if (way == Query || way == Every) {
            GLint bound = 0;
            benchmark::DoNotOptimize(glIsEnabled(GL_TEXTURE_2D));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            benchmark::DoNotOptimize(bound);
        }
        if (!enableOnce) glEnable(GL_TEXTURE_2D);
        if (!bindOnce) glBindTexture(GL_TEXTURE_2D, id);
        if (!arraysOnce) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), corners.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), corners.data() + 2);
        glDrawArrays(GL_QUADS, 0, 4 * work.quadsPerDraw);
        if (!arraysOnce) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (!bindOnce) glBindTexture(GL_TEXTURE_2D, 0);
        if (!enableOnce) glDisable(GL_TEXTURE_2D);
    }
    if (way == Batch) ofEndTextureBatch();
    if (!ours) {
        if (arraysOnce) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (bindOnce) glBindTexture(GL_TEXTURE_2D, 0);
        if (enableOnce) glDisable(GL_TEXTURE_2D);
    }
}

void BM_TextureState(benchmark::State& state) {
    bench::window();
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    ofSetColor(255, 255, 255);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    const int kind = static_cast<int>(state.range(0));
    const Way way = static_cast<Way>(state.range(1));
    const Work work = makeWork(kind);
    ofTexture texture;
    std::vector<unsigned char> texels(256 * 256 * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 7);
    if (kind == 0)
        texture.loadData(texels.data(), 256, 256, 4);
    else
        texture.loadData(texels.data(), 256, 64, OF_TEXTURE_ALPHA);
    ofTexture repeating;
    if (kind == 0)
        repeating.loadData(texels.data(), 256, 256, 4);
    else
        repeating.loadData(texels.data(), 256, 64, OF_TEXTURE_ALPHA);
    repeating.bind();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    repeating.unbind();
    const auto run = [&](Way w) {
        drawBatch(w == Repeat ? Once : w, work, w == Repeat ? repeating : texture);
    };
    for (int i = 0; i < 5; ++i) run(Once), run(way);
    glFinish();

    double ns[2] = {};
    bench::Ratios ratio;
    int64_t iteration = 0;
    for (auto _ : state) {
        double batch[2];
        for (int k = 0; k < 2; ++k) {
            const int side = static_cast<int>((iteration + k) % 2);
            const int64_t t0 = bench::nowNs();
            run(side == 0 ? way : Once);
            glFinish();
            batch[side] = static_cast<double>(bench::nowNs() - t0);
            ns[side] += batch[side];
        }
        ratio.add(batch[0], batch[1]);
        ++iteration;
    }
    glDisable(GL_BLEND);
    const double draws = static_cast<double>(state.iterations()) * kDraws;
    state.SetLabel(std::string(kind == 0 ? "image " : "string ") + kWayNames[way]);
    state.counters["way_us"] = ns[0] / draws / 1000.0;
    state.counters["once_us"] = ns[1] / draws / 1000.0;
    state.counters["way/once"] = ratio.median();
}
BENCHMARK(BM_TextureState)
    ->ArgsProduct({{0, 1}, {Query, Toggle, Rebind, Arrays, Every, Runtime, Batch, Repeat}})
    ->MinTime(1.0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
