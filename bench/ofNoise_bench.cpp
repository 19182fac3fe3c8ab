// ofNoise(x, y, z) against a direct call of Ken Perlin's reference implementation of improved
// noise (2002), transcribed below as published: doubles throughout, his permutation, -1..1.
// Both are out-of-line calls (ofNoise lives in the library; the reference is kept from being
// inlined), over the same 4096 positions.
//
// One batch is 4096 calls; each iteration runs one batch of each way, alternating which goes
// first. Counters: <way>_ns per call (mean), ofNoise/reference (median over the iterations of
// the batch-time ratio), ofNoise/reference_sums, and max_difference: the largest difference
// over the positions between ofSignedNoise * 1.03636 and the reference (it should be at float
// rounding, about 1e-7).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "benchSupport.h"
#include "ofNoise.h"

namespace {

// ---- Perlin's reference implementation --------------------------------------------------------

namespace reference {

const int permutation[] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180,
};

// The 256-entry table is stored twice so that noise() can add a masked coordinate to an entry, and
// then 1, without wrapping: the largest index is 255 + 255 + 1 = 511.
int p[512];

// Has to run before the first noise() call. Until then p is all zeros, and every lattice corner
// would get the same gradient. Running it again changes nothing.
void init() {
    for (int i = 0; i < 256; i++) p[256 + i] = p[i] = permutation[i];
}

// Eases 0..1 with zero slope at both ends, so neighbouring cells join smoothly; 0.5 gives 0.125 *
// (0.5 * (3 - 15) + 10) = 0.5.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The weight comes first, unlike std::lerp.
double lerp(double t, double a, double b) { return a + t * (b - a); }
// The dot product of a corner's gradient with the offset from that corner. The low four bits of
// the hash pick two axes and their signs: hash 6 takes u = x and v = z, keeps u and negates v,
// giving x - z.
double grad(int hash, double x, double y, double z) {
    int h = hash & 15;
    double u = h < 8 ? x : y, v = h < 4 ? y : h == 12 || h == 14 ? x : z;
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

__attribute__((noinline)) double noise(double x, double y, double z) {
    // Floor rather than a bare cast, so negative coordinates land in the right cell: -0.25 gives
    // cell -1, masked to 255, with 0.75 left as the fraction. The cells must be taken before x, y
    // and z are reduced to fractions below. The pattern repeats every 256 units.
    int X = (int)std::floor(x) & 255, Y = (int)std::floor(y) & 255, Z = (int)std::floor(z) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    double u = fade(x), v = fade(y), w = fade(z);
    // Chained lookups hash the cell's corners: A and B are the two x sides, the second letter
    // picks the y side, and adding 1 to the final index picks the far z side.
    int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z, B = p[X + 1] + Y, BA = p[B] + Z,
        BB = p[B + 1] + Z;
    // Blends the eight corners along x, then y, then z. Each grad() gets the offset from its own
    // corner, hence the - 1 on the far sides.
    return lerp(
        w,
        lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
             lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
        lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
             lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
}

}  // namespace reference

// ---- The comparison -------------------------------------------------------------------------

constexpr int kPositions = 4096;
float xs[kPositions], ys[kPositions], zs[kPositions];

// The fixed seed gives the same positions on every run, so results stay comparable.
void makePositions() {
    uint64_t state = 1;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits become a fraction in [0, 1), stretched to -100..100 so that negative
        // cells are covered too.
        return static_cast<float>(static_cast<double>(state >> 11) * 0x1p-53 * 200 - 100);
    };
    for (int i = 0; i < kPositions; ++i) {
        xs[i] = next();
        ys[i] = next();
        zs[i] = next();
    }
}

// The sum is returned so the calls have a used result; the double return type lets both ways share
// one function pointer type.
double runOfNoise() {
    float sum = 0;
    for (int i = 0; i < kPositions; ++i) sum += ofNoise(xs[i], ys[i], zs[i]);
    return sum;
}

double runReference() {
    double sum = 0;
    for (int i = 0; i < kPositions; ++i) sum += reference::noise(xs[i], ys[i], zs[i]);
    return sum;
}

void BM_Noise_vs_Reference(benchmark::State& state) {
    reference::init();
    makePositions();
    double maxDifference = 0;
    for (int i = 0; i < kPositions; ++i) {
        const double ours = ofSignedNoise(xs[i], ys[i], zs[i]) * 1.03636;
        maxDifference =
            std::max(maxDifference, std::fabs(ours - reference::noise(xs[i], ys[i], zs[i])));
    }
    double (*const ways[2])() = {runOfNoise, runReference};
    double ns[2] = {};
    bench::Ratios ratios;
    int64_t iteration = 0;
    for (auto _ : state) {
        double batchNs[2];
        for (int k = 0; k < 2; ++k) {
            // Even iterations run ofNoise first, odd ones the reference. Results are stored by
            // way, not by turn, so index 0 is always ofNoise.
            const int w = static_cast<int>((iteration + k) % 2);
            const int64_t t0 = bench::nowNs();
            benchmark::DoNotOptimize(ways[w]());
            batchNs[w] = static_cast<double>(bench::nowNs() - t0);
            ns[w] += batchNs[w];
        }
        ratios.add(batchNs[0], batchNs[1]);
        ++iteration;
    }
    const double calls = static_cast<double>(state.iterations()) * kPositions;
    state.counters["ofNoise_ns"] = ns[0] / calls;
    state.counters["reference_ns"] = ns[1] / calls;
    state.counters["ofNoise/reference"] = ratios.median();
    // Unlike the median, this ratio is swayed by a few unusually slow batches.
    state.counters["ofNoise/reference_sums"] = ns[0] / ns[1];
    state.counters["max_difference"] = maxDifference;
}
BENCHMARK(BM_Noise_vs_Reference)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
