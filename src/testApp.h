#pragma once
#include "ofMain.h"
class testApp : public ofBaseApp {};
