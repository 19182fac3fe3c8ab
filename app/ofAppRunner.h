// ofAppRunner: starting a sketch and the process-wide window queries.
//
//     int main() {
//         ofAppGlutWindow window;
//         ofSetupOpenGL(&window, 1024, 768, OF_WINDOWED);
//         ofRunApp(new mySketch());   // does not return; the runner owns the sketch
//     }
//
// The sketch is deleted at process exit, after its exit() callback and the exit event.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

// Stores the window and creates it (or enters game mode). Call before ofRunApp.
// The environment can replace the window and the size (see ofRunOptions.h: OF_HEADLESS renders
// without a display, OF_SIZE sets the size); a bad value there ends the program with status 2.
void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int screenMode);

// Takes ownership of app (may be null: the frame loop then runs with no sketch), seeds the
// random generator (with OF_SEED when given), restarts the elapsed-time counter and enters the
// frame loop.
void ofRunApp(ofBaseApp* app);

// The window's size in pixels, as cached at creation and on every resize; 0 before a window
// has been set up.
int ofGetWidth();
int ofGetHeight();

// Turns vertical sync of the current GL context on (swap interval 1) or off (0), where the
// display supports it; otherwise nothing happens.
void ofSetVerticalSync(bool sync);

// The process-exit hook that ofRunApp registers with atexit: the sketch's exit(), the exit
// event, then the sketch's deletion.
void ofExitCallback();

// ---- Conveniences over the window ----------------------------------------------------------
// Each forwards to the window given to ofSetupOpenGL and does nothing (or returns 0) before.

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
