/*
 * Keeps one cairo recording at a time and sees it from opened file to committed file. Begin builds
 * the file, surface, context and recorder in that order and puts the recorder at the drawing seam;
 * cairo then streams its output through writeToFile. End finishes the surface before freeing it,
 * and commits the file only if both the writes and cairo succeeded. The recorder pointer doubles
 * as the flag that a recording is running, so begin sets it only once everything before it has
 * worked.
 */
#include "ofVectorRecording.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ofAtomicFile.h"
#include "ofCairoRecorder.h"
#include "ofSurface.h"
#include "ofUtils.h"
#include "ofVectorOutput.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// The one recording: the file cairo writes into, the surface and context, the recorder at the
// seam. Made by begin, torn down by end or abandon.
struct Recording {
    ofVectorSettings settings;
    std::unique_ptr<ofAtomicFile> file;
    bool writeFailed = false;  // a write into the file failed: it is not committed
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<ofCairoRecorder> recorder;
    bool hairlines = false;  // ofSetVectorHairlines, kept across recordings
};
Recording recording;

// Cairo's stream callback; closure is the file-level recording, whose address stays valid for the
// surface's whole life. A short fwrite sets writeFailed, and from then on later chunks are refused
// untouched, so nothing is appended after a gap.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* state = static_cast<Recording*>(closure);
    if (state->writeFailed || fwrite(data, 1, length, state->file->file()) != length) {
        state->writeFailed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* makeSurface(const ofVectorSettings& settings, double width, double height) {
    if (settings.format == ofVectorFormat::pdf)
        return cairo_pdf_surface_create_for_stream(writeToFile, &recording, width, height);
    cairo_surface_t* svg =
        cairo_svg_surface_create_for_stream(writeToFile, &recording, width, height);
    // One unit a pixel, as the sketch drew: renderers show it at the sketch's size.
    cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
    return svg;
}

// Takes the recorder off the seam and frees everything but the file.
void tearDown() {
    // Detached first, so no drawing call can reach a recorder that is about to be destroyed. The
    // recorder goes before the context it draws into, and the pointers are cleared so that a later
    // call does not free them twice.
    ofSetDrawingRecorder(nullptr);
    recording.recorder.reset();
    if (recording.cr) cairo_destroy(recording.cr);
    if (recording.surface) cairo_surface_destroy(recording.surface);
    recording.cr = nullptr;
    recording.surface = nullptr;
}

}  // namespace

// ---- Recording ------------------------------------------------------------------------------

bool ofBeginVectorRecording(const ofVectorSettings& settings, std::string& error) {
    if (recording.recorder) {
        error = "already recording to " + recording.settings.path;
        return false;
    }
    auto file = std::make_unique<ofAtomicFile>();
    // Opened into a local first: if this fails, the shared recording and its settings stay as they
    // were.
    if (!file->open(settings.path, error)) return false;
    recording.settings = settings;
    recording.file = std::move(file);
    recording.writeFailed = false;
    // A surface size of 0 still gives a page one pixel wide and high.
    const int width = std::max(1, ofGetSurfaceWidth());
    const int height = std::max(1, ofGetSurfaceHeight());
    // Rounded up so the page never cuts off a fraction: 101 pixels at scale 0.5 make 50.5 points,
    // hence a page 51 wide.
    recording.surface = makeSurface(settings, std::ceil(width * settings.scale),
                                    std::ceil(height * settings.scale));
    recording.cr = cairo_create(recording.surface);
    // A context created on a failed surface carries that surface's error, so this one check covers
    // both.
    if (cairo_status(recording.cr) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(cairo_status(recording.cr));
        // The file is released after the teardown, because destroying a surface may still write
        // through writeToFile.
        tearDown();
        recording.file.reset();
        return false;
    }
    recording.recorder = std::make_unique<ofCairoRecorder>(
        recording.cr, width, height, settings.scale,
        settings.format == ofVectorFormat::pdf && settings.multipage, ofSurfaceDrawing());
    recording.recorder->setHairlines(recording.hairlines);
    ofSetDrawingRecorder(recording.recorder.get());
    return true;
}

bool ofVectorRecordingActive() { return recording.recorder != nullptr; }

const ofVectorSettings& ofVectorRecordingSettings() { return recording.settings; }

int ofVectorRecordingFrames() { return recording.recorder ? recording.recorder->framesSeen() : 0; }

bool ofEndVectorRecording(std::string& error) {
    if (!recording.recorder) {
        error = "nothing is being recorded";
        return false;
    }
    ofSetDrawingRecorder(nullptr);
    // Finishing writes the last page and the file's trailer through writeToFile.
    cairo_surface_finish(recording.surface);
    // Read before tearDown, which drops the surface and its status with it.
    const cairo_status_t status = cairo_surface_status(recording.surface);
    tearDown();
    std::unique_ptr<ofAtomicFile> file = std::move(recording.file);
    // writeFailed is tested first, so a failed write is reported as such and not as cairo's
    // resulting error.
    if (recording.writeFailed || status != CAIRO_STATUS_SUCCESS) {
        error = recording.settings.path + ": " +
                (recording.writeFailed ? std::string("the file could not be written")
                                       : std::string("cairo: ") + cairo_status_to_string(status));
        return false;  // the file's destructor removes the temporary file
    }
    if (!file->commit(error)) {
        error = recording.settings.path + ": " + error;
        return false;
    }
    return true;
}

void ofAbandonVectorRecording() {
    if (!recording.recorder) return;
    // Destroying the surface can still send output to the file, so the file must outlive this
    // call; dropping it uncommitted then discards everything.
    tearDown();
    recording.file.reset();
}

void ofFinishVectorRecordingAtExit() {
    if (!recording.recorder) return;
    if (recording.recorder->framesSeen() == 0) {
        ofAbandonVectorRecording();
        return;
    }
    const std::string path = recording.settings.path;
    std::string error;
    if (ofEndVectorRecording(error)) {
        ofLog(OF_NOTICE, "the sketch ended while recording: %s written", path.c_str());
    } else {
        ofLog(OF_ERROR, "the sketch ended while recording: %s", error.c_str());
    }
}

// ---- Hairlines ------------------------------------------------------------------------------

void ofSetVectorHairlines(bool hairlines) {
    // Stored as well as passed on, so a call made between recordings applies to the next one
    // begun.
    recording.hairlines = hairlines;
    if (recording.recorder) recording.recorder->setHairlines(hairlines);
}
