#include "ofUtils.h"

int32_t currentLogLevel = OF_WARNING;

int32_t ofGetSystemTime() { return 0; }
void ofResetElapsedTimeCounter() {}
int32_t ofGetElapsedTimeMillis() { return 0; }
float ofGetElapsedTimef() { return 0.0f; }
void ofLog(int, const char*, ...) {}
std::string ofToString(int value) { return std::to_string(value); }
