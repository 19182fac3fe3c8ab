// ofSoundEngine: one buffer of the stream, whoever drives it.
//
// The device's thread, the null device's timer and a headless render's frames all call
// ofSoundProcessBuffer; it runs the sketch's callbacks and the hub's audio events, adds the
// players and keeps the latest output for the spectrum. Nothing on the path allocates or locks
// except the players' table (ofSoundMixer.h) for the time of a mix.
#pragma once

#include <cstdint>

// The format of the stream as set up. False when no stream is open.
struct ofSoundFormat {
    int outputChannels = 0;
    int inputChannels = 0;
    int sampleRate = 0;
    int bufferSize = 0;
};
bool ofSoundStreamFormat(ofSoundFormat& out);
bool ofSoundStreamRunning();

// One buffer: input holds bufferSize frames of inputChannels (null: silence), output receives
// frames frames of outputChannels (frames at most the buffer size set up). False when the stream
// was asked to stop from inside the callback (the caller stops driving it).
bool ofSoundProcessBuffer(float* output, const float* input, int frames);

// While on, setup opens no device: the caller (the headless render) drives the stream.
void ofSoundSetFrameDriven(bool enabled);

// Opens a stream of the default format when none is open (a player's first play).
void ofSoundStreamEnsure();

// The latest output, mixed down to mono, newest last: count values (at most 8192) into out. The
// stream keeps it from the first call on (before, zeros), so the spectrum's first call sees
// silence and the next ones what played since.
void ofSoundLatestOutput(float* out, int count);
