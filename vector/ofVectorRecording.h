// ofVectorRecording: the one recording of the drawing into an SVG or PDF file, for the public
// calls (ofVectorOutput.h), the render's OF_SVG and OF_PDF, and the exit sequence.
//
// begin opens the file through ofAtomicFile and a cairo surface of the sketch's size writing
// into it, and installs an ofCairoRecorder at the drawing seam (ofDrawingRecorder.h); end takes
// it out, finishes the surface and commits the file. Failures return a reason and log nothing;
// the callers log.
#pragma once

#include <string>

enum class ofVectorFormat { svg, pdf };

struct ofVectorSettings {
    ofVectorFormat format = ofVectorFormat::svg;
    std::string path;        // as given; relative paths are the caller's to resolve
    bool multipage = false;  // PDF: a page a frame
    double scale = 1.0;      // points a pixel (ofSetVectorScale)
};

// Starts recording; false with the reason ("already recording to x.svg", or the system's reason
// the file cannot be made) when it does not.
bool ofBeginVectorRecording(const ofVectorSettings& settings, std::string& error);

// Whether one is running, and its settings (meaningful only while one is).
bool ofVectorRecordingActive();
const ofVectorSettings& ofVectorRecordingSettings();
// Frames drawn into the running recording so far.
int ofVectorRecordingFrames();

// Ends the recording and writes the file; false with the reason when it cannot be written (the
// file then does not appear), or when nothing is recording.
bool ofEndVectorRecording(std::string& error);

// Ends the recording without writing anything.
void ofAbandonVectorRecording();

// The exit sequence's part: a recording still running is written (one OF_NOTICE line says so;
// a failure one OF_ERROR line), or dropped when no frame was drawn into it.
void ofFinishVectorRecordingAtExit();
