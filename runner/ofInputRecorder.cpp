#include "ofInputRecorder.h"

#include <Poco/Delegate.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ofEvents.h"
#include "ofFrameLoop.h"
#include "ofInputScript.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

FILE* recording = nullptr;  // the file a live run is recorded into; null when not recording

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
    fprintf(recording, "%s\n", ofFormatInputEvent(event).c_str());
    fflush(recording);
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

}  // namespace

// ---- Recording -------------------------------------------------------------------------------

bool ofStartInputRecording(const std::string& path, std::string& error) {
    ofStopInputRecording();
    FILE* file = fopen(path.c_str(), "w");
    if (!file) {
        error = path + ": cannot record input there: " + strerror(errno);
        return false;
    }
    fprintf(file,
            "# input recorded from a live run: FRAME EVENT ARGUMENTS (see ofInputScript.h)\n");
    fflush(file);
    recording = file;
    listen([](auto& event, auto delegate) { event += delegate; });
    return true;
}

void ofStopInputRecording() {
    if (!recording) return;
    listen([](auto& event, auto delegate) { event -= delegate; });
    fclose(recording);
    recording = nullptr;
}
