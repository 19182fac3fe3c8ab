// ofSoundPlayer: a sound file played into the stream, mixed with the sketch's own output.
//
//     ofSoundPlayer beat;
//     beat.load("beat.ogg");        // WAV, FLAC, Ogg Vorbis (libsndfile), MP3 (libmpg123)
//     beat.setLoop(true);
//     beat.play();                  // opens a stereo 44100 Hz stream if none is set up
//
// The file is decoded whole at load and resampled (libsoxr) to the stream's rate times the
// speed: setSpeed(2) plays an octave up in half the time. Voices are mixed after the sketch's
// audioRequested into the one stream (ofSoundStream.h), on the audio thread or, in a headless
// render, in step with the frames. Volume and pan as ofSoundMixer says: on a stereo stream the
// left channel gets volume * min(1, 1 - pan), the right volume * min(1, 1 + pan).
//
// Everything here is for the main thread. Misuse gets one warning line and leaves the player as
// it was: a file that cannot be decoded (missing, corrupt, truncated to nothing, a header
// claiming more than there is, over 30 minutes), a speed that is not a number in (0, 32]
// (NaN, 0, negative), a position outside 0..1 (clamped), a call on a player with nothing loaded.
#pragma once

#include <memory>
#include <string>

struct ofSoundData;

class ofSoundPlayer {
public:
    ofSoundPlayer();
    ~ofSoundPlayer();  // its voices stop
    ofSoundPlayer(const ofSoundPlayer&) = delete;
    ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

    // Decodes the file (a path, or a name in the data folder); false with a warning line.
    // stream is accepted for compatibility: the file is decoded whole either way.
    bool load(const std::string& path, bool stream = false);
    bool isLoaded() const;
    void unload();

    // From the start; with multi-play a new voice joins the ones playing (64 voices in all),
    // otherwise the one voice starts over.
    void play();
    void stop();
    void setPaused(bool paused);
    void setLoop(bool loop);
    void setMultiPlay(bool multiPlay);
    void setVolume(float volume);  // 0 silent, 1 as decoded; negative is taken as 0
    void setPan(float pan);        // -1 left .. 1 right, clamped
    void setSpeed(float speed);    // (0, 32]: 2 is twice as fast and an octave up
    // The newest voice's place, as a share 0..1 of the sound.
    void setPosition(float share);
    float getPosition() const;

    bool isPlaying() const;  // a voice is playing, paused or not
    float getVolume() const;
    float getPan() const;
    float getSpeed() const;
    // The sound's length in seconds at speed 1 (0 with nothing loaded).
    float getDuration() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    void apply();
    bool prepare();
};
