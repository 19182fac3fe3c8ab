#include "ofInputRecorder.h"

#include <Poco/Delegate.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ofEvents.h"
#include "ofExitPath.h"
#include "ofFrameLoop.h"
#include "ofInputScript.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

FILE* recording = nullptr;  // the file a live run is recorded into; null when not recording
std::string recordingPath;  // its name, for the error line

void stopListening();

// Closes the file, keeping what was written. False (errno set) when the close failed.
bool closeRecording() {
    stopListening();
    FILE* file = recording;
    recording = nullptr;
    return fclose(file) == 0;
}

// A write, flush or close failed: one line, and the run's exit status made 1 (ofExitPath.h).
void reportFailure(const char* what, int error) {
    ofLog(OF_ERROR,
          "OF_RECORD_INPUT: cannot %s %s: %s; the recording ends here and the run with status 1",
          what, recordingPath.c_str(), strerror(error));
    ofNoteRunFailure();
}

// Writes one line and flushes it, so a run ended by Escape keeps everything before it.
void writeLine(const std::string& line) {
    if (fputs(line.c_str(), recording) == EOF || fputc('\n', recording) == EOF ||
        fflush(recording) == EOF) {
        reportFailure("write", errno);
        closeRecording();  // its own failure, of the same cause, is not a second line
    }
}

void record(ofInputKind kind, int x, int y, int button, int key) {
    if (!recording) return;
    ofInputEvent event;
    event.frame = ofFrameLoop::frameNum() + 1;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.button = button;
    event.key = key;
    if (kind == ofInputKind::windowResized && event.frame == 1) return;  // the window's own
    if ((kind == ofInputKind::keyPressed || kind == ofInputKind::keyReleased) &&
        ofInputKeyName(key).empty())
        return;  // not a code any window delivers
    writeLine(ofFormatInputEvent(event));
}

void onMouseMoved(const void*, ofMouseEventArgs& a) {
    record(ofInputKind::mouseMoved, a.x, a.y, 0, 0);
}
void onMouseDragged(const void*, ofMouseEventArgs& a) {
    record(ofInputKind::mouseDragged, a.x, a.y, 0, 0);
}
void onMousePressed(const void*, ofMouseEventArgs& a) {
    record(ofInputKind::mousePressed, a.x, a.y, a.button, 0);
}
void onMouseReleased(const void*, ofMouseEventArgs& a) {
    record(ofInputKind::mouseReleased, a.x, a.y, a.button, 0);
}
void onKeyPressed(const void*, ofKeyEventArgs& a) {
    record(ofInputKind::keyPressed, 0, 0, 0, a.key);
}
void onKeyReleased(const void*, ofKeyEventArgs& a) {
    record(ofInputKind::keyReleased, 0, 0, 0, a.key);
}
void onWindowResized(const void*, ofResizeEventArgs& a) {
    record(ofInputKind::windowResized, a.width, a.height, 0, 0);
}

// Adds or removes the recorder's listeners on the hub.
template <typename Change>
void listen(Change change) {
    change(ofEvents.mouseMoved, Poco::delegate(onMouseMoved));
    change(ofEvents.mouseDragged, Poco::delegate(onMouseDragged));
    change(ofEvents.mousePressed, Poco::delegate(onMousePressed));
    change(ofEvents.mouseReleased, Poco::delegate(onMouseReleased));
    change(ofEvents.keyPressed, Poco::delegate(onKeyPressed));
    change(ofEvents.keyReleased, Poco::delegate(onKeyReleased));
    change(ofEvents.windowResized, Poco::delegate(onWindowResized));
}

// The file is closed (and the close checked) in the exit sequence, before the exit status is
// taken.
void onExit(const void*, ofEventArgs&) { ofStopInputRecording(); }

void stopListening() {
    listen([](auto& event, auto delegate) { event -= delegate; });
    ofEvents.exit -= Poco::delegate(onExit);
}

}  // namespace

// ---- Recording -------------------------------------------------------------------------------

bool ofStartInputRecording(const std::string& path, std::string& error) {
    ofStopInputRecording();
    FILE* file = fopen(path.c_str(), "w");
    if (!file) {
        error = path + ": cannot record input there: " + strerror(errno);
        return false;
    }
    recording = file;
    recordingPath = path;
    listen([](auto& event, auto delegate) { event += delegate; });
    ofEvents.exit += Poco::delegate(onExit);
    writeLine("# input recorded from a live run: FRAME EVENT ARGUMENTS (see ofInputScript.h)");
    return true;
}

void ofStopInputRecording() {
    if (recording && !closeRecording()) reportFailure("close", errno);
}
