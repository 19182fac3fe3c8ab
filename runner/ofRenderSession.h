// ofRenderSession: one render of the headless window, from its first frame to its summary.
//
// The run options describe a render (OF_FRAMES, OF_OUT, OF_VIDEO ...); the session carries it
// out on the window's frame and end callbacks: each finished frame goes to the render output
// (ofRenderOutput.h), a progress line (frames done of N, frames per second, time left) is kept
// on standard error when that is a terminal and the frame count is known, and one summary line
// is written at the end:
//
//     render: 300 frames of 1024x768 in 4.12 s (72.8 fps), 300 PNGs in frames
//
// With OF_SVG or OF_PDF the frames are recorded as vectors too (ofVectorRecording.h): an SVG
// begun before each frame and written after it, or one PDF whose pages are the frames, written
// at the end; the summary says ", 300 SVGs" or ", PDF of 300 pages in out.pdf". A file that
// cannot be made at the start ends the render before its first frame (status 2); one that
// cannot be written later is one line, and the render's status is 1.
//
// The size is the frames' own, the headless window's surface, whatever size scripted resizes
// had the sketch see. When input-script events were left unplayed (the script goes on past the
// last frame rendered, or the sketch ended first), one warning follows on standard output:
//
//     OF_WARNING: OF_INPUT: 3 script events never played: the render ended after frame 120
//
// The end comes once, whichever way the render ends: the frame limit or a signal (the window's
// end callback), the sketch ending the program itself (an exit handler), or an exception that
// nobody caught (the terminate handler); each time every frame queued so far is written first.
#pragma once

#include <string>

#include "ofAppEGLWindow.h"
#include "ofRenderOutput.h"
#include "ofSoundFrames.h"

// Sound: the stream follows the frames (ofSoundRender.h) for the whole session; with OF_AUDIO its
// output is written as a WAV, and a video gets it as its audio track (through a WAV beside the
// video when OF_AUDIO is not given) whenever the sketch had a stream open at the first frame or
// OF_AUDIO was given.
// The summary line then names the WAV and its length in samples.
struct ofRenderSessionSettings {
    int frames = 0;                 // frames the render has, for the progress line; 0: not known
    ofRenderOutputSettings output;  // where frames go; no folder and no video: only drawn.
                                    // The session fills in the size and the rate from the window.
    std::string svgPattern;         // OF_SVG: an SVG a frame, named by this pattern (checked)
    std::string pdf;                // OF_PDF: the frames as the pages of one PDF
    std::string audio;              // the WAV to write; empty: none
    std::string audioInput;         // the sound file played into audioReceived; empty: none
    ofSoundFrameRate fps;           // the window's rate as an exact fraction
};

// Starts the session on an open headless window: takes its frame and end callbacks, starts the
// output and installs the exit and terminate handlers that finish it. False, with a line for the
// user in error, when the output cannot start; nothing is left running then.
bool ofBeginRenderSession(ofAppEGLWindow& window, const ofRenderSessionSettings& settings,
                          std::string& error);
