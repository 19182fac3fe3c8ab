/*
 * Plays one decoded sound through the mixer's voices, which are addressed by the player's own
 * pointer. Loading keeps the sound at its file's rate; prepare derives a second copy from it for
 * the stream's rate and the chosen speed, and the voices read that copy. Play and setPosition
 * therefore go through prepare first, and a copy may be freed only once the voices are stopped or
 * moved off it. Volume, pan, loop and pause are kept in the state, pushed to voices already
 * sounding and given to new ones as they start.
 */
#include "ofSoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "ofFileUtils.h"
#include "ofSoundEngine.h"
#include "ofSoundFile.h"
#include "ofSoundMixer.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

struct ofSoundPlayer::State {
    std::string path;                    // as given to load, for the warning lines
    std::unique_ptr<ofSoundData> source; // as decoded
    std::unique_ptr<ofSoundData> playing;// at the stream's rate times the speed; voices read it
    int playingRate = 0;                 // the stream rate playing was made for
    float playingSpeed = 0.0f;           // and the speed
    ofSoundVoiceSettings settings;
    // The speed asked for. It differs from playingSpeed until prepare has made a copy for it, and
    // goes on differing when resampling fails.
    float speed = 1.0f;
    bool bMultiPlay = false;
};

ofSoundPlayer::ofSoundPlayer() : state_(new State) {}

// The voices read a sound that state_ owns, so they are stopped here in the body, before the
// members are destroyed.
ofSoundPlayer::~ofSoundPlayer() { ofSoundVoiceStopAll(this); }

namespace {

// True means the caller has to return: nothing is loaded and the warning is already out.
bool warnUnloaded(const ofSoundPlayer& player, const char* call) {
    if (player.isLoaded()) return false;
    ofLog(OF_WARNING, "ofSoundPlayer::%s: nothing is loaded", call);
    return true;
}

}  // namespace

// ---- Loading --------------------------------------------------------------------------------

