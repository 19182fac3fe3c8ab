// ofAppRunner: starting a sketch and the process-wide window queries.
//
//     int main() {
//         ofAppGlutWindow window;
//         ofSetupOpenGL(&window, 1024, 768, OF_WINDOWED);
//         ofRunApp(new mySketch());   // does not return; the runner owns the sketch
//     }
//
// The sketch is deleted when the program ends, after its exit() callback and the exit event,
// whichever way it ends (Escape, ofExit, a signal, an uncaught exception: see ofExit.h).
//
// The sketch is handed over in one of three ways; each one runs its exit() and its destructor
// exactly once, in that order, at the end:
//
//     ofRunApp(new mySketch());                    // the runner deletes it
//     ofRunApp(std::make_unique<mySketch>());      // the same, said with the type
//     ofRunApp(std::make_shared<mySketch>());      // the runner releases its share
#pragma once

#include <memory>

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"
#include "ofExit.h"  // ofExit, ofExitCallback, ofSetEscapeQuitsApp

// Stores the window and creates it (or enters game mode). Call before ofRunApp. Settings made
// before through the conveniences below (frame rate, title, shape, position, full screen) were
// kept and take effect here: a shape or full screen chosen before is the size and mode the
// window is created with (game mode excepted), so they are in force from the first frame.
// The environment can replace the window and the size (see ofRunOptions.h: OF_HEADLESS renders
// without a display, OF_SIZE sets the size); a bad value there ends the program with status 2.
void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int screenMode);

// Takes ownership of app and DELETES it when the program ends, after its exit(), so app must
// come from new and be owned by nothing else. app may be null: the frame loop then runs with no
// sketch. Installs the handlers for SIGINT, SIGTERM and SIGHUP, seeds the random generator (with
// OF_SEED when given), restarts the elapsed-time counter and enters the frame loop; it does not
// return. Without ofSetupOpenGL first there is no window: one OF_ERROR line ("ofRunApp: no
// window to run the sketch in; ..."), the exit sequence, and the program ends with status 1.
//
// A sketch not made with new runs normally and fails only as the program ends, after its exit()
// and the exit event, when the runner deletes it (glibc's words, then SIGABRT: status 134 in a
// shell):
//   - on the stack of main: "double free or corruption (out)" or "free(): invalid pointer";
//   - a global or a static: "free(): invalid pointer";
//   - owned by something else as well (a static std::unique_ptr's get(), a member of another
//     object): deleted twice, or freed under its owner: "free(): double free detected in
//     tcache 2", a segmentation fault (status 139) as the owner destroys it again, or nothing
//     seen at all while the memory is corrupted.
// Hand such a sketch over with the unique_ptr or shared_ptr form below instead.
void ofRunApp(ofBaseApp* app);

// The same, the ownership said by the type: the sketch is deleted as above.
void ofRunApp(std::unique_ptr<ofBaseApp> app);
// A unique_ptr of the sketch's own class takes the overload above, not a conversion to a
// shared_ptr (both would be conversions, so the call would be ambiguous).
template <typename Sketch>
void ofRunApp(std::unique_ptr<Sketch> app) {
    ofRunApp(std::unique_ptr<ofBaseApp>(std::move(app)));
}

// A shared sketch: the runner holds a share until the exit sequence has run the sketch's exit()
// and the exit event, then releases it; the sketch is deleted then if that was the last share,
// or else with the last one (a share kept in a static: as statics are destroyed). A share kept
// in a local of main is never released, since the program ends inside ofRunApp and exit() does
// not unwind main's stack: hand over the only share (std::make_shared in the call, or
// std::move) for the destructor to run at the end.
void ofRunApp(std::shared_ptr<ofBaseApp> app);

// The window's size in pixels, as cached at creation and on every resize; 0 before a window
// has been set up.
int ofGetWidth();
int ofGetHeight();

// Turns vertical sync of the window on (swap interval 1) or off (0), where the window and the
// display support it; otherwise (no window yet, a headless window) nothing happens.
void ofSetVerticalSync(bool sync);

// ---- Conveniences over the window ----------------------------------------------------------
// Each forwards to the window given to ofSetupOpenGL. Before that, the setters are kept for the
// window (the latest of each wins) and the queries return 0, or what was set (frame rate, mode).
// A frame rate that is NaN or infinite means no limit, as 0 does.

int ofGetFrameNum();
float ofGetFrameRate();
double ofGetLastFrameTime();
void ofSetFrameRate(float targetRate);
int ofGetWindowMode();
void ofSetFullscreen(bool fullscreen);
void ofToggleFullscreen();
void ofSetWindowShape(int width, int height);
void ofSetWindowPosition(int x, int y);
void ofSetWindowTitle(const std::string& title);
void ofHideCursor();
void ofShowCursor();
