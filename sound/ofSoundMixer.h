// ofSoundMixer: the voices the players play, added into the stream's output.
//
// A player starts voices over a decoded sound already at the stream's rate and speed (the
// player resamples; the mix only steps one frame per frame), and changes them by its own
// address. The table has a fixed size (64 voices) and a mutex held only for the time of a mix or
// of a change, so the audio thread never allocates and never waits long.
//
// Gains: volume v and pan p (-1 left .. 1 right) give the left output channel v * min(1, 1 - p)
// and the right v * min(1, 1 + p) on a stereo stream: a mono sound goes to both, a stereo one
// channel by channel. On other layouts output channel k plays the sound's channel k modulo its
// channel count at v (a mono stream: the mean of the sound's channels).
#pragma once

#include <cstdint>

struct ofSoundData;

constexpr int OF_SOUND_MAX_VOICES = 64;

struct ofSoundVoiceSettings {
    float volume = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    bool paused = false;
};

// A new voice of owner over sound from frame start; false when every voice is taken.
bool ofSoundVoiceStart(const void* owner, const ofSoundData* sound, int64_t start,
                       const ofSoundVoiceSettings& settings);
// Ends every voice of owner.
void ofSoundVoiceStopAll(const void* owner);
// New settings for every voice of owner.
void ofSoundVoiceApply(const void* owner, const ofSoundVoiceSettings& settings);
// Every voice of owner now plays sound (the same one at another speed), at its position scaled
// by scale.
void ofSoundVoiceReplace(const void* owner, const ofSoundData* sound, double scale);
// The newest voice of owner: whether it is still playing, and its frame. False if none.
bool ofSoundVoicePosition(const void* owner, int64_t& frame);
// Moves every voice of owner to frame.
void ofSoundVoiceSeek(const void* owner, int64_t frame);
int ofSoundVoicesPlaying();

// Adds every voice into out (frames frames of channels), advancing them.
void ofSoundMixVoices(float* out, int frames, int channels);
