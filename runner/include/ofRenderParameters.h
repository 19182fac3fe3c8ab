// ofRenderParameters: the parameters a render is made with, so any output can be made again.
//
//     void setup() override {
//         all.add(speed);
//         ofSetRenderParameters(all);
//     }
//
// With a group registered (from main or setup), a run with OF_PARAMS=FILE (ofrender --params
// FILE) loads FILE into it right after setup, before the first update: a file that cannot be
// read or does not fit the group (ofParameter.h) ends the program with one line on standard
// error and status 2, before anything is drawn. A render with output then writes what it used
// beside that output: OF_OUT=DIR gets DIR/render.json, OF_VIDEO=FILE gets FILE.json:
//
//     {"seed": 1234, "parameters": {"speed": 1.5, ...}}
//
// The seed is OF_SEED's, or (without OF_SEED) the one the runner drew from the clock and seeded
// with. The record loads as OF_PARAMS itself, and its seed as OF_SEED. Renders of sketches that
// register no group write no record. OF_PARAMS without a registered group is refused the same
// way as a file that does not fit.
#pragma once

#include "ofParameter.h"

// Registers the group (a handle: later additions to it count). Calling it again replaces it.
void ofSetRenderParameters(const ofParameterGroup& group);
