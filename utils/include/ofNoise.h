// ofNoise: smooth gradient noise for organic motion and texture (Ken Perlin's improved noise).
//
// A sketch samples it at positions that change slowly (time, or a point scaled down) and gets
// values that change smoothly: ofNoise(ofGetElapsedTimef()) wanders, ofNoise(x * 0.01f, y * 0.01f)
// is a field of soft hills. The same position always gives the same value; the noise has no
// state that ofRandom or rand() touch, and nothing here draws from rand().
//
// The lattice repeats every 256 units along each axis. Whole-number positions lie on the
// lattice, where the noise is exactly 0.5 (signed: 0), so step by fractions, not by integers.
#pragma once

// Noise in 0..1 at x, at (x, y) or at (x, y, z). Continuous, with continuous first and second
// derivatives. The two-dimensional form is the three-dimensional noise at z = 0. The
// one-dimensional form has gradients of its own: each lattice point gets a slope from the
// permutation, one of -8..-1 and 1..8 (magnitude 1 + (hash & 7), negative when hash & 8), so
// every cell rises or falls somewhere and none is flat from end to end, as a slice of the
// three-dimensional noise would be wherever both its ends had a gradient of no x component.
// Each form is scaled so that its own range is 0..1 (one-dimensional noise reaches both ends,
// midway between two lattice points whose slopes of 8 face each other; the others come
// close). A NaN or infinite coordinate gives 0.5; coordinates of any finite size are accepted
// (the lattice repeats, so a huge coordinate is taken modulo 256).
float ofNoise(float x);
float ofNoise(float x, float y);
float ofNoise(float x, float y, float z);

// The same noise in -1..1: ofSignedNoise(...) == 2 * ofNoise(...) - 1 (up to rounding).
// A NaN or infinite coordinate gives 0.
float ofSignedNoise(float x);
float ofSignedNoise(float x, float y);
float ofSignedNoise(float x, float y, float z);

// Reshuffles the lattice from seed, giving a different but equally smooth noise field; the
// same seed always gives the same field. Until the first call the field is the classic one of
// Perlin's reference implementation. Independent of ofSeedRandom and rand().
void ofSeedNoise(unsigned seed);
