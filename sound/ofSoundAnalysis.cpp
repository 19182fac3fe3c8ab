/*
 * Turns blocks of samples into amplitude spectra. ofFft owns a plan and work buffers sized once in
 * its constructor, so each amplitudes() call copies, transforms and overwrites the same result.
 * ofSoundGetSpectrum keeps one such transform and its window file-wide, built on first use, feeds
 * it the stream's latest output and reduces the bins to the bands asked for. Both hand out memory
 * they reuse, so a caller copies what it wants to keep past the next call.
 */
#include "ofSoundAnalysis.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>

#include "ofSoundEngine.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

struct ofFft::State {
    int size = 0;
    kiss_fftr_cfg config = nullptr;
    std::vector<float> input;
    std::vector<kiss_fft_cpx> bins;
    std::vector<float> amplitudes;
};

namespace {

constexpr int kSpectrumSize = 2048;
constexpr int kMaxBands = 1 << 20;

struct Spectrum {
    std::vector<float> bands;
    std::vector<float> window;  // Hann, with its gain undone
    std::unique_ptr<ofFft> fft;
};
Spectrum spectrum;

// Clamps before rounding up; both limits are even, so the result stays within 2 to 65536: 0 gives
// 2, 7 gives 8, 70000 gives 65536. kiss_fftr needs an even length.
int evenSize(int size) {
    int even = std::max(2, std::min(size, 65536));
    return even + (even & 1);
}

}  // namespace

// ---- The FFT --------------------------------------------------------------------------------

ofFft::ofFft(int size) : state_(new State) {
    const int chosen = evenSize(size);
    if (chosen != size) ofLog(OF_WARNING, "ofFft(%d): the size must be even, 2 to 65536: using %d", size, chosen);
    state_->size = chosen;
    state_->config = kiss_fftr_alloc(chosen, 0, nullptr, nullptr);
    state_->input.assign(static_cast<size_t>(chosen), 0.0f);
    state_->bins.resize(static_cast<size_t>(chosen / 2 + 1));
    state_->amplitudes.assign(static_cast<size_t>(chosen / 2 + 1), 0.0f);
}

ofFft::~ofFft() { kiss_fftr_free(state_->config); }

int ofFft::size() const { return state_->size; }

const std::vector<float>& ofFft::amplitudes(const float* samples, int count) {
    State& s = *state_;
    // A null or short block is padded with zeros and a long one loses its tail, so the plan's full
    // size is filled.
    count = samples ? std::max(0, std::min(count, s.size)) : 0;
    std::copy(samples, samples + count, s.input.begin());
    std::fill(s.input.begin() + count, s.input.end(), 0.0f);
    kiss_fftr(s.config, s.input.data(), s.bins.data());
    // A sine of amplitude 1 centred on a bin has magnitude size / 2 there, so 2 / size brings it
    // back to 1.
    const float scale = 2.0f / static_cast<float>(s.size);
    for (size_t i = 0; i < s.bins.size(); ++i) {
        const float a = std::hypot(s.bins[i].r, s.bins[i].i) * scale;
        s.amplitudes[i] = std::isfinite(a) ? a : 0.0f;
    }
    return s.amplitudes;
}

// ---- The stream's spectrum ------------------------------------------------------------------

const float* ofSoundGetSpectrum(int bands) {
    static const float none = 0.0f;
    if (bands <= 0 || bands > kMaxBands) {
        ofLog(OF_WARNING, "ofSoundGetSpectrum(%d): give 1 to %d bands", bands, kMaxBands);
        return bands <= 0 ? &none : nullptr;
    }
    if (!spectrum.fft) {
        spectrum.fft = std::make_unique<ofFft>(kSpectrumSize);
        spectrum.window.resize(kSpectrumSize);
        for (int i = 0; i < kSpectrumSize; ++i) {
            // Hann, times 2 for its coherent gain of 1/2.
            spectrum.window[static_cast<size_t>(i)] =
                1.0f - std::cos(2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kSpectrumSize);
        }
    }
    float samples[kSpectrumSize];
    ofSoundLatestOutput(samples, kSpectrumSize);
    for (int i = 0; i < kSpectrumSize; ++i) samples[i] *= spectrum.window[static_cast<size_t>(i)];
    const std::vector<float>& bins = spectrum.fft->amplitudes(samples, kSpectrumSize);
    spectrum.bands.assign(static_cast<size_t>(bands), 0.0f);
    const int nBins = static_cast<int>(bins.size()) - 1;  // bin nBins is the Nyquist frequency
    for (int b = 0; b < bands; ++b) {
        // Integer division splits bins 0 to 1023 without gaps; the Nyquist bin is left out. Three
        // bands take 0-340, 341-681 and 682-1023. With more bands than bins, first + 1 keeps a
        // band from being empty: of 2048 bands, 4 and 5 both show bin 2.
        const int first = static_cast<int>(static_cast<int64_t>(b) * nBins / bands);
        const int last = std::max(first + 1, static_cast<int>(static_cast<int64_t>(b + 1) * nBins / bands));
        float peak = 0.0f;
        for (int i = first; i < last; ++i) peak = std::max(peak, bins[static_cast<size_t>(i)]);
        spectrum.bands[static_cast<size_t>(b)] = peak;
    }
    return spectrum.bands.data();
}
