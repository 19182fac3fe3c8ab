/*
 * Keeps a fixed table of playing voices and adds them into an output buffer. Callers name their
 * voices by owner, and every outside call that touches the table takes the same mutex, so a change
 * falls between two mixes, never inside one. A voice only points to its sound, so the owner keeps
 * that sound alive until its voices have ended or been stopped or replaced; once
 * ofSoundVoiceStopAll returns, the mixer no longer holds the pointer.
 */
#include "ofSoundMixer.h"

#include <algorithm>
#include <mutex>

#include "ofSoundFile.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

struct Voice {
    const void* owner = nullptr;  // null: free
    const ofSoundData* sound = nullptr;
    int64_t frame = 0;            // next frame to play
    uint64_t started = 0;         // order of starting, to find a player's newest
    ofSoundVoiceSettings settings;
};

struct Mixer {
    Voice voices[OF_SOUND_MAX_VOICES];
    uint64_t nStarted = 0;
    std::mutex mutex;  // guards the voices; held for a mix or a change
};
Mixer mixer;

// Plays frames of one voice into out; returns false when it has ended.
bool mixVoice(Voice& voice, float* out, int frames, int channels) {
    const ofSoundData& sound = *voice.sound;
    const int64_t length = sound.frames();
    const int c = sound.channels;
    const float v = voice.settings.volume, p = voice.settings.pan;
    // Pan only lowers the far side: volume 0.8 and pan 0.5 give left 0.4 and right 0.8.
    const float left = v * std::min(1.0f, 1.0f - p), right = v * std::min(1.0f, 1.0f + p);
    for (int i = 0; i < frames; ++i) {
        // Tested before a frame is read, so a voice that ends exactly with the buffer stays in the
        // table until the next mix. An empty sound ends even when looping; that includes a channel
        // count of 0, before anything is divided by it.
        if (voice.frame >= length) {
            if (!voice.settings.loop || length == 0) return false;
            voice.frame = 0;
        }
        const float* in = &sound.samples[static_cast<size_t>(voice.frame * c)];
        float* o = out + static_cast<size_t>(i) * channels;
        if (channels == 2) {
            o[0] += in[0] * left;
            o[1] += in[c > 1 ? 1 : 0] * right;
        } else if (channels == 1) {
            float sum = 0.0f;
            for (int k = 0; k < c; ++k) sum += in[k];
            o[0] += sum / static_cast<float>(c) * v;
        } else {
            // A stereo sound on four outputs plays as channels 0, 1, 0, 1.
            for (int k = 0; k < channels; ++k) o[k] += in[k % c] * v;
        }
        ++voice.frame;
    }
    return true;
}

}  // namespace

// ---- Voices ---------------------------------------------------------------------------------

bool ofSoundVoiceStart(const void* owner, const ofSoundData* sound, int64_t start,
                       const ofSoundVoiceSettings& settings) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (Voice& voice : mixer.voices) {
        if (voice.owner) continue;
        // The owner must not be null, or the slot would still count as free.
        voice.owner = owner;
        voice.sound = sound;
        voice.frame = std::max<int64_t>(0, start);
        voice.settings = settings;
        voice.started = ++mixer.nStarted;
        return true;
    }
    return false;
}

void ofSoundVoiceStopAll(const void* owner) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (Voice& voice : mixer.voices) {
        if (voice.owner == owner) voice = Voice();
    }
}

void ofSoundVoiceApply(const void* owner, const ofSoundVoiceSettings& settings) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (Voice& voice : mixer.voices) {
        if (voice.owner == owner) voice.settings = settings;
    }
}

void ofSoundVoiceReplace(const void* owner, const ofSoundData* sound, double scale) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (Voice& voice : mixer.voices) {
        if (voice.owner != owner) continue;
        voice.sound = sound;
        // Keeps the place in the sound when its length changes: at scale 0.5, frame 1001 becomes
        // 500, the fraction dropped.
        voice.frame = static_cast<int64_t>(static_cast<double>(voice.frame) * scale);
    }
}

bool ofSoundVoicePosition(const void* owner, int64_t& frame) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    const Voice* newest = nullptr;
    for (const Voice& voice : mixer.voices) {
        // Freed slots are reused, so the start number, not the index, tells which voice is newest.
        // Paused voices count too.
        if (voice.owner == owner && (!newest || voice.started > newest->started)) newest = &voice;
    }
    if (!newest) return false;
    frame = newest->frame;
    return true;
}

void ofSoundVoiceSeek(const void* owner, int64_t frame) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (Voice& voice : mixer.voices) {
        // A negative position becomes 0. One past the end is kept, and the voice then ends or
        // loops to frame 0 when it is next mixed.
        if (voice.owner == owner) voice.frame = std::max<int64_t>(0, frame);
    }
}

int ofSoundVoicesPlaying() {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    int n = 0;
    for (const Voice& voice : mixer.voices) n += voice.owner && !voice.settings.paused;
    return n;
}

void ofSoundMixVoices(float* out, int frames, int channels) {
    if (channels < 1) return;
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (Voice& voice : mixer.voices) {
        // A paused voice keeps its slot and its frame, so it resumes where it stopped.
        if (!voice.owner || voice.settings.paused) continue;
        if (!mixVoice(voice, out, frames, channels)) voice = Voice();
    }
}
