/*
 * Carries the sketch's begin and end calls for SVG and PDF over to the single recording kept by
 * ofVectorRecording. The public functions pass their own name and format to two shared helpers,
 * which turn refusals and failures into warnings naming that call. A begin while a recording runs
 * changes nothing, and an end must match the running format. The scale is held here and handed
 * over at each begin.
 */
#include "ofVectorOutput.h"

#include "ofFileUtils.h"
#include "ofUtils.h"
#include "ofVectorRecording.h"

// ---- State ----------------------------------------------------------------------------------
// The scale only: the recording's state is ofVectorRecording's.

namespace {

double scale = 1.0;  // ofSetVectorScale: points a pixel for the recordings begun from now on

const char* formatName(ofVectorFormat format) {
    return format == ofVectorFormat::svg ? "SVG" : "PDF";
}

void begin(const char* call, ofVectorFormat format, const std::string& path, bool multipage) {
    if (ofVectorRecordingActive()) {
        ofLog(OF_WARNING, "%s: already recording to %s; this one is ignored", call,
              ofVectorRecordingSettings().path.c_str());
        return;
    }
    ofVectorSettings settings;
    settings.format = format;
    // The recording opens the path as given, so a relative one has to be resolved here.
    settings.path = ofToDataPath(path);
    settings.multipage = multipage;
    // Copied into the settings, so a later ofSetVectorScale leaves a running recording's page size
    // alone.
    settings.scale = scale;
    std::string error;
    if (!ofBeginVectorRecording(settings, error))
        ofLog(OF_WARNING, "%s: cannot write %s: %s; nothing is recorded", call,
              settings.path.c_str(), error.c_str());
}

void end(const char* call, ofVectorFormat format) {
    if (!ofVectorRecordingActive()) {
        ofLog(OF_WARNING, "%s: no %s is being recorded; nothing is written", call,
              formatName(format));
        return;
    }
    // Ending an SVG while a PDF is being recorded only warns; the PDF keeps recording until its
    // own end call.
    if (ofVectorRecordingSettings().format != format) {
        ofLog(OF_WARNING, "%s: the recording is a %s (%s); it goes on", call,
              formatName(ofVectorRecordingSettings().format),
              ofVectorRecordingSettings().path.c_str());
        return;
    }
    std::string error;
    if (!ofEndVectorRecording(error)) ofLog(OF_WARNING, "%s: %s", call, error.c_str());
}

}  // namespace

void ofBeginSaveScreenAsSVG(const std::string& path) {
    begin("ofBeginSaveScreenAsSVG", ofVectorFormat::svg, path, false);
}

void ofEndSaveScreenAsSVG() { end("ofEndSaveScreenAsSVG", ofVectorFormat::svg); }

void ofBeginSaveScreenAsPDF(const std::string& path, bool multipage) {
    begin("ofBeginSaveScreenAsPDF", ofVectorFormat::pdf, path, multipage);
}

void ofEndSaveScreenAsPDF() { end("ofEndSaveScreenAsPDF", ofVectorFormat::pdf); }

bool ofIsSavingScreenAsVector() { return ofVectorRecordingActive(); }

void ofSetVectorScale(float pointsPerPixel) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(pointsPerPixel >= OF_VECTOR_MIN_SCALE && pointsPerPixel <= OF_VECTOR_MAX_SCALE)) {
        ofLog(OF_WARNING,
              "ofSetVectorScale: %g points a pixel is outside %g..%g; the scale stays %g",
              pointsPerPixel, OF_VECTOR_MIN_SCALE, OF_VECTOR_MAX_SCALE, scale);
        return;
    }
    scale = pointsPerPixel;
}
