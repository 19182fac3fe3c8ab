#include "ofDrawingRecorder.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
struct Seam {
    ofDrawingRecorder* installed = nullptr;  // by the vector layer while it records
    bool suspended = false;                  // a framebuffer is being drawn into
};
Seam seam;
}  // namespace

// What the primitives check: the installed recorder unless suspended.
ofDrawingRecorder* ofDrawingRecorderSeam::active = nullptr;

void ofSetDrawingRecorder(ofDrawingRecorder* recorder) {
    seam.installed = recorder;
    ofDrawingRecorderSeam::active = seam.suspended ? nullptr : recorder;
}

void ofSuspendDrawingRecorder(bool suspended) {
    seam.suspended = suspended;
    ofDrawingRecorderSeam::active = suspended ? nullptr : seam.installed;
}
