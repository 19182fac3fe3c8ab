#include "ofDrawingRecorder.h"

// ---- State ----------------------------------------------------------------------------------

// The recorder installed by the vector layer while it records; null otherwise.
ofDrawingRecorder* ofDrawingRecorderSeam::active = nullptr;

void ofSetDrawingRecorder(ofDrawingRecorder* recorder) { ofDrawingRecorderSeam::active = recorder; }
