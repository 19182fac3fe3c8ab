#include "ofRenderSession.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "ofExitPath.h"
#include "ofInputPlayer.h"
#include "ofMath.h"
#include "ofSoundRender.h"
#include "ofSoundStream.h"
#include "ofUtils.h"
#include "ofVectorRecording.h"

// ---- State ----------------------------------------------------------------------------------
// One render per process, as there is one headless window.

namespace {

// clang-format off
ofRenderSessionSettings settings;  // what this render makes
ofAppEGLWindow* window = nullptr;  // the window it renders in
bool bOutput = false;              // frames go to PNGs or a video
bool bSvgFrames = false;           // an SVG a frame (OF_SVG)
bool bPdf = false;                 // the frames as one PDF's pages (OF_PDF)
int svgsWritten = 0;
bool bVectorFailed = false;        // a vector file could not be written: the render fails
bool bRenderEnded = false;         // the summary has been written
bool bProgress = false;            // standard error is a terminal: keep a progress line
timespec renderStart{};            // wall clock at the start of the render (monotonic)
timespec lastProgress{};
int framesDone = 0;
std::string videoAudio;            // the WAV the video's track is made from
bool bAudioTemporary = false;      // videoAudio is the session's own, removed at the end
bool bStreamHeard = false;         // the sketch had a stream open during the render
// clang-format on

double secondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

void showProgress(int frame) {
    if (!bProgress || settings.frames <= 0) return;
    // A few times a second is plenty for a human, and keeps the terminal out of the frame time.
    if (frame != settings.frames && secondsSince(lastProgress) < 0.2) return;
    clock_gettime(CLOCK_MONOTONIC, &lastProgress);
    const double elapsed = secondsSince(renderStart);
    const double rate = elapsed > 0.0 ? frame / elapsed : 0.0;
    const double left = rate > 0.0 ? (settings.frames - frame) / rate : 0.0;
    fprintf(stderr, "\rrender: frame %d of %d, %.1f fps, %.0f s left\033[K", frame, settings.frames,
            rate, left);
}

// The SVG of the frame to come, named by the pattern (checked by the run options to hold at
// most one %d or %0Nd, so the one argument is all snprintf reads).
std::string svgName(int frame) {
    const char* pattern = settings.svgPattern.c_str();
    const int length = snprintf(nullptr, 0, pattern, frame);
    std::string name(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    snprintf(name.data(), name.size(), pattern, frame);
    name.pop_back();
    return name;
}

bool beginVector(int frame, std::string& error) {
    ofVectorSettings vector;
    vector.format = bPdf ? ofVectorFormat::pdf : ofVectorFormat::svg;
    vector.path = bPdf ? settings.pdf : svgName(frame);
    vector.multipage = true;
    if (ofBeginVectorRecording(vector, error)) return true;
    error = (bPdf ? "OF_PDF: " : "OF_SVG: ") + vector.path + ": " + error;
    return false;
}

void vectorFailed(const std::string& error) {
    fprintf(stderr, "%srender: %s\n", bProgress ? "\r\033[K" : "", error.c_str());
    bVectorFailed = true;
    ofNoteRunFailure();
}

// After frame: its SVG written, and the next frame's begun unless this was the last.
void svgFrameDone(int frame) {
    if (!ofVectorRecordingActive()) return;  // stopped by an earlier failure
    std::string error;
    if (ofEndVectorRecording(error)) {
        ++svgsWritten;
    } else {
        vectorFailed("OF_SVG: " + error);
    }
    if (settings.frames > 0 && frame >= settings.frames) return;
    if (!beginVector(frame + 1, error)) vectorFailed(error);
}

// The vector file at the end: the PDF written; an SVG begun for a frame that never came dropped.
void finishVector() {
    if (!ofVectorRecordingActive()) return;
    if (bSvgFrames && ofVectorRecordingFrames() == 0) {
        ofAbandonVectorRecording();
        return;
    }
    std::string error;
    if (ofEndVectorRecording(error)) {
        svgsWritten += bSvgFrames;
    } else {
        vectorFailed(std::string(bPdf ? "OF_PDF: " : "OF_SVG: ") + error);
    }
}

void onFrame(int frame) {
    if (bOutput) ofRenderOutputFrame(frame);
    if (bSvgFrames) svgFrameDone(frame);
    bStreamHeard = bStreamHeard || ofSoundStreamGetInfo().open;
    ofSoundRenderFrame(frame);
    framesDone = frame;
    showProgress(frame);
}

// Script lines for frames the render never drew would otherwise vanish without a trace: a
// script longer than the render, or one cut short by the sketch ending itself.
void warnOfUndeliveredInput() {
    const size_t left = ofInputEventsUndelivered();
    if (left == 0) return;
    ofLog(OF_WARNING, "OF_INPUT: %zu script event%s never played: the render ended after frame %d",
          left, left == 1 ? "" : "s", framesDone);
    fflush(stdout);  // before a terminate handler's abort, which would lose it
}

// Completes the output and writes the summary, once: at the end of the render, or at exit
// when the sketch ends the program itself. False when a frame could not be written.
bool finishRender() {
    if (bRenderEnded) return true;
    bRenderEnded = true;
    // A program that opened the headless window but never rendered has nothing to report.
    const bool bVector = bSvgFrames || bPdf;
    const int pdfPages = bPdf ? ofVectorRecordingFrames() : 0;
    if (bVector) finishVector();
    if (framesDone == 0 && !bOutput && !bVector) return true;
    std::string error, soundError;
    const bool soundWritten = ofSoundRenderEnd(soundError);
    const bool bTrack = !settings.output.video.empty() && soundWritten && ofSoundRenderHasOutput() &&
                        (!settings.audio.empty() || bStreamHeard);
    ofRenderOutputSetAudio(bTrack ? videoAudio : std::string());
    bool written = ofRenderOutputEnd(error);
    if (bAudioTemporary) ::unlink(videoAudio.c_str());
    if (!soundWritten) {
        if (written) error = soundError;
        written = false;
    }
    const double seconds = secondsSince(renderStart);
    std::string where;
    // A video that failed is not claimed: the error line below says what became of it.
    if (!settings.output.video.empty() && written) where = ", video " + settings.output.video;
    if (!settings.output.folder.empty()) {
        where = ", " + std::to_string(ofRenderOutputFramesWritten()) + " PNGs in " +
                settings.output.folder;
    }
    if (bSvgFrames) where += ", " + std::to_string(svgsWritten) + " SVGs";
    if (bPdf && !bVectorFailed)
        where += ", PDF of " + std::to_string(pdfPages) + " pages in " + settings.pdf;
    if (!settings.audio.empty() && soundWritten) {
        where += ", " + std::to_string(ofSoundRenderFramesWritten()) + " samples of audio in " +
                 settings.audio;
    }
    // The size of the frames as drawn and written: the pbuffer's, which a scripted resize
    // leaves as it is while the sketch sees another.
    const ofPoint frameSize = window->getSurfaceSize();
    fprintf(stderr, "%srender: %d frames of %dx%d in %.2f s (%.1f fps)%s\n",
            bProgress ? "\r\033[K" : "", framesDone, ofTruncateToInt(frameSize.x),
            ofTruncateToInt(frameSize.y), seconds, seconds > 0.0 ? framesDone / seconds : 0.0,
            where.c_str());
    if (!written) fprintf(stderr, "render: %s\n", error.c_str());
    warnOfUndeliveredInput();
    return written && !bVectorFailed;
}

bool onEnd() { return finishRender(); }

void finishAtExit() {
    // The exit status is already decided here; a failed write has printed its line.
    finishRender();
}

// An exception nobody caught: the frames drawn so far are still written before the process
// goes down the way it would have.
std::terminate_handler previousTerminate;
void finishOnTerminate() {
    finishRender();
    previousTerminate();
}

}  // namespace

// ---- Session --------------------------------------------------------------------------------

bool ofBeginRenderSession(ofAppEGLWindow& headless, const ofRenderSessionSettings& asked,
                          std::string& error) {
    settings = asked;
    window = &headless;
    bOutput = !settings.output.folder.empty() || !settings.output.video.empty();
    ofSoundRenderSettings sound;
    sound.output = settings.audio;
    sound.input = settings.audioInput;
    sound.fps = settings.fps;
    videoAudio = settings.audio;
    bAudioTemporary = false;
    if (!settings.output.video.empty() && sound.output.empty()) {
        // The track needs the samples written somewhere: beside the video, then removed.
        sound.output = settings.output.video + ".audio-" + std::to_string(getpid()) + ".wav";
        sound.bOutputNeedsStream = true;  // a sketch without sound writes none
        videoAudio = sound.output;
        bAudioTemporary = true;
    }
    if (!ofSoundRenderBegin(sound, error)) return false;
    window->setFrameCallback(onFrame);
    window->setEndCallback(onEnd);
    bProgress = isatty(STDERR_FILENO) && settings.frames > 0;
    clock_gettime(CLOCK_MONOTONIC, &renderStart);
    bSvgFrames = !settings.svgPattern.empty();
    bPdf = !settings.pdf.empty();
    if ((bSvgFrames || bPdf) && !beginVector(1, error)) return false;
    if (bOutput) {
        settings.output.width = ofTruncateToInt(window->getSurfaceSize().x);
        settings.output.height = ofTruncateToInt(window->getSurfaceSize().y);
        settings.output.framesPerSecond = window->getVirtualFrameRate();
        settings.output.rateNum = settings.fps.num;
        settings.output.rateDen = settings.fps.den;
        if (!ofRenderOutputBegin(settings.output, error)) {
            ofAbandonVectorRecording();
            return false;
        }
    }
    // Runs after ofExitCallback (registered later) when the sketch ends the program itself,
    // so the frames queued so far are still written.
    atexit(finishAtExit);
    previousTerminate = std::set_terminate(finishOnTerminate);
    return true;
}
