// ofInputPlayer: plays an input script (ofInputScript.h) into a window through the window's own
// input callbacks, so a scripted event takes exactly the path a real one takes: the window's
// state, then the sketch, then the core events (mouse input still waits for the first frame,
// and Escape still ends the sketch).
//
// The runner hands the player the script that OF_INPUT names; the window calls ofPlayInput with
// the number of the frame it is about to draw, after that frame's idle pass and before its
// display pass, which is where GLUT delivers window-system input too.
#pragma once

#include <vector>

#include "ofInputScript.h"

// A window's input callbacks, shaped as GLUT calls them. The pointer position that GLUT passes
// to key callbacks is the latest one the script gave.
struct ofInputCallbacks {
    void (*resize)(int width, int height);
    void (*keyboard)(unsigned char key, int x, int y);
    void (*keyboardUp)(unsigned char key, int x, int y);
    void (*special)(int key, int x, int y);  // GLUT's special-key code, without OF_SPECIAL_KEY_BASE
    void (*specialUp)(int key, int x, int y);
    void (*passiveMotion)(int x, int y);
    void (*motion)(int x, int y);
    void (*mouse)(int button, int state, int x, int y);  // state GLUT_DOWN 0, GLUT_UP 1
};

// Replaces the script to play (events in file order, as ofParseInputScript gives them) and
// starts it from its first event.
void ofSetInputScript(std::vector<ofInputEvent> events);

// Whether a script has been set and not all of it delivered.
bool ofInputScriptPending();

// Delivers, in file order, every event not yet delivered whose frame is at most frame (the frame
// about to be drawn, from 1). A callback that ends the process (Escape) ends the playing too.
void ofPlayInput(int frame, const ofInputCallbacks& callbacks);
