// sound_bench: what the sound costs, each against its plain counterpart in the same run, the
// two interleaved in every iteration (their order alternating) and the median of the paired
// ratios reported. No X display: the render case draws on the headless window.
//
//     StreamBuffer       one 512-frame stereo buffer through the stream (ofSoundProcessBuffer:
//                        the zeroing, the sketch's audioRequested, the events, the mix, the
//                        spectrum's history) against calling the same audioRequested directly,
//                        through the sketch's base as a hand-written device callback would;
//                        counter ratio (target <= 1.05)
//     MixVoices/V        ofSoundMixVoices with V looping voices on a 512-frame stereo buffer;
//                        counter ns_per_voice
//     RenderWithSound    one demo frame at 1024x768 (update, draw, glFinish) with its sound
//                        (ofSoundRenderFrame: a sine sketch's buffers at 44100 Hz / 60 fps into a
//                        float WAV) against the same frame without; counter ratio (target <= 1.05)
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "ofAppEGLWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofSoundEngine.h"
#include "ofSoundFile.h"
#include "ofSoundMixer.h"
#include "ofSoundRender.h"
#include "ofSoundStream.h"
#include "testApp.h"

namespace {

constexpr int kFrames = 512;
constexpr int kChannels = 2;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A sketch's sound: a sine, as a synth's simplest voice.
struct Sine : ofBaseApp {
    double phase = 0.0;
    void audioRequested(float* out, int frames, int channels) override {
        for (int i = 0; i < frames; ++i) {
            phase += 2.0 * M_PI * 440.0 / 44100.0;
            if (phase > 2.0 * M_PI) phase -= 2.0 * M_PI;
            const float value = 0.2f * static_cast<float>(std::sin(phase));
            for (int k = 0; k < channels; ++k) out[i * channels + k] = value;
        }
    }
};

// The stream as a render drives it, so the benchmark itself calls its buffers.
void frameDrivenStream(ofBaseApp* app) {
    static bool begun = false;
    if (!begun) {
        std::string error;
        ofSoundRenderBegin(ofSoundRenderSettings(), error);
        begun = true;
    }
    ofSoundStreamSetup(kChannels, 0, app, 44100, kFrames, 4);
}

void StreamBuffer(benchmark::State& state) {
    Sine direct, streamed;
    frameDrivenStream(&streamed);
    // Called as a device's callback would call it: through the sketch's base, not inlined here.
    ofBaseApp* sketch = &direct;
    benchmark::DoNotOptimize(sketch);
    std::vector<float> buffer(kFrames * kChannels);
    constexpr int kBatch = 64;
    std::vector<double> ratios;
    bool streamFirst = false;
    for (auto _ : state) {
        int64_t direct_ns = 0, stream_ns = 0;
        for (int way = 0; way < 2; ++way) {
            const bool stream = (way == 0) == streamFirst;
            const int64_t start = nowNs();
            for (int i = 0; i < kBatch; ++i) {
                if (stream) ofSoundProcessBuffer(buffer.data(), nullptr, kFrames);
                else sketch->audioRequested(buffer.data(), kFrames, kChannels);
                benchmark::DoNotOptimize(buffer.data());
            }
            (stream ? stream_ns : direct_ns) = nowNs() - start;
        }
        streamFirst = !streamFirst;
        ratios.push_back(static_cast<double>(stream_ns) / static_cast<double>(direct_ns));
    }
    state.counters["ratio"] = median(ratios);
    ofSoundStreamClose();
}
BENCHMARK(StreamBuffer)->Iterations(2000);

void MixVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    static ofSoundData sound = [] {
        ofSoundData s;
        s.channels = 2;
        s.sampleRate = 44100;
        s.samples.resize(44100 * 2);
        for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = static_cast<float>(std::sin(i * 0.01));
        return s;
    }();
    ofSoundVoiceSettings settings;
    settings.loop = true;
    settings.volume = 0.5f;
    settings.pan = 0.25f;
    int owners[OF_SOUND_MAX_VOICES];
    for (int v = 0; v < voices; ++v) ofSoundVoiceStart(&owners[v], &sound, v * 1000, settings);
    std::vector<float> buffer(kFrames * kChannels);
    for (auto _ : state) {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        ofSoundMixVoices(buffer.data(), kFrames, kChannels);
        benchmark::DoNotOptimize(buffer.data());
    }
    for (int v = 0; v < voices; ++v) ofSoundVoiceStopAll(&owners[v]);
    state.counters["ns_per_voice"] = benchmark::Counter(
        static_cast<double>(voices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

void RenderWithSound(benchmark::State& state) {
    static const bool opened = [] {  // one headless window per process, for every repetition
        unsetenv("DISPLAY");
        static ofAppEGLWindow window;
        ofSetupOpenGL(&window, 1024, 768, OF_WINDOWED);
        return true;
    }();
    benchmark::DoNotOptimize(opened);
    ofSeedRandom(7);
    testApp app;
    app.setup();
    const std::string wav = "/tmp/sound_bench-" + std::to_string(getpid()) + ".wav";
    ofSoundRenderSettings settings;
    settings.output = wav;
    settings.fps = {60, 1};
    std::string error;
    ofSoundRenderBegin(settings, error);
    Sine sine;
    ofSoundStreamSetup(kChannels, 0, &sine, 44100, kFrames, 4);
    auto frame = [&app] {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ofSetupScreen();
        app.update();
        app.draw();
        glFinish();
    };
    std::vector<double> ratios;
    bool soundFirst = false;
    int n = 0;
    for (auto _ : state) {
        int64_t with = 0, without = 0;
        for (int way = 0; way < 2; ++way) {
            const bool sound = (way == 0) == soundFirst;
            const int64_t start = nowNs();
            frame();
            if (sound) ofSoundRenderFrame(++n);
            (sound ? with : without) = nowNs() - start;
        }
        soundFirst = !soundFirst;
        ratios.push_back(static_cast<double>(with) / static_cast<double>(without));
    }
    ofSoundRenderEnd(error);
    unlink(wav.c_str());
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(RenderWithSound)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
