// ofMath: uniform random numbers over the C library's rand(), and the float-to-int conversion
// the runtime uses.
//
// The runner seeds the generator once at start; sketches then draw with ofRandom.
#pragma once

// A uniform float between a and b, in either order. Equal bounds return a without drawing.
// For moderate bounds the result lies in [min, max] and the upper bound itself is reachable.
// Unequal bounds draw exactly one rand() value. Hostile bounds never trap: a NaN bound gives
// NaN; an infinite span (an infinite bound, or finite bounds too far apart for a float) gives
// +inf, or NaN when the generator value is 0 or the lower bound is -inf.
float ofRandom(float a, float b);

// Seeds rand() from the wall clock and the process id.
void ofSeedRandom();
// Seeds rand() with a fixed value: the same seed gives the same numbers on every run.
void ofSeedRandom(unsigned seed);

// value truncated toward zero, saturated to the int range; NaN gives 0. A plain conversion of a
// float outside the int range is undefined behaviour.
int ofTruncateToInt(float value);