bool ofSoundPlayer::load(const std::string& path, bool) {
    // Unloading comes before decoding, so a failed load leaves the player empty instead of holding
    // the previous sound. Settings and speed are not touched and carry over to the next sound.
    unload();
    auto decoded = std::make_unique<ofSoundData>();
    std::string reason;
    if (!ofDecodeSoundFile(ofToDataPath(path), *decoded, reason)) {
        ofLog(OF_WARNING, "ofSoundPlayer::load: %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    state_->path = path;
    state_->source = std::move(decoded);
    return true;
}

bool ofSoundPlayer::isLoaded() const { return state_->source != nullptr; }

void ofSoundPlayer::unload() {
    // Voices first: they read playing, which is freed just below.
    ofSoundVoiceStopAll(this);
    state_->source.reset();
    state_->playing.reset();
    state_->playingRate = 0;
}

// The sound at the stream's rate and the speed, made again when either changed; the voices are
// moved over to it before the old one goes.
bool ofSoundPlayer::prepare() {
    State& s = *state_;
    ofSoundStreamEnsure();
    ofSoundFormat format;
    // A stream with inputs only has nothing to play into, so this fails without a warning, as it
    // does when no stream could be set up.
    if (!ofSoundStreamFormat(format) || format.outputChannels < 1) return false;
    // An exact float comparison is enough, since playingSpeed is a plain copy of speed.
    if (s.playing && s.playingRate == format.sampleRate && s.playingSpeed == s.speed) return true;
    auto made = std::make_unique<ofSoundData>();
    // Frames made per source frame: a 22050 Hz sound on a 44100 Hz stream gives 2.0 at speed 1,
    // and 1.0 at speed 2, where a plain copy will do.
    const double ratio = static_cast<double>(format.sampleRate) / (s.source->sampleRate * static_cast<double>(s.speed));
    std::string reason;
    if (ratio == 1.0) {
        *made = *s.source;
    } else if (!ofResampleSound(*s.source, ratio, format.sampleRate, *made, reason)) {
        ofLog(OF_WARNING, "ofSoundPlayer: %s at speed %g: %s", s.path.c_str(), s.speed, reason.c_str());
        // The old copy with its rate and speed stays in place, so voices reading it go on, and the
        // next prepare tries again.
        return false;
    }
    // New length over old length, to keep sounding voices at the same point of the sound: going
    // from speed 1 to 2 halves the frames, the scale is 0.5, and old frame 1000 corresponds to new
    // frame 500.
    const double scale = s.playing && s.playing->frames() > 0
                             ? static_cast<double>(made->frames()) / static_cast<double>(s.playing->frames())
                             : 1.0;
    // The address handed over stays good after the move below: only the owner changes, not the
    // object.
    ofSoundVoiceReplace(this, made.get(), scale);
    s.playing = std::move(made);  // the old one is no longer read by any voice
    s.playingRate = format.sampleRate;
    s.playingSpeed = s.speed;
    return true;
}

// ---- Playing --------------------------------------------------------------------------------

void ofSoundPlayer::play() {
    // The check has to come first, because prepare reads the source without testing it.
    if (warnUnloaded(*this, "play") || !prepare()) return;
    // Done after prepare, so a play that fails there does not cut off what is sounding.
    if (!state_->bMultiPlay) ofSoundVoiceStopAll(this);
    if (!ofSoundVoiceStart(this, state_->playing.get(), 0, state_->settings)) {
        ofLog(OF_WARNING, "ofSoundPlayer::play: %s: all %d voices are playing", state_->path.c_str(),
              OF_SOUND_MAX_VOICES);
    }
}

void ofSoundPlayer::stop() { ofSoundVoiceStopAll(this); }

void ofSoundPlayer::apply() { ofSoundVoiceApply(this, state_->settings); }

void ofSoundPlayer::setPaused(bool paused) {
    state_->settings.paused = paused;
    apply();
}

void ofSoundPlayer::setLoop(bool loop) {
    state_->settings.loop = loop;
    apply();
}

void ofSoundPlayer::setMultiPlay(bool multiPlay) { state_->bMultiPlay = multiPlay; }

void ofSoundPlayer::setVolume(float volume) {
    // Infinity would pass the clamp below, which has no upper bound: 2.5 stays 2.5, -1 becomes 0.
    if (!std::isfinite(volume)) {
        ofLog(OF_WARNING, "ofSoundPlayer::setVolume: %g is not a volume; it stays %g", volume,
              state_->settings.volume);
        return;
    }
    state_->settings.volume = std::max(0.0f, volume);
    apply();
}

void ofSoundPlayer::setPan(float pan) {
    // Without this test a NaN would come out of the clamp below as 1.
    if (!std::isfinite(pan)) {
        ofLog(OF_WARNING, "ofSoundPlayer::setPan: %g is not a pan; it stays %g", pan, state_->settings.pan);
        return;
    }
    state_->settings.pan = std::max(-1.0f, std::min(1.0f, pan));
    apply();
}

void ofSoundPlayer::setSpeed(float speed) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. Zero
    // must stay out because prepare divides by the speed.
    if (!(speed > 0.0f && speed <= 32.0f)) {
        ofLog(OF_WARNING, "ofSoundPlayer::setSpeed: %g is not a speed in (0, 32]; it stays %g", speed,
              state_->speed);
        return;
    }
    state_->speed = speed;
    // With no copy made yet there is nothing to convert; the first play or setPosition makes it at
    // this speed.
    if (isLoaded() && state_->playing) prepare();
}

void ofSoundPlayer::setPosition(float share) {
    if (warnUnloaded(*this, "setPosition") || !prepare()) return;
    if (!std::isfinite(share)) share = 0.0f;
    share = std::max(0.0f, std::min(1.0f, share));
    // The share is taken of the copy the voices read, so it means the same at any speed: 0.25 of
    // 88200 frames seeks to frame 22050.
    ofSoundVoiceSeek(this, static_cast<int64_t>(share * static_cast<double>(state_->playing->frames())));
}

float ofSoundPlayer::getPosition() const {
    int64_t frame = 0;
    // Zero also stands for a player with no copy yet or with no voice to ask, so it does not prove
    // that a sound is at its start.
    if (!state_->playing || state_->playing->frames() == 0 || !ofSoundVoicePosition(this, frame)) return 0.0f;
    return static_cast<float>(static_cast<double>(frame) / static_cast<double>(state_->playing->frames()));
}

bool ofSoundPlayer::isPlaying() const {
    int64_t frame = 0;
    return ofSoundVoicePosition(this, frame);
}

float ofSoundPlayer::getVolume() const { return state_->settings.volume; }
float ofSoundPlayer::getPan() const { return state_->settings.pan; }
float ofSoundPlayer::getSpeed() const { return state_->speed; }

float ofSoundPlayer::getDuration() const {
    const ofSoundData* s = state_->source.get();
    // Uses the source and its own rate, so the speed has no effect: 88200 frames at 44100 Hz are 2
    // seconds, also at speed 2.
    return s ? static_cast<float>(static_cast<double>(s->frames()) / s->sampleRate) : 0.0f;
}
