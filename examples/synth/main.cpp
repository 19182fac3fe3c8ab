// synth: a small synthesizer, drawn as its waveform and its spectrum. The keys a s d f g h j k
// play a major scale while held; Up and Down move an octave. The sound is made on the audio
// thread; the pitch and the gate reach it through ofAudioValue, and what it played comes back
// to draw through an ofAudioRing. Escape quits.
#include <cmath>
#include <cstring>

#include "ofMain.h"

namespace {

constexpr int kRate = 44100;
constexpr int kScope = 1024;  // samples shown, and the spectrum's size
const char kKeys[] = "asdfghjk";
const int kSteps[] = {0, 2, 4, 5, 7, 9, 11, 12};  // semitones above the octave's C

}  // namespace

class Synth : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(12, 14, 24);
        ofSoundStreamSetup(2, 0, this, kRate, 256, 4);
    }

    void update() override {
        // Everything the audio thread played since the last frame; the newest kScope kept.
        float incoming[4096];
        size_t n = 0;
        while ((n = played.pop(incoming, 4096)) > 0) {
            for (size_t i = 0; i < n; ++i) scope[(scopeHead + i) % kScope] = incoming[i];
            scopeHead = (scopeHead + n) % kScope;
        }
        for (int i = 0; i < kScope; ++i) ordered[i] = scope[(scopeHead + i) % kScope];
        const std::vector<float>& bins = fft.amplitudes(ordered, kScope);
        for (size_t i = 0; i < bands.size(); ++i) bands[i] = 0.8f * bands[i] + 0.2f * bins[i + 1];
    }

    void draw() override {
        const float w = static_cast<float>(ofGetWidth()), h = static_cast<float>(ofGetHeight());
        // The waveform across the top half.
        ofSetColor(120, 220, 255);
        ofNoFill();
        ofBeginShape();
        for (int i = 0; i < kScope; ++i) ofVertex(w * i / kScope, h * 0.25f - ordered[i] * h * 0.2f);
        ofEndShape(false);
        // The spectrum's first bands (up to about 5.5 kHz) as bars across the bottom half.
        ofFill();
        const int shown = 128;
        for (int i = 0; i < shown; ++i) {
            const float level = std::min(1.0f, bands[static_cast<size_t>(i)] * 4.0f);
            ofSetColor(255, static_cast<int>(120 + 135 * level), 80);
            ofRect(w * i / shown, h, w / shown - 1.0f, -level * h * 0.45f);
        }
        ofSetColor(255);
        ofDrawBitmapString(gate.get() ? "playing" : "a s d f g h j k, Up/Down: octave", 8.0f, h * 0.5f + 4.0f);
    }

    void keyPressed(int key) override {
        if (key == OF_KEY_UP) octave = std::min(octave + 1, 7);
        if (key == OF_KEY_DOWN) octave = std::max(octave - 1, 1);
        const char* at = key > 0 && key < 256 ? std::strchr(kKeys, key) : nullptr;
        if (!at || !*at) return;
        held = key;
        const int semitone = 12 * octave + kSteps[at - kKeys];
        pitch.set(static_cast<float>(440.0 * std::pow(2.0, (semitone - 57) / 12.0)));
        gate.set(true);
    }

    void keyReleased(int key) override {
        if (key == held) gate.set(false);
    }

    // The audio thread: a saw and a sine an octave down, under an envelope that glides in and out.
    void audioRequested(float* output, int frames, int channels) override {
        const double step = pitch.get() / kRate;
        const float target = gate.get() ? 1.0f : 0.0f;
        float mono[512];
        for (int i = 0; i < frames; ++i) {
            level += (target - level) * 0.002f;
            phase = std::fmod(phase + step, 1.0);
            sub = std::fmod(sub + step * 0.5, 1.0);
            const float saw = static_cast<float>(2.0 * phase - 1.0);
            const float sine = static_cast<float>(std::sin(2.0 * M_PI * sub));
            const float value = 0.25f * level * (0.6f * saw + 0.4f * sine);
            for (int k = 0; k < channels; ++k) output[i * channels + k] = value;
            mono[i % 512] = value;
            if (i % 512 == 511 || i == frames - 1) played.push(mono, static_cast<size_t>(i % 512 + 1));
        }
    }

private:
    ofAudioValue<float> pitch{261.63f};
    ofAudioValue<bool> gate{false};
    ofAudioRing played{8192};
    // The audio thread's own.
    double phase = 0.0, sub = 0.0;
    float level = 0.0f;
    // The main thread's own.
    float scope[kScope] = {};
    float ordered[kScope] = {};
    size_t scopeHead = 0;
    ofFft fft{kScope};
    std::vector<float> bands = std::vector<float>(kScope / 2, 0.0f);
    int octave = 4;
    int held = 0;
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 360, OF_WINDOWED);
    ofRunApp(new Synth());
}
