// ofInputPlayer: plays an input script (ofInputScript.h) into the frame loop.
//
// Each line's input goes to the frame loop's delivery as it stands (the record is the loop's own,
// app/ofInput.h), so a scripted event takes exactly the path a real one takes: the sketch, then
// the core events (mouse input still waits for the first frame, and Escape still ends the
// sketch).
//
// The runner hands the player the script that OF_INPUT names and plays it from the headless
// window's input callback, with the number of the frame about to be drawn, after that frame's
// idle pass and before its display pass, which is where GLUT delivers window-system input too.
#pragma once

#include <cstddef>
#include <vector>

#include "ofInputScript.h"

// Where played input goes: the frame loop's guarded delivery, or a harness of its own.
using ofInputDelivery = void (*)(const ofInput& input);

// Replaces the script to play (events in file order, as ofParseInputScript gives them) and
// starts it from its first event.
void ofSetInputScript(std::vector<ofInputEvent> events);

// Whether a script has been set and not all of it delivered.
bool ofInputScriptPending();

// How many of the script's events have not been delivered (yet): at the end of a render, the
// ones it never reached.
size_t ofInputEventsUndelivered();

// Delivers, in file order, every event not yet delivered whose frame is at most frame (the frame
// about to be drawn, from 1). A delivery that ends the process (Escape) ends the playing too.
void ofPlayInput(int frame, ofInputDelivery deliver);
