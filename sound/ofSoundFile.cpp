/*
 * Moves sound between files and interleaved float samples. A whole-file decode picks libmpg123 or
 * libsndfile by the file's name, appends chunks up to a fixed limit and zeroes values that are not
 * finite; ofResampleSound can then convert the result to another rate. The reader pulls blocks
 * from an open file and pads them with zeros after the end. The writer appends to a temporary file
 * that close() renames into place, so the target path changes only when everything was written.
 * Opening, decoding, resampling and closing explain a failure in a reason text.
 */
#include "ofSoundFile.h"

#include <mpg123.h>
#include <sndfile.h>
#include <soxr.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// ---- State ----------------------------------------------------------------------------------
// Readers and writers keep their state in their File records; decoding keeps none.

struct ofSoundFileReader::File {
    SNDFILE* handle = nullptr;
    SF_INFO info{};
    // Set by the first short read; from then on read() gives zeros without going back to
    // libsndfile.
    bool bEnded = false;
};

struct ofSoundFileWriter::File {
    SNDFILE* handle = nullptr;
    std::string path;       // where the finished file goes
    std::string temporary;  // what is written meanwhile
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    // Stays set after one short write, so write() refuses more and close() discards the temporary
    // file instead of renaming it.
    bool bFailed = false;
};

namespace {

constexpr int64_t kChunkFrames = 16384;

// Folds only the ASCII capitals of text, so suffix must be given in lower case: "SONG.MP3" matches
// ".mp3".
bool endsWithNoCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        const char a = text[text.size() - n + i];
        if ((a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) != suffix[i]) return false;
    }
    return true;
}

bool checkFormat(int channels, int rate, std::string& reason) {
    if (channels < 1 || channels > 64) {
        reason = "it has " + std::to_string(channels) + " channels (1 to 64 are played)";
        return false;
    }
    if (rate < 1 || rate > 768000) {
        reason = "its sample rate " + std::to_string(rate) + " Hz is not one from 1 to 768000";
        return false;
    }
    return true;
}

bool decodeWithSndfile(const std::string& path, ofSoundData& out, std::string& reason) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        reason = sf_strerror(nullptr);
        return false;
    }
    bool ok = checkFormat(info.channels, info.samplerate, reason);
    std::vector<float> chunk;
    // The channel count has passed checkFormat, so the chunk is at most 16384 * 64 floats whatever
    // the header says.
    if (ok) chunk.resize(static_cast<size_t>(kChunkFrames * info.channels));
    while (ok) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), kChunkFrames);
        // The end of the data and a read error both stop here, and the samples read so far are
        // kept.
        if (got <= 0) break;
        // Tested before the append, so out never grows past the limit. It counts samples, not
        // time: 172800000 is 30 minutes of 48 kHz stereo but an hour of mono.
        if (static_cast<int64_t>(out.samples.size()) + got * info.channels > OF_SOUND_MAX_SAMPLES) {
            reason = "it is longer than the 30 minutes of 48 kHz stereo a player holds";
            ok = false;
            break;
        }
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    sf_close(file);
    out.channels = info.channels;
    out.sampleRate = info.samplerate;
    return ok;
}

bool decodeMp3(const std::string& path, ofSoundData& out, std::string& reason) {
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        reason = mpg123_plain_strerror(error);
        return false;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Drops the decoder's default formats, then allows just float output at the listed rates, so
    // the bytes it delivers can be counted as floats below.
    mpg123_format_none(handle);
    const long rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    for (long rate : rates) mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    bool ok = mpg123_open(handle, path.c_str()) == MPG123_OK;
    if (!ok) reason = mpg123_strerror(handle);
    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * 2));
    while (ok) {
        size_t done = 0;
        const int status = mpg123_read(handle, chunk.data(), chunk.size() * sizeof(float), &done);
        // libmpg123 announces the format before the first samples. Until then channels stays 0,
        // which is how the check after the loop knows that no audio frame was found.
        if (status == MPG123_NEW_FORMAT) {
            mpg123_getformat(handle, &rate, &channels, &encoding);
            continue;
        }
        const size_t n = done / sizeof(float);
        if (static_cast<int64_t>(out.samples.size() + n) > OF_SOUND_MAX_SAMPLES) {
            reason = "it is longer than the 30 minutes of 48 kHz stereo a player holds";
            ok = false;
            break;
        }
        // Appended before the status is examined, since the call that reports the end or an error
        // may still have delivered samples.
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
        if (status == MPG123_DONE) break;
        if (status != MPG123_OK) {
            if (out.samples.empty()) {
                reason = mpg123_strerror(handle);
                ok = false;
            }
            break;  // a damaged tail: what decoded before it stays
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    if (ok && channels == 0) {
        reason = "no MPEG audio frame found";
        ok = false;
    }
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    return ok;
}

}  // namespace

