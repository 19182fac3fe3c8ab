#include "ofBitmapFont.h"

namespace {
const unsigned char blank[15] = {8};
}

const unsigned char* const bmpChar_8x13_Map[256] = {blank};

void ofDrawBitmapCharacter(int) {}
