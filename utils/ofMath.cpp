#include "ofMath.h"

#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// ---- State ----------------------------------------------------------------------------------

// None: the generator state is rand()'s own.

namespace {

// Scales a generator value onto [0, 1]. Fixed at 2^-31 rather than derived from RAND_MAX, so
// the results are the same on every C library whose rand() covers 0 .. 2^31 - 1.
constexpr double randomScale = 0x1p-31;

constexpr double pi = 3.14159265358979323846;

// Out-of-range and non-finite bounds rely on IEEE arithmetic giving infinities and NaNs
// instead of trapping.
static_assert(std::numeric_limits<float>::is_iec559, "ofRandom needs IEEE single precision");

}  // namespace

// ---- Random numbers -------------------------------------------------------------------------

float ofRandom(float a, float b) {
    if (a == b) return a;
    // Written with one comparison so that a NaN bound cannot pick both sides: it ends up in lo
    // or hi and the result is NaN.
    const bool reversed = b < a;
    const float lo = reversed ? b : a;
    const float hi = reversed ? a : b;

    // Every step rounds to float on purpose. Above 2^24 the conversion rounds the generator
    // value to nearest, which turns the 64 largest values into 2^31 exactly: that is what makes
    // hi itself reachable. The span and the product are rounded to float too, so results match
    // this runtime on every platform (the casts also discard any excess precision the compiler
    // might otherwise keep).
    const float r = static_cast<float>(rand());
    const float span = static_cast<float>(hi - lo);
    const float t = static_cast<float>(span * r);
    // The sum is formed in double and rounded once to float. The scaling by 2^-31 is exact in
    // double, even where it would fall into float's subnormal range.
    return static_cast<float>(static_cast<double>(lo) + static_cast<double>(t) * randomScale);
}

float ofRandomf() { return ofRandom(-1.0f, 1.0f); }

float ofRandomuf() { return ofRandom(0.0f, 1.0f); }

void ofSeedRandom() {
    timeval now{};
    gettimeofday(&now, nullptr);
    const uint32_t seed = static_cast<uint32_t>(now.tv_sec) ^ static_cast<uint32_t>(now.tv_usec) ^
                          static_cast<uint32_t>(getpid());
    srand(seed);
}

void ofSeedRandom(unsigned seed) { srand(seed); }

// ---- Ranges and interpolation ---------------------------------------------------------------

float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp) {
    // Exact equality only: a tiny but real range is a steep map, not an empty one. In double,
    // the quotient of two float-sized values cannot overflow, so the result is inf only when
    // it truly exceeds the float range, and a steep map onto an empty range gives outMin
    // rather than inf * 0 = NaN.
    if (inMin == inMax) return outMin;
    const double t = (static_cast<double>(value) - inMin) / (static_cast<double>(inMax) - inMin);
    double result = outMin + t * (static_cast<double>(outMax) - outMin);
    if (clamp) {
        const double lo = outMin < outMax ? outMin : outMax;
        const double hi = outMin < outMax ? outMax : outMin;
        // Written so that a NaN result stays NaN.
        if (result < lo) result = lo;
        if (result > hi) result = hi;
    }
    return static_cast<float>(result);
}

float ofNormalize(float value, float min, float max) {
    return ofMap(value, min, max, 0.0f, 1.0f, true);
}

float ofLerp(float start, float stop, float amount) {
    return static_cast<float>(start + (static_cast<double>(stop) - start) * amount);
}

float ofClamp(float value, float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return std::numeric_limits<float>::quiet_NaN();
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;  // also a NaN value
}

// ---- Distances and angles -------------------------------------------------------------------

float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2) {
    // Squares of float differences never overflow a double, so neither does their sum.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double dz = static_cast<double>(z2) - z1;
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

float ofDistSquared(float x1, float y1, float x2, float y2) {
    return ofDistSquared(x1, y1, 0.0f, x2, y2, 0.0f);
}

float ofDist(float x1, float y1, float z1, float x2, float y2, float z2) {
    // The root is taken before rounding to float, so points far apart (whose squared distance
    // exceeds the float range) still get their finite distance.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double dz = static_cast<double>(z2) - z1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float ofDist(float x1, float y1, float x2, float y2) { return ofDist(x1, y1, 0.0f, x2, y2, 0.0f); }

float ofRadToDeg(float radians) { return static_cast<float>(radians * (180.0 / pi)); }

float ofDegToRad(float degrees) { return static_cast<float>(degrees * (pi / 180.0)); }

// ---- Conversion -----------------------------------------------------------------------------

int ofTruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is the first float above INT_MAX; -2^31 itself is INT_MIN.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