// ---- Decoding -------------------------------------------------------------------------------

bool ofDecodeSoundFile(const std::string& path, ofSoundData& out, std::string& reason) {
    // Cleared first and again on failure, so a caller never sees the partial samples a failed
    // decoder leaves in out.
    out = ofSoundData();
    if (access(path.c_str(), R_OK) != 0) {
        reason = std::string("cannot read it: ") + strerror(errno);
        return false;
    }
    // Runs once per process, on the first call that gets this far. If it fails, MP3 files go to
    // libsndfile as well.
    static const bool bMpg123Ready = mpg123_init() == MPG123_OK;
    const bool bMp3 = endsWithNoCase(path, ".mp3");
    bool ok = bMp3 && bMpg123Ready ? decodeMp3(path, out, reason) : decodeWithSndfile(path, out, reason);
    if (ok && out.samples.empty()) {
        reason = "it holds no samples";
        ok = false;
    }
    if (ok) {
        for (float& sample : out.samples) {
            if (!std::isfinite(sample)) sample = 0.0f;  // a float file may carry NaN or inf
        }
    }
    if (!ok) out = ofSoundData();
    return ok;
}

bool ofResampleSound(const ofSoundData& sound, double ratio, int outputRate, ofSoundData& out,
                     std::string& reason) {
    // Written as a negated range so that a NaN ratio fails too.
    if (!(ratio > 0.0 && ratio <= 1000.0) || sound.channels < 1) {
        reason = "the resampling ratio is not in (0, 1000]";
        return false;
    }
    // Room for the rounded-up length plus one frame: 1000 frames at ratio 1.5 get 1501. The size
    // is compared as a double, before any cast to an integer, and the surplus is cut off once soxr
    // reports how many frames it made.
    const double frames = std::ceil(static_cast<double>(sound.frames()) * ratio) + 1.0;
    if (frames * sound.channels > static_cast<double>(OF_SOUND_MAX_SAMPLES)) {
        reason = "the resampled sound would be longer than a player holds";
        return false;
    }
    ofSoundData result;
    result.channels = sound.channels;
    result.sampleRate = outputRate;
    result.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(sound.channels));
    size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // Only the quotient of the two rates matters here, so the input counts as 1.0 and the output
    // as ratio; outputRate is merely recorded in the result.
    const soxr_error_t error = soxr_oneshot(1.0, ratio, static_cast<unsigned>(sound.channels),
                                            sound.samples.data(), static_cast<size_t>(sound.frames()), nullptr,
                                            result.samples.data(), static_cast<size_t>(frames), &done,
                                            &io, &quality, nullptr);
    if (error) {
        reason = std::string("libsoxr: ") + error;
        return false;
    }
    result.samples.resize(done * static_cast<size_t>(sound.channels));
    // Assigned only on success and after the input was read, so a failure leaves out as it was,
    // and out may be the same object as sound.
    out = std::move(result);
    return true;
}

// ---- Reader ---------------------------------------------------------------------------------

ofSoundFileReader::ofSoundFileReader() : file_(new File) {}

ofSoundFileReader::~ofSoundFileReader() {
    if (file_->handle) sf_close(file_->handle);
}

