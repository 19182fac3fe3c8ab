// soundSketch: a sketch whose sound the tests check, the way its first argument says:
//
//     soundSketch sine RATE [BUFFER]   mono, sample n = sin(2 pi 440 (n mod RATE) / RATE) as a
//                                      float, computed in double (the test computes the same)
//     soundSketch echo RATE            one input and one output channel: the output is the input
//     soundSketch throw                throws out of audioRequested at its third buffer
//     soundSketch stop-inside          stops the stream from inside its second buffer, then
//                                      prints "buffers N" at exit
//     soundSketch bad                  sets up streams no device can have, one per line of misuse
//
// Each draws a grey that follows its frame number, so pictures and sound can be matched up.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ofMain.h"

namespace {

const char* mode = "sine";
int rate = 44100;
int bufferSize = 512;

class SoundSketch : public ofBaseApp {
public:
    void setup() override {
        if (std::strcmp(mode, "echo") == 0) {
            ofSoundStreamSetup(1, 1, this, rate, bufferSize, 4);
        } else if (std::strcmp(mode, "bad") == 0) {
            ofSoundStreamSetup(0, 0, this, 44100, 512, 4);
            ofSoundStreamSetup(2, 0, this, 0, 512, 4);
            ofSoundStreamSetup(2, 0, this, 1000000000, 512, 4);
            ofSoundStreamSetup(2, 0, this, 44100, 0, 4);
            ofSoundStreamSetup(2, 0, this, 44100, 100000000, 4);
            std::printf("open %d\n", ofSoundStreamGetInfo().open ? 1 : 0);
        } else {
            ofSoundStreamSetup(1, 0, this, rate, bufferSize, 4);
        }
    }

    void draw() override { ofBackground(ofGetFrameNum() * 3 % 256); }

    void audioReceived(float* input, int frames, int channels) override {
        for (int i = 0; i < frames * channels && i < 16384; ++i) heard[i] = input[i];
    }

    void audioRequested(float* output, int frames, int channels) override {
        ++buffers;
        if (std::strcmp(mode, "throw") == 0 && buffers == 3) throw std::runtime_error("the synth broke");
        if (std::strcmp(mode, "stop-inside") == 0 && buffers == 2) ofSoundStreamStop();
        for (int i = 0; i < frames; ++i) {
            float value = 0.0f;
            if (std::strcmp(mode, "echo") == 0) {
                value = heard[i];
            } else {
                value = static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(n % rate) / rate));
            }
            ++n;
            for (int k = 0; k < channels; ++k) output[i * channels + k] = value;
        }
    }

    void exit() override {
        if (std::strcmp(mode, "stop-inside") == 0) std::printf("buffers %d\n", buffers);
    }

private:
    long long n = 0;
    int buffers = 0;
    float heard[16384] = {};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) mode = argv[1];
    if (argc > 2) rate = std::atoi(argv[2]);
    if (argc > 3) bufferSize = std::atoi(argv[3]);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 8, 8, OF_WINDOWED);
    ofRunApp(new SoundSketch());
}
