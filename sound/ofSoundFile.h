// ofSoundFile: sound files in and out, for the players and the render.
//
// Decoding reads a whole file into interleaved float samples: WAV, FLAC, Ogg Vorbis and the
// other formats libsndfile knows, MP3 through libmpg123. The file's own header is never trusted
// for sizes: samples are read in chunks until the data ends, up to a limit, so a header
// claiming more frames than the file holds (or a corrupt one) gives what is really there or a
// reason, never a huge allocation. Writing makes 32-bit float WAV files (bit-exact samples),
// under a temporary name renamed into place when complete; the same samples give the same bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A decoded sound: frames of `channels` interleaved samples at `sampleRate`.
struct ofSoundData {
    std::vector<float> samples;
    int channels = 0;
    int sampleRate = 0;
    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// The longest sound decoded: 30 minutes of 48 kHz stereo, in samples.
constexpr int64_t OF_SOUND_MAX_SAMPLES = 48000LL * 2 * 60 * 30;

// Decodes path. False with a reason (no such file, not a sound, empty, too long ...).
bool ofDecodeSoundFile(const std::string& path, ofSoundData& out, std::string& reason);

// Resamples sound by ratio (output rate / input rate) through libsoxr into out; out's rate is
// outputRate. False with a reason when the ratio is not in (0, 1000] or the result too long.
bool ofResampleSound(const ofSoundData& sound, double ratio, int outputRate, ofSoundData& out,
                     std::string& reason);

// ---- Reading a file as a stream (the render's input) ----------------------------------------

class ofSoundFileReader {
public:
    ofSoundFileReader();
    ~ofSoundFileReader();
    ofSoundFileReader(const ofSoundFileReader&) = delete;
    ofSoundFileReader& operator=(const ofSoundFileReader&) = delete;

    bool open(const std::string& path, std::string& reason);
    int channels() const;
    int sampleRate() const;
    // Reads up to frames frames into out (frames * channels() floats); past the end, zeros.
    // Returns the frames that came from the file.
    int64_t read(float* out, int64_t frames);

private:
    struct File;
    std::unique_ptr<File> file_;
};

// ---- Writing a float WAV ----------------------------------------------------------------------

class ofSoundFileWriter {
public:
    ofSoundFileWriter();
    ~ofSoundFileWriter();  // a writer never closed removes its temporary file
    ofSoundFileWriter(const ofSoundFileWriter&) = delete;
    ofSoundFileWriter& operator=(const ofSoundFileWriter&) = delete;

    // Creates PATH.incomplete-PID.wav beside path. False with a reason.
    bool open(const std::string& path, int channels, int sampleRate, std::string& reason);
    bool isOpen() const;
    int channels() const;
    int sampleRate() const;
    // Appends frames interleaved frames; false once a write failed (the disk full).
    bool write(const float* samples, int64_t frames);
    int64_t framesWritten() const;
    // Completes the file and renames it to path; false with a reason (the temporary removed).
    bool close(std::string& reason);

private:
    struct File;
    std::unique_ptr<File> file_;
};
