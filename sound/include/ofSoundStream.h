// ofSoundStream: the sketch's sound, in and out, through the one audio stream.
//
//     void setup() { ofSoundStreamSetup(2, 0, 44100, 512, 4); }   // stereo out, no input
//     void audioRequested(float* out, int bufferSize, int nChannels) {
//         for (int i = 0; i < bufferSize; ++i)                    // fill it, interleaved
//             out[i * nChannels] = out[i * nChannels + 1] = 0.2f * sinf(phase += step);
//     }
//
// Once set up, the stream asks for a buffer at a time: the sketch's audioReceived (with what the
// input heard, when it has input channels), then the hub's audioReceived event; the sketch's
// audioRequested (the buffer zeroed first), then the hub's audioRequested event; then what the
// sound players play (ofSoundPlayer.h) is added in. Without a stream nothing calls them.
//
// THE THREADING RULE. audioReceived, audioRequested and the two audio events run on the audio
// thread, not the main thread, while update and draw go on. Share nothing with them except
// through ofAudioValue and ofAudioRing (ofSoundShared.h) or your own atomics; never allocate,
// lock, log or do file work in them, which could make the sound stutter. The buffers are valid
// only during the call. An exception thrown by them ends the program through the exit sequence
// as any other callback's does (one OF_FATAL_ERROR line, status 1); the stream plays silence
// meanwhile. In a headless render there is no audio thread: the stream runs on the main thread
// after each frame's draw (ofSoundRender below), the rule stays the same.
//
// The device: PulseAudio's default, else ALSA's, else, with no audio device at all, one line
// says so and the stream runs on a timer at the same pace without sound (the null device), so
// the sketch still works. ofSoundStreamListDevices prints the devices there are;
// ofSoundStreamSetDeviceID chooses one before setup.
//
// Misuse gets one warning line and a safe result: no channels at all, a sample rate outside
// 1..384000 Hz or a buffer size outside 1..16384 frames set nothing up (any stream before stays
// closed); 1..64 buffers (others are clamped, with a line); at most 64 channels each way.
// ofSoundStreamStop called from inside the stream's own callback stops it after that buffer;
// ofSoundStreamClose there does the same with a line (the close itself comes at the next setup
// or at exit), and ofSoundStreamSetup there is refused with a line. The stream is closed at the
// exit event, before the sketch is deleted.
#pragma once

#include <cstdint>

class ofBaseApp;

// Opens (after closing any stream before) and starts the stream for app's callbacks; the
// overload without app serves the sketch that is running.
void ofSoundStreamSetup(int nOutputChannels, int nInputChannels, ofBaseApp* app,
                        int sampleRate = 44100, int bufferSize = 512, int nBuffers = 4);
void ofSoundStreamSetup(int nOutputChannels, int nInputChannels, int sampleRate = 44100,
                        int bufferSize = 512, int nBuffers = 4);
void ofSoundStreamStart();
void ofSoundStreamStop();
void ofSoundStreamClose();

// Prints the audio devices there are, one line each: "  <id>: <name> (<out> out, <in> in) [API]",
// PulseAudio's first, then ALSA's (each numbered from 0).
void ofSoundStreamListDevices();
// The device of the next setup, by the id ofSoundStreamListDevices shows; -1: the default. The
// id counts in PulseAudio's list while its server answers (and in ALSA's when the stream falls
// back to it); an id past the list, or a device without the channels asked for there, gives
// the default device (or the next API's).
void ofSoundStreamSetDeviceID(int deviceId);

// What the stream is doing, for a sketch's status line or a test.
struct ofSoundStreamInfo {
    bool open = false;        // set up, not closed
    bool running = false;     // started, not stopped
    bool nullDevice = false;  // on the timer for want of a device
    bool frameDriven = false; // driven by a headless render's frames
    int outputChannels = 0;
    int inputChannels = 0;
    int sampleRate = 0;
    int bufferSize = 0;       // frames per buffer, as the device granted
    uint64_t buffers = 0;     // buffers processed since setup
    uint64_t underruns = 0;   // buffers the device reported it had to make up
    char device[160] = {};    // "[API] name" of the device playing; empty on the null device
};
ofSoundStreamInfo ofSoundStreamGetInfo();
