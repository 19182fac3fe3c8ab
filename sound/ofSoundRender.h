// ofSoundRender: the stream in a headless render, driven by the frames instead of a device.
//
// After frame n's draw, ofSoundRenderFrame brings the audio up to floor(n * rate / fps) samples
// (ofSoundFrames.h): the stream is asked for whole buffers of the size the sketch set up, on the
// main thread, and exactly the samples due are written; what a buffer holds beyond them waits
// for the next frame. So frame n's picture and the samples of [(n-1)/fps, n/fps) belong together
// over any number of frames. Players advance the same way, as they are mixed into those buffers.
//
// The output (when a path is given) is a 32-bit float WAV with the stream's channels and rate
// as they are at the first frame (stereo 44100 Hz silence when the sketch set up no stream);
// while no stream runs, or one of another format, silence keeps the count (one warning line for
// a changed format). The input file (any format libsndfile reads) feeds audioReceived buffer by
// buffer: its channel k % its channels goes to input channel k, zeros after its end; a rate other
// than the stream's gets one warning line and is used as it is.
#pragma once

#include <cstdint>
#include <string>

#include "ofSoundFrames.h"

struct ofSoundRenderSettings {
    std::string output;  // WAV to write; empty: the samples are made and dropped
    bool bOutputNeedsStream = false;  // write output only if a stream is open at the first frame
    std::string input;   // sound file for audioReceived; empty: silence
    ofSoundFrameRate fps;
};

// Puts the stream under the frames' control (before the sketch's setup) and opens the input.
// False with a line for the user when the input cannot be read.
bool ofSoundRenderBegin(const ofSoundRenderSettings& settings, std::string& error);

// The audio of frame `frame` (1, 2, ... in order).
void ofSoundRenderFrame(int frame);

// Completes the WAV; false with a line when it could not be written. Safe to call twice.
bool ofSoundRenderEnd(std::string& error);

// Whether the output WAV was written (open since the first frame).
bool ofSoundRenderHasOutput();

// Sample frames written so far, and the WAV's rate and channels (0 before the first frame).
int64_t ofSoundRenderFramesWritten();
int ofSoundRenderSampleRate();
int ofSoundRenderChannels();
