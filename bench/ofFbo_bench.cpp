// Framebuffers and shaders against the GL calls they make, interleaved in one process:
//
// BM_FboCircles: 1000 circles drawn into a 1024x768 framebuffer (begin, circles, end) against
// the same circles drawn into the window.
// BM_FboDraw: a 512x512 framebuffer drawn with ofFbo::draw, against the same textured quad made
// directly (texture enable, bind, client arrays, glDrawArrays, disable) with its texture.
// BM_FboBeginEnd: an empty begin/end pair, against what it does made directly: the binding,
// viewport, matrix mode and both matrices read, the framebuffer bound, the viewport and the
// pixel projection set (ofSetupScreen), then everything put back.
// BM_ShaderUniforms: begin, four uniforms (1f, 2f, 4f, 1i) and end, against glGetIntegerv of
// the current program, glUseProgram, the four glProgramUniform calls at known locations and
// glUseProgram back.
//
// Each iteration runs one batch of each way in a rotating order, glFinish inside the timed
// region. Counters: <way>_us per batch (mean), and ours/direct, the median of the batch ratios.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <functional>

#include "benchSupport.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofShader.h"

namespace {

// Runs the two ways alternately and reports them under the given names.
void paired(benchmark::State& state, const char* oursName, const std::function<void()>& ours,
            const std::function<void()>& direct) {
    for (int i = 0; i < 10; ++i) ours(), direct();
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
    const double n = static_cast<double>(state.iterations());
    state.counters[std::string(oursName) + "_us"] = ns[0] / n / 1000.0;
    state.counters["direct_us"] = ns[1] / n / 1000.0;
    state.counters[std::string(oursName) + "/direct"] = ratio.median();
}

void startWindow() {
    bench::window();
    glViewport(0, 0, bench::kWidth, bench::kHeight);
    ofSetupScreen();
    ofSetColor(255, 255, 255);
}

void circles() {
    for (int i = 0; i < 1000; ++i)
        ofCircle(static_cast<float>((i * 37) % bench::kWidth),
                 static_cast<float>((i * 53) % bench::kHeight), 5.0f + i % 20);
}

void BM_FboCircles(benchmark::State& state) {
    startWindow();
    ofFbo fbo;
    fbo.allocate(bench::kWidth, bench::kHeight);
    paired(
        state, "fbo",
        [&] {
            fbo.begin();
            circles();
            fbo.end();
        },
        [] { circles(); });
}
BENCHMARK(BM_FboCircles)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

constexpr int kDrawBatch = 10;

void BM_FboDraw(benchmark::State& state) {
    startWindow();
    ofFbo fbo;
    fbo.allocate(512, 512);
    const GLuint texture = fbo.getTexture().getTextureId();
    const float quad[16] = {100, 100, 0, 1, 612, 100, 1, 1, 612, 612, 1, 0, 100, 612, 0, 0};
    paired(
        state, "ofFbo",
        [&] {
            for (int i = 0; i < kDrawBatch; ++i) fbo.draw(100, 100);
        },
        [&] {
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
        });
}
BENCHMARK(BM_FboDraw)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

constexpr int kPairBatch = 100;

void BM_FboBeginEnd(benchmark::State& state) {
    startWindow();
    ofFbo fbo;
    fbo.allocate(256, 256);
    GLuint framebuffer = 0;  // the direct way's own, like the framebuffer's
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           fbo.getTexture().getTextureId(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    paired(
        state, "ofFbo",
        [&] {
            for (int i = 0; i < kPairBatch; ++i) {
                fbo.begin();
                fbo.end();
            }
        },
        [&] {
            for (int i = 0; i < kPairBatch; ++i) {
                GLint draw, read, viewport[4], mode;
                GLfloat projection[16], modelview[16];
                glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
                glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
                glGetIntegerv(GL_VIEWPORT, viewport);
                glGetIntegerv(GL_MATRIX_MODE, &mode);
                glGetFloatv(GL_PROJECTION_MATRIX, projection);
                glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
                glViewport(0, 0, 256, 256);
                ofSetupScreen();
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
                glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
                glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
                glMatrixMode(GL_PROJECTION);
                glLoadMatrixf(projection);
                glMatrixMode(GL_MODELVIEW);
                glLoadMatrixf(modelview);
                glMatrixMode(static_cast<GLenum>(mode));
            }
        });
    glDeleteFramebuffers(1, &framebuffer);
}
BENCHMARK(BM_FboBeginEnd)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ShaderUniforms(benchmark::State& state) {
    startWindow();
    ofShader shader;
    shader.setupShaderFromSource(GL_FRAGMENT_SHADER,
                                 "#version 120\nuniform float a;\nuniform vec2 b;\n"
                                 "uniform vec4 c;\nuniform int d;\n"
                                 "void main() { gl_FragColor = c * a + vec4(b, float(d), 0); }\n");
    shader.linkProgram();
    const GLuint program = shader.getProgram();
    const GLint a = glGetUniformLocation(program, "a"), b = glGetUniformLocation(program, "b"),
                c = glGetUniformLocation(program, "c"), d = glGetUniformLocation(program, "d");
    paired(
        state, "ofShader",
        [&] {
            for (int i = 0; i < kPairBatch; ++i) {
                shader.begin();
                shader.setUniform1f("a", 0.5f);
                shader.setUniform2f("b", 0.1f, 0.2f);
                shader.setUniform4f("c", 1, 0.5f, 0.25f, 1);
                shader.setUniform1i("d", 1);
                shader.end();
            }
        },
        [&] {
            for (int i = 0; i < kPairBatch; ++i) {
                GLint previous = 0;
                glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
                glUseProgram(program);
                glProgramUniform1f(program, a, 0.5f);
                glProgramUniform2f(program, b, 0.1f, 0.2f);
                glProgramUniform4f(program, c, 1, 0.5f, 0.25f, 1);
                glProgramUniform1i(program, d, 1);
                glUseProgram(static_cast<GLuint>(previous));
            }
        });
}
BENCHMARK(BM_ShaderUniforms)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
