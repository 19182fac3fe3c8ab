#include "ofMath.h"

float ofRandom(float a, float) { return a; }
void ofSeedRandom() {}
