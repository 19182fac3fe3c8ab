// ofToString(float) against std::to_chars, the string allocation included: the reference way
// writes the shortest text with to_chars into a stack buffer and builds a std::string from it,
// which is the least any function returning a std::string can do. A third way, to_chars into
// the buffer alone, shows what the string itself costs.
//
// The values are 4096 floats of the kinds a sketch prints (sizes and positions with a few
// decimals, counts, tiny and huge magnitudes, negatives). One batch formats all of them; each
// iteration runs one batch of each way in a rotating order. Counters: <way>_ns per value (mean),
// ofToString/toCharsString and ofToString/toChars (medians over the iterations of the batch-time
// ratio), and the heap allocations per ofToString call (texts up to 15 characters fit the
// string's own buffer).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "AllocCounter.h"
#include "benchSupport.h"
#include "ofUtils.h"

namespace {

constexpr int kValues = 4096;
float values[kValues];

void makeValues() {
    uint64_t state = 7;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int i = 0; i < kValues; ++i) {
        switch (i % 4) {
            case 0:
                values[i] = static_cast<float>(next() * 40);
                break;  // 23.417...
            case 1:
                values[i] = std::round(static_cast<float>(next() * 1000));
                break;  // counts
            case 2:
                values[i] = static_cast<float>((next() - 0.5) * 2048);
                break;  // positions
            default:
                values[i] = static_cast<float>(std::pow(10.0, next() * 60 - 30));
                break;
        }
    }
}

size_t runOfToString() {
    size_t length = 0;
    for (int i = 0; i < kValues; ++i) {
        std::string text = ofToString(values[i]);
        benchmark::DoNotOptimize(text.data());
        length += text.size();
    }
    return length;
}

__attribute__((noinline)) std::string toCharsString(float value) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

size_t runToCharsString() {
    size_t length = 0;
    for (int i = 0; i < kValues; ++i) {
        std::string text = toCharsString(values[i]);
        benchmark::DoNotOptimize(text.data());
        length += text.size();
    }
    return length;
}

size_t runToChars() {
    size_t length = 0;
    for (int i = 0; i < kValues; ++i) {
        char text[32];
        const auto result = std::to_chars(std::begin(text), std::end(text), values[i]);
        benchmark::DoNotOptimize(text);
        length += static_cast<size_t>(result.ptr - text);
    }
    return length;
}

struct Way {
    const char* name;
    size_t (*run)();
};
const Way ways[] = {
    {"ofToString", runOfToString},
    {"toCharsString", runToCharsString},
    {"toChars", runToChars},
};
constexpr int kWays = static_cast<int>(sizeof ways / sizeof ways[0]);

void BM_ToStringFloat_vs_ToChars(benchmark::State& state) {
    makeValues();
    int64_t allocations = 0;
    {
        const allocs::Scope scope;
        runOfToString();
        allocations = scope.made();
    }
    double ns[kWays] = {};
    bench::Ratios versusString, versusBare;
    int64_t iteration = 0;
    for (auto _ : state) {
        double batchNs[kWays];
        for (int k = 0; k < kWays; ++k) {
            const int w = static_cast<int>((iteration + k) % kWays);
            const int64_t t0 = bench::nowNs();
            benchmark::DoNotOptimize(ways[w].run());
            batchNs[w] = static_cast<double>(bench::nowNs() - t0);
            ns[w] += batchNs[w];
        }
        versusString.add(batchNs[0], batchNs[1]);
        versusBare.add(batchNs[0], batchNs[2]);
        ++iteration;
    }
    const double calls = static_cast<double>(state.iterations()) * kValues;
    for (int w = 0; w < kWays; ++w)
        state.counters[std::string(ways[w].name) + "_ns"] = ns[w] / calls;
    state.counters["ofToString/toCharsString"] = versusString.median();
    state.counters["ofToString/toChars"] = versusBare.median();
    state.counters["ofToString_allocs"] = static_cast<double>(allocations) / kValues;
}
BENCHMARK(BM_ToStringFloat_vs_ToChars)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
