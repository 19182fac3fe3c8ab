#include "ofGraphics.h"
float bgColor[4] = {0, 0, 0, 0};
bool bSmoothHinted = false;
bool bBakgroundAuto = true;
ofStyle currentStyle;
void ofSetColor(int, int, int) {}
void ofSetColor(int, int, int, int) {}
void ofBackground(int, int, int) {}
void ofSetBackgroundAuto(bool) {}
bool ofbClearBg() { return bBakgroundAuto; }
float* ofBgColorPtr() { return bgColor; }
void ofFill() {}
void ofNoFill() {}
void ofEnableSmoothing() {}
void ofDisableSmoothing() {}
void ofSetupGraphicDefaults() {}
void ofSetupScreen() {}
void ofSetCircleResolution(int) {}
void ofCircle(float, float, float) {}
void startSmoothing() {}
void ofDrawBitmapString(std::string, float, float) {}
