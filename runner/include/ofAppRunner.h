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
#pragma once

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

// Takes ownership of app and DELETES it when the program ends, so app must come from new (a
// sketch on the stack or in static storage aborts at exit with "free(): invalid pointer"). app
// may be null: the frame loop then runs with no sketch. Installs the handlers for SIGINT, SIGTERM
// and SIGHUP, seeds the random generator (with OF_SEED when given), restarts the elapsed-time
// counter and enters the frame loop. Without ofSetupOpenGL first there is no window: one
// OF_ERROR line, and it returns.
void ofRunApp(ofBaseApp* app);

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
