#include "ofNoise.h"

#include <cmath>
#include <cstdint>

// ---- State ----------------------------------------------------------------------------------

namespace {

// Perlin's own permutation of 0..255, which his reference implementation uses: the field
// before any ofSeedNoise.
constexpr unsigned char classicPermutation[256] = {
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

// A permutation written twice over, so that the hash of a corner (up to 255 + 255 + 1)
// indexes it without wrapping.
struct Lattice {
    unsigned char p[512];
};

constexpr Lattice doubled(const unsigned char (&source)[256]) {
    Lattice lattice{};
    for (int i = 0; i < 256; ++i) lattice.p[i] = lattice.p[i + 256] = source[i];
    return lattice;
}

// The lattice in use. Constant-initialised, so noise sampled from another unit's static
// initialiser already sees the classic field; ofSeedNoise reshuffles it.
Lattice lattice = doubled(classicPermutation);

// The largest magnitude each form's raw noise can take: its scale maps that to 1. Along one
// axis the slopes reach 8, and the noise peaks at 4 midway between two lattice points whose
// slopes of 8 face each other (0.5 * 8 from each side). In a plane at 1 (a cell's centre). In
// space the peak, 1.0363538..., lies off the centre; it was found by maximising, over the unit
// cell, the sum of each corner's weight times its best gradient's contribution. The divisor is
// rounded up so no rounding pushes past 1.
constexpr double scale1 = 0.25;
constexpr double scale2 = 1.0;
constexpr double scale3 = 1.0 / 1.03636;

// Coordinates at or beyond this size take the slow path; below it floor() fits an int.
constexpr double largeCoordinate = 1073741824.0;  // 2^30

// ---- The improved-noise algorithm -----------------------------------------------------------

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at 0 and 1, so cells join smoothly.
inline double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

inline double lerp(double t, double a, double b) { return a + t * (b - a); }

// The dot product of the offset with one of twelve gradients (the cube's edge midpoints, four
// of them repeated to make sixteen), picked by the low four bits of the hash.
inline double grad(int hash, double x, double y, double z) {
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// The slope of one-dimensional noise at a lattice point, from its hash: 1 to 8, negative when
// bit 3 is set. The three-dimensional gradients give a line only -1, 0 or +1, so one cell in
// nine would have both ends flat and be constant; here every lattice point has a slope, none 0.
inline double slope(int hash) {
    const double magnitude = 1 + (hash & 7);
    return (hash & 8) != 0 ? -magnitude : magnitude;
}

// Raw one-dimensional noise at x, below largeCoordinate in magnitude: each end of the cell
// contributes its slope times the offset from it, blended by the fade.
double lineNoise(double x) {
    const double fx = std::floor(x);
    const int X = static_cast<int>(fx) & 255;
    x -= fx;
    const unsigned char* p = lattice.p;
    return lerp(fade(x), slope(p[X]) * x, slope(p[X + 1]) * (x - 1));
}

// Raw noise at a point whose coordinates are all below largeCoordinate in magnitude.
double improvedNoise(double x, double y, double z) {
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255,
              Z = static_cast<int>(fz) & 255;
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = fade(x), v = fade(y), w = fade(z);
    const unsigned char* p = lattice.p;
    const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    return lerp(
        w,
        lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
             lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
        lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
             lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
}

// Raw noise at any point. The lattice repeats every 256 units, so reducing a huge coordinate
// modulo 256 (which fmod does exactly) changes nothing but keeps floor() within an int.
// A NaN or infinite coordinate gives 0, the value at a lattice point.
__attribute__((noinline)) double noiseAnywhere(double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0;
    return improvedNoise(std::fmod(x, 256.0), std::fmod(y, 256.0), std::fmod(z, 256.0));
}

// Signed noise scaled to -1..1. One test covers all three coordinates, and NaN fails it too.
inline double signedNoise(double x, double y, double z, double scale) {
    const bool ordinary = std::fabs(x) < largeCoordinate && std::fabs(y) < largeCoordinate &&
                          std::fabs(z) < largeCoordinate;
    return (ordinary ? improvedNoise(x, y, z) : noiseAnywhere(x, y, z)) * scale;
}

inline float unsignedNoise(double x, double y, double z, double scale) {
    return static_cast<float>(signedNoise(x, y, z, scale) * 0.5 + 0.5);
}

// Signed one-dimensional noise scaled to -1..1, with the same treatment of huge and non-finite
// coordinates as the other forms.
inline double signedLineNoise(double x) {
    if (std::fabs(x) < largeCoordinate) return lineNoise(x) * scale1;
    return std::isfinite(x) ? lineNoise(std::fmod(x, 256.0)) * scale1 : 0.0;
}

// SplitMix64: a tiny, well-mixed generator of its own, so that seeding the noise neither
// reads nor disturbs rand()'s sequence.
uint64_t nextMixed(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// ---- Noise ----------------------------------------------------------------------------------

float ofNoise(float x) { return static_cast<float>(signedLineNoise(x) * 0.5 + 0.5); }
float ofNoise(float x, float y) { return unsignedNoise(x, y, 0.0, scale2); }
float ofNoise(float x, float y, float z) { return unsignedNoise(x, y, z, scale3); }

float ofSignedNoise(float x) { return static_cast<float>(signedLineNoise(x)); }
float ofSignedNoise(float x, float y) { return static_cast<float>(signedNoise(x, y, 0.0, scale2)); }
float ofSignedNoise(float x, float y, float z) {
    return static_cast<float>(signedNoise(x, y, z, scale3));
}

// ---- Seeding --------------------------------------------------------------------------------

void ofSeedNoise(unsigned seed) {
    // Fisher-Yates over the identity: every permutation is possible, and the result depends
    // on the seed alone.
    unsigned char shuffled[256];
    for (int i = 0; i < 256; ++i) shuffled[i] = static_cast<unsigned char>(i);
    uint64_t state = seed;
    for (int i = 255; i > 0; --i) {
        const int j = static_cast<int>(nextMixed(state) % static_cast<uint64_t>(i + 1));
        const unsigned char kept = shuffled[i];
        shuffled[i] = shuffled[j];
        shuffled[j] = kept;
    }
    lattice = doubled(shuffled);
}
