// ofSoundFrames: how many samples belong to the frames of a render, exactly.
//
// A render at F frames per second and R samples per second gives frame n the samples of
// [(n-1)/F, n/F): the samples before frame n's end number floor(n * R / F). The frame rate is
// kept as a fraction (59.94 is 2997/50, NTSC's rate 60000/1001), so the count is integer
// arithmetic: no sample is lost or doubled over any number of frames, and frame n's share is
// the difference of two such counts (735 and 736 in turn at 44100 Hz and 59.94 fps).
#pragma once

#include <cstdint>

// A frame rate as the fraction num / den frames per second; both at least 1.
struct ofSoundFrameRate {
    uint64_t num = 60;
    uint64_t den = 1;
};

// The fraction nearest to framesPerSecond with a denominator of at most 1001000 (as ffmpeg reads
// a rate): 60 → 60/1, 59.94 → 2997/50, 60000.0/1001 → 60000/1001. Rates that are not finite
// and above 0 give 60/1.
ofSoundFrameRate ofSoundFrameRateNear(double framesPerSecond);

// The rate in lowest terms; false (out unchanged) when num or den is 0.
bool ofSoundFrameRateReduce(uint64_t num, uint64_t den, ofSoundFrameRate& out);

// floor(frames * sampleRate * fps.den / fps.num), in 128-bit arithmetic: exact for every
// frame count, sample rate and fraction the runtime accepts.
uint64_t ofSoundSamplesUpTo(uint64_t frames, uint64_t sampleRate, ofSoundFrameRate fps);