bool ofSoundFileReader::open(const std::string& path, std::string& reason) {
    // Reopening drops the earlier file. The fresh File clears bEnded and zeroes info, which
    // libsndfile expects before opening for reading.
    if (file_->handle) sf_close(file_->handle);
    *file_ = File();
    file_->handle = sf_open(path.c_str(), SFM_READ, &file_->info);
    if (!file_->handle) {
        reason = sf_strerror(nullptr);
        return false;
    }
    if (!checkFormat(file_->info.channels, file_->info.samplerate, reason)) {
        sf_close(file_->handle);
        file_->handle = nullptr;
        return false;
    }
    return true;
}

int ofSoundFileReader::channels() const { return file_->handle ? file_->info.channels : 0; }

int ofSoundFileReader::sampleRate() const { return file_->handle ? file_->info.samplerate : 0; }

int64_t ofSoundFileReader::read(float* out, int64_t frames) {
    const int channels = this->channels();
    // With no open file, out is left untouched rather than zeroed.
    if (channels == 0 || frames <= 0) return 0;
    sf_count_t got = 0;
    if (!file_->bEnded) {
        got = sf_readf_float(file_->handle, out, frames);
        if (got < 0) got = 0;
        if (got < frames) file_->bEnded = true;
    }
    // Fills what the file did not supply: 512 frames asked for with 200 left gives those 200, then
    // 312 of silence, and a return value of 200.
    std::fill(out + got * channels, out + frames * channels, 0.0f);
    for (int64_t i = 0; i < got * channels; ++i) {
        if (!std::isfinite(out[i])) out[i] = 0.0f;
    }
    return got;
}

// ---- Writer ---------------------------------------------------------------------------------

ofSoundFileWriter::ofSoundFileWriter() : file_(new File) {}

ofSoundFileWriter::~ofSoundFileWriter() {
    // close() clears the handle whether it succeeds or fails, so one still set means an unfinished
    // file, which is closed and removed.
    if (file_->handle) {
        sf_close(file_->handle);
        unlink(file_->temporary.c_str());
    }
}

bool ofSoundFileWriter::open(const std::string& path, int channels, int sampleRate,
                             std::string& reason) {
    // An open writer is tested first, so the new format is not even checked and the file in
    // progress carries on undisturbed.
    if (file_->handle || !checkFormat(channels, sampleRate, reason)) {
        if (file_->handle) reason = "already open";
        return false;
    }
    file_->path = path;
    // In the same directory as path, so the rename stays within one file system; the process id
    // keeps two processes writing the same path apart.
    file_->temporary = path + ".incomplete-" + std::to_string(getpid()) + ".wav";
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    file_->handle = sf_open(file_->temporary.c_str(), SFM_WRITE, &info);
    if (!file_->handle) {
        reason = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // No PEAK chunk: it carries the time of writing, and the same render must give the same bytes.
    sf_command(file_->handle, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    file_->channels = channels;
    file_->sampleRate = sampleRate;
    return true;
}

bool ofSoundFileWriter::isOpen() const { return file_->handle != nullptr; }
int ofSoundFileWriter::channels() const { return file_->channels; }
int ofSoundFileWriter::sampleRate() const { return file_->sampleRate; }
int64_t ofSoundFileWriter::framesWritten() const { return file_->frames; }

bool ofSoundFileWriter::write(const float* samples, int64_t frames) {
    if (!file_->handle || file_->bFailed) return false;
    if (frames <= 0) return true;
    if (sf_writef_float(file_->handle, samples, frames) != frames) file_->bFailed = true;
    file_->frames += frames;
    return !file_->bFailed;
}

bool ofSoundFileWriter::close(std::string& reason) {
    if (!file_->handle) {
        reason = "not open";
        return false;
    }
    // Buffered data and the final header may be written only here, so this result counts as much
    // as those of the writes.
    const bool closed = sf_close(file_->handle) == 0;
    file_->handle = nullptr;
    if (file_->bFailed || !closed) {
        reason = "writing " + file_->path + " failed (the disk full?)";
        unlink(file_->temporary.c_str());
        return false;
    }
    // Replaces an existing file at path in one step; until then the older one remains whole.
    if (std::rename(file_->temporary.c_str(), file_->path.c_str()) != 0) {
        reason = "cannot put " + file_->path + " in place: " + strerror(errno);
        unlink(file_->temporary.c_str());
        return false;
    }
    return true;
}
