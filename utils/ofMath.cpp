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

void ofSeedRandom() {
    timeval now{};
    gettimeofday(&now, nullptr);
    const uint32_t seed = static_cast<uint32_t>(now.tv_sec) ^ static_cast<uint32_t>(now.tv_usec) ^
                          static_cast<uint32_t>(getpid());
    srand(seed);
}

void ofSeedRandom(unsigned seed) { srand(seed); }

// ---- Conversion -----------------------------------------------------------------------------

int ofTruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is the first float above INT_MAX; -2^31 itself is INT_MIN.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
