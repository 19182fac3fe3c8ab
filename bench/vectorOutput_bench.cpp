// A frame recorded to SVG, interleaved in one GL context with the same frame drawn to the screen
// only and with a plain program making the same calls: the same GL client-array draws and the
// same cairo calls on an SVG surface of its own (the circle table's points, the rectangles'
// corners, the lines, one path a shape, colours and line widths as the recorder sets them).
//
// One frame is kShapes shapes (filled circles, outlined rectangles, lines) on a grid over the
// 1024x768 window, then glFinish; the SVG ways write their file into /tmp and finish it inside
// the timed region. Each iteration times one frame of each way, in rotating order. Counters:
// screen_us, recorded_us and plain_us per frame (means), recorded/screen and recorded/plain
// (the medians over the iterations of the frame-time ratios).
//
// BM_Vector_MillionShapes is a measured run rather than a comparison: a million rectangles into
// one SVG, begin to written file, once; its seconds and the file's size are the counters.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofVectorOutput.h"

namespace {

constexpr int kShapes = 300;  // a hundred of each kind

struct Place {
    float x, y, size;
};

const std::vector<Place>& places() {
    static const std::vector<Place> all = [] {
        std::vector<Place> made;
        for (int i = 0; i < kShapes / 3; ++i)
            made.push_back({30.0f + static_cast<float>(i % 10) * 100.0f,
                            30.0f + static_cast<float>(i / 10) * 72.0f,
                            10.0f + static_cast<float>(i * 7 % 21)});
        return made;
    }();
    return all;
}

std::string svgPath() { return "/tmp/vectorOutput_bench." + std::to_string(getpid()) + ".svg"; }

// ---- The runtime's frame ----------------------------------------------------------------------

void runtimeFrame() {
    for (const Place& p : places()) {
        ofFill();
        ofSetColor(200, 40, 40);
        ofCircle(p.x, p.y, p.size);
        ofNoFill();
        ofSetColor(20, 20, 120);
        ofRect(p.x - p.size, p.y - p.size, 2 * p.size, 2 * p.size);
        ofSetColor(0, 0, 0);
        ofLine(p.x - p.size, p.y + p.size, p.x + p.size, p.y - p.size);
    }
}

void screenOnly() {
    runtimeFrame();
    glFinish();
}

void recorded() {
    ofBeginSaveScreenAsSVG(svgPath());
    runtimeFrame();
    ofEndSaveScreenAsSVG();
    glFinish();
}

// ---- The plain program ------------------------------------------------------------------------

cairo_status_t writeFile(void* file, const unsigned char* data, unsigned int length) {
    return fwrite(data, 1, length, static_cast<FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                       : CAIRO_STATUS_WRITE_ERROR;
}

float scratch[2 * 22];

void glArray(const float* points, int count, GLenum mode) {
    glVertexPointer(2, GL_FLOAT, 0, points);
    glDrawArrays(mode, 0, count);
}

void cairoPath(cairo_t* cr, const float* points, int count, bool closed) {
    cairo_move_to(cr, points[0], points[1]);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[2 * i], points[2 * i + 1]);
    if (closed) cairo_close_path(cr);
}

void plain() {
    FILE* file = fopen(svgPath().c_str(), "wb");
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(writeFile, file, bench::kWidth, bench::kHeight);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    int count = 0;
    const float* unit = ofGetCirclePoints(count);
    for (const Place& p : places()) {
        for (int i = 0; i < count; ++i) {
            scratch[2 * i] = p.size * unit[2 * i] + p.x;
            scratch[2 * i + 1] = p.size * unit[2 * i + 1] + p.y;
        }
        glColor4f(200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f);
        glArray(scratch, count, GL_TRIANGLE_FAN);
        cairoPath(cr, scratch, count, true);
        cairo_set_source_rgba(cr, 200 / 255.0, 40 / 255.0, 40 / 255.0, 1.0);
        cairo_fill(cr);

        const float l = p.x - p.size, t = p.y - p.size, r = p.x + p.size, b = p.y + p.size;
        const float corners[8] = {l, t, r, t, r, b, l, b};
        glColor4f(20 / 255.0f, 20 / 255.0f, 120 / 255.0f, 1.0f);
        glArray(corners, 4, GL_LINE_LOOP);
        cairoPath(cr, corners, 4, true);
        cairo_set_line_width(cr, 1.0);
        cairo_set_source_rgba(cr, 20 / 255.0, 20 / 255.0, 120 / 255.0, 1.0);
        cairo_stroke(cr);

        const float ends[4] = {l, b, r, t};
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glArray(ends, 2, GL_LINES);
        cairoPath(cr, ends, 2, false);
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 1.0);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    fclose(file);
    glFinish();
}

// ---- The comparison --------------------------------------------------------------------------

void setUp() {
    bench::window();
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    glEnableClientState(GL_VERTEX_ARRAY);
    ofSetCircleResolution(22);
    ofSetLineWidth(1.0f);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void BM_Vector_RecordedFrame(benchmark::State& state) {
    setUp();
    void (*const ways[3])() = {screenOnly, recorded, plain};
    for (int round = 0; round < 5; ++round)
        for (auto way : ways) way();
    double total[3] = {0.0, 0.0, 0.0};
    bench::Ratios overScreen, overPlain;
    int64_t iteration = 0;
    for (auto _ : state) {
        double ns[3];
        for (int k = 0; k < 3; ++k) {
            const int way = static_cast<int>((iteration + k) % 3);
            const int64_t t0 = bench::nowNs();
            ways[way]();
            ns[way] = static_cast<double>(bench::nowNs() - t0);
            total[way] += ns[way];
        }
        overScreen.add(ns[1], ns[0]);
        overPlain.add(ns[1], ns[2]);
        ++iteration;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["screen_us"] = total[0] / frames / 1000.0;
    state.counters["recorded_us"] = total[1] / frames / 1000.0;
    state.counters["plain_us"] = total[2] / frames / 1000.0;
    state.counters["recorded/screen"] = overScreen.median();
    state.counters["recorded/plain"] = overPlain.median();
    std::remove(svgPath().c_str());
}
BENCHMARK(BM_Vector_RecordedFrame)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Vector_MillionShapes(benchmark::State& state) {
    setUp();
    ofFill();
    ofSetColor(0, 0, 0);
    for (auto _ : state) {
        const int64_t t0 = bench::nowNs();
        ofBeginSaveScreenAsSVG(svgPath());
        for (int i = 0; i < 1000000; ++i)
            ofRect(static_cast<float>(i % 1000), static_cast<float>(i / 1000 % 700), 1, 1);
        ofEndSaveScreenAsSVG();
        glFinish();
        state.counters["seconds"] = static_cast<double>(bench::nowNs() - t0) * 1e-9;
    }
    struct stat info {};
    stat(svgPath().c_str(), &info);
    state.counters["file_MB"] = static_cast<double>(info.st_size) / 1e6;
    std::remove(svgPath().c_str());
}
BENCHMARK(BM_Vector_MillionShapes)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
