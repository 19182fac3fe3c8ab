// Images against the library calls they wrap, interleaved in one process:
//
// BM_ImageDraw: a 512x512 RGBA image drawn with ofImage::draw at its own size, against the same
// textured quad made directly (texture enable, bind, client arrays, glDrawArrays, disable) with
// the image's own texture. A batch is 10 quads then glFinish, inside the timed region.
//
// BM_ImageLoad: a 2048x2048 RGB picture loaded from a PNG and from a JPEG file with
// ofImage::loadImage, against each library's own decode call of the same file: libpng's
// simplified API (png_image_begin_read_from_file, png_image_finish_read) and TurboJPEG's
// (the file read into memory, tjDecompressHeader3, tjDecompress2), each into a fresh buffer.
//
// Each iteration runs one batch of each way in a rotating order. Counters: <way>_us per draw or
// load (mean), and <ours>/<library>, the median over the iterations of the batch-time ratio.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "ofGraphics.h"
#include "ofImage.h"

namespace {

// A photograph-like picture: smooth gradients under fine noise, so neither codec has it easy.
std::vector<unsigned char> picture(int width, int height, int channels) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
    unsigned state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                state = state * 1103515245u + 12345u;
                const int base = c == 3 ? 255 : (x * (c + 1) + y * (3 - c)) * 255 / (4 * width);
                const int value = base + static_cast<int>((state >> 16) % 17) - 8;
                pixels[(static_cast<size_t>(y) * width + x) * channels + c] =
                    static_cast<unsigned char>(value < 0     ? 0
                                               : value > 255 ? 255
                                                             : value);
            }
    return pixels;
}

// ---- Drawing --------------------------------------------------------------------------------

constexpr int kDrawBatch = 10;

void BM_ImageDraw(benchmark::State& state) {
    bench::window();
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    ofSetColor(255, 255, 255);
    ofImage image;
    const std::vector<unsigned char> pixels = picture(512, 512, 4);
    image.setFromPixels(pixels.data(), 512, 512, OF_IMAGE_COLOR_ALPHA);
    image.draw(100, 100);  // uploads the texture
    const GLuint texture = image.getTextureId();
    const float quad[16] = {100, 100, 0, 0, 612, 100, 1, 0, 612, 612, 1, 1, 100, 612, 0, 1};
    const auto ours = [&] {
        for (int i = 0; i < kDrawBatch; ++i) image.draw(100, 100);
    };
    const auto direct = [&] {
        for (int i = 0; i < kDrawBatch; ++i) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), quad);
            glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), quad + 2);
            glDrawArrays(GL_QUADS, 0, 4);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
    };
    for (int i = 0; i < 20; ++i) ours(), direct();
    glFinish();

    double ns[2] = {};
    bench::Ratios ratio;
    int64_t iteration = 0;
    for (auto _ : state) {
        double batch[2];
        for (int k = 0; k < 2; ++k) {
            const int way = static_cast<int>((iteration + k) % 2);
            const int64_t t0 = bench::nowNs();
            way == 0 ? ours() : direct();
            glFinish();
            batch[way] = static_cast<double>(bench::nowNs() - t0);
            ns[way] += batch[way];
        }
        ratio.add(batch[0], batch[1]);
        ++iteration;
    }
    const double draws = static_cast<double>(state.iterations()) * kDrawBatch;
    state.counters["ofImage_us"] = ns[0] / draws / 1000.0;
    state.counters["direct_us"] = ns[1] / draws / 1000.0;
    state.counters["ofImage/direct"] = ratio.median();
}
BENCHMARK(BM_ImageDraw)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- Loading --------------------------------------------------------------------------------

const std::string& pictureFile(const char* ending) {
    static const std::string png = "/tmp/ofImage_bench_2048.png";
    static const std::string jpeg = "/tmp/ofImage_bench_2048.jpg";
    static const bool written = [] {
        ofImage image;
        const std::vector<unsigned char> pixels = picture(2048, 2048, 3);
        image.setFromPixels(pixels.data(), 2048, 2048, OF_IMAGE_COLOR);
        return image.saveImage(png) && image.saveImage(jpeg, 90);
    }();
    (void)written;
    return std::string(ending) == ".png" ? png : jpeg;
}

size_t libpngDecode(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return 0;
    image.format = PNG_FORMAT_RGB;
    const size_t size = PNG_IMAGE_SIZE(image);
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size]);
    png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
    return pixels[size - 1] + size;
}

size_t turboDecode(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const long fileSize = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[fileSize]);
    const size_t read = std::fread(bytes.get(), 1, fileSize, file);
    std::fclose(file);
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    tjDecompressHeader3(handle, bytes.get(), read, &width, &height, &subsampling, &colourspace);
    const size_t size = static_cast<size_t>(width) * height * 3;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size]);
    tjDecompress2(handle, bytes.get(), read, pixels.get(), width, 0, height, TJPF_RGB, 0);
    tjDestroy(handle);
    return pixels[size - 1] + size;
}

size_t ofImageLoad(const std::string& path) {
    ofImage image;
    image.loadImage(path);
    return image.getPixels()[0] + static_cast<size_t>(image.getWidth());
}

void BM_ImageLoad(benchmark::State& state) {
    const bool png = state.range(0) == 0;
    const std::string& path = pictureFile(png ? ".png" : ".jpg");
    size_t (*library)(const std::string&) = png ? libpngDecode : turboDecode;
    benchmark::DoNotOptimize(ofImageLoad(path) + library(path));
    double ns[2] = {};
    bench::Ratios ratio;
    int64_t iteration = 0;
    for (auto _ : state) {
        double once[2];
        for (int k = 0; k < 2; ++k) {
            const int way = static_cast<int>((iteration + k) % 2);
            const int64_t t0 = bench::nowNs();
            benchmark::DoNotOptimize(way == 0 ? ofImageLoad(path) : library(path));
            once[way] = static_cast<double>(bench::nowNs() - t0);
            ns[way] += once[way];
        }
        ratio.add(once[0], once[1]);
        ++iteration;
    }
    const double loads = static_cast<double>(state.iterations());
    state.SetLabel(png ? "PNG 2048x2048 RGB" : "JPEG 2048x2048 RGB q90");
    state.counters["ofImage_ms"] = ns[0] / loads / 1e6;
    state.counters[png ? "libpng_ms" : "turbojpeg_ms"] = ns[1] / loads / 1e6;
    state.counters[png ? "ofImage/libpng" : "ofImage/turbojpeg"] = ratio.median();
}
BENCHMARK(BM_ImageLoad)->Arg(0)->Arg(1)->MinTime(5.0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
