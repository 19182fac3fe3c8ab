// ofMath: uniform random numbers over the C library's rand(), the everyday arithmetic of a
// sketch (mapping between ranges, interpolation, clamping, distances, angles), and the
// float-to-int conversion the runtime uses. Smooth noise is in ofNoise.h.
//
// The runner seeds the generator once at start; sketches then draw with ofRandom and its
// shorthands, or fix the sequence with ofSeedRandom(seed).
#pragma once

// ---- Random numbers -------------------------------------------------------------------------

// A uniform float between a and b, in either order. Equal bounds return a without drawing.
// For moderate bounds the result lies in [min, max] and the upper bound itself is reachable.
// Unequal bounds draw exactly one rand() value. Hostile bounds never trap: a NaN bound gives
// NaN; an infinite span (an infinite bound, or finite bounds too far apart for a float) gives
// +inf, or NaN when the generator value is 0 or the lower bound is -inf.
float ofRandom(float a, float b);

// ofRandom(-1, 1) and ofRandom(0, 1): the same generator and arithmetic, one rand() each.
float ofRandomf();
float ofRandomuf();

// Seeds rand() from the wall clock and the process id.
void ofSeedRandom();
// Seeds rand() with a fixed value: the same seed gives the same numbers on every run.
void ofSeedRandom(unsigned seed);

// ---- Ranges and interpolation ---------------------------------------------------------------
// All in single precision at the interface; intermediate steps run in double, so that no
// intermediate overflows where the result itself fits. A NaN argument gives NaN, except that
// an empty range wins (see ofMap).

// value moved from the range inMin..inMax to outMin..outMax, linearly: inMin gives outMin and
// inMax gives outMax; values outside the input range extrapolate unless clamp is true, which
// keeps the result between outMin and outMax. Either range may run backwards. An empty input
// range (inMin == inMax) gives outMin whatever the value, never a division by zero.
float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp = false);

// Where value lies between min and max, as 0..1: ofMap(value, min, max, 0, 1, true). An
// empty range gives 0.
float ofNormalize(float value, float min, float max);

// start + (stop - start) * amount: amount 0 gives start, 1 gives stop; outside 0..1 it
// extrapolates.
float ofLerp(float start, float stop, float amount);

// value kept within the bounds, given in either order.
float ofClamp(float value, float min, float max);

// ---- Distances and angles -------------------------------------------------------------------

// Euclidean distance between two points in the plane or in space, and its square (cheaper, and
// enough for comparing distances).
float ofDist(float x1, float y1, float x2, float y2);
float ofDist(float x1, float y1, float z1, float x2, float y2, float z2);
float ofDistSquared(float x1, float y1, float x2, float y2);
float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2);

// Angle constants, in double precision (a float expression takes them as floats without a
// cast). Named constants rather than macros, so they neither clash with nor depend on M_PI
// (which <cmath> defines only under _GNU_SOURCE or _DEFAULT_SOURCE); no GL, GLU, GLUT or EGL
// header defines these names.
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;
constexpr double HALF_PI = PI / 2.0;
constexpr double DEG_TO_RAD = PI / 180.0;  // degrees times this are radians
constexpr double RAD_TO_DEG = 180.0 / PI;  // radians times this are degrees

// Angle conversions; a full turn is 360 degrees, 2 pi radians.
float ofRadToDeg(float radians);
float ofDegToRad(float degrees);

// ---- Conversion -----------------------------------------------------------------------------

// value truncated toward zero, saturated to the int range; NaN gives 0. A plain conversion of a
// float outside the int range is undefined behaviour.
int ofTruncateToInt(float value);
