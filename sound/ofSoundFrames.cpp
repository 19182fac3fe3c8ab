/*
 * Turns a frame rate into an exact fraction and counts samples with integers, so rounding does not
 * build up over a render.
 */
#include "ofSoundFrames.h"

#include <cmath>
#include <numeric>

ofSoundFrameRate ofSoundFrameRateNear(double fps) {
    ofSoundFrameRate best;
    if (!(fps > 0.0) || !std::isfinite(fps)) return best;
    // Continued fraction convergents of fps until the denominator would pass the limit or the
    // fraction is exact.
    constexpr uint64_t kMaxDen = 1001000;
    // These seeds make the first convergent floor(fps) / 1. 59.94 then runs through 59/1, 60/1,
    // 959/16, 1019/17 and 2997/50.
    uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double x = fps;
    for (int i = 0; i < 64; ++i) {
        const double a = std::floor(x);
        if (a > 1e15) break;
        const uint64_t ai = static_cast<uint64_t>(a);
        const uint64_t p2 = ai * p1 + p0, q2 = ai * q1 + q0;
        if (q2 > kMaxDen) break;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        if (std::fabs(static_cast<double>(p1) / static_cast<double>(q1) - fps) <= fps * 1e-15) break;
        const double rest = x - a;
        if (rest <= 0.0) break;
        x = 1.0 / rest;
    }
    // 1e-9 ends at 0/1 and 1e16 stops before any convergent; both give 60/1.
    if (p1 == 0 || q1 == 0) return best;
    ofSoundFrameRateReduce(p1, q1, best);
    return best;
}

bool ofSoundFrameRateReduce(uint64_t num, uint64_t den, ofSoundFrameRate& out) {
    if (num == 0 || den == 0) return false;
    const uint64_t g = std::gcd(num, den);
    out.num = num / g;
    out.den = den / g;
    return true;
}

uint64_t ofSoundSamplesUpTo(uint64_t frames, uint64_t sampleRate, ofSoundFrameRate fps) {
    if (fps.num == 0) return 0;
    using u128 = unsigned __int128;
    // Multiplying first leaves a single rounding: at 48000 Hz and 60000/1001 fps, frames 1 and 2
    // end at samples 800 and 1601.
    const u128 product = static_cast<u128>(frames) * sampleRate * fps.den;
    return static_cast<uint64_t>(product / fps.num);
}
