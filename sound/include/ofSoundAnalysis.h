// ofSoundAnalysis: what is playing, as frequency bands, and the FFT under it (kissfft).
//
//     const float* bands = ofSoundGetSpectrum(64);
//     for (int i = 0; i < 64; ++i) ofRect(i * 10, 400, 8, -bands[i] * 400);
//
// ofSoundGetSpectrum takes the stream's latest 2048 output samples (the sketch's output and the
// players, mixed to mono), windowed (Hann) and transformed; band b holds the largest amplitude
// among the bins of its equal share of 0 .. sampleRate/2, scaled so that a full-scale sine gives
// about 1 in its band. The stream keeps its output for this from the first call on, so the very
// first call gives zeros (call it once in setup). bands from 1 to 1048576; outside, one warning line and a pointer to a
// single 0 (bands <= 0) or nullptr (more). The values stay valid until the next call.
//
// ofFft transforms a buffer of your own, e.g. inside audioRequested: built with its size (an
// even number from 2 to 65536; others are made the next even number in range, with a warning),
// allocating then and never again.
#pragma once

#include <memory>
#include <vector>

const float* ofSoundGetSpectrum(int bands);

class ofFft {
public:
    explicit ofFft(int size);
    ~ofFft();
    ofFft(const ofFft&) = delete;
    ofFft& operator=(const ofFft&) = delete;

    int size() const;
    // The amplitudes of bins 0 .. size/2 of count samples (fewer than size: the rest zero),
    // scaled so that a full-scale sine centred on a bin gives 1 there. No window is applied.
    const std::vector<float>& amplitudes(const float* samples, int count);

private:
    struct State;
    std::unique_ptr<State> state_;
};
