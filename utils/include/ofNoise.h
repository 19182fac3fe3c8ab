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
// derivatives. The one- and two-dimensional forms are the three-dimensional noise at y = z = 0
// and z = 0; each form is scaled so that its own range is 0..1 (one-dimensional noise reaches
// both ends, the others come close). A NaN or infinite coordinate gives 0.5; coordinates of
// any finite size are accepted (the lattice repeats, so a huge coordinate is taken modulo 256).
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
