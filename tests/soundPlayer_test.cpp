// ofSoundPlayer, the mix and the spectrum, through the stream as a headless render drives it:
// the test calls the stream's buffer itself, on this thread, and reads what came out. The
// sound files are real: written with libsndfile, encoded to Ogg and MP3 by ffmpeg.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "LogText.h"
#include "TempFolder.h"
#include "ofBaseApp.h"
#include "ofSoundEngine.h"
#include "ofSoundMixer.h"
#include "ofSoundPlayer.h"
#include "ofSoundRender.h"
#include "ofSoundAnalysis.h"
#include "ofSoundStream.h"

namespace {

// Sounds are written and streams opened at this one rate, so at speed 1 a source frame matches an
// output frame and samples can be compared by index.
constexpr int kRate = 44100;

// One second of two mixed tones with a little noise, as 16-bit samples.
std::vector<short> sourceSamples() {
    std::vector<short> samples(kRate);
    // A fixed seed with wrapping 32-bit arithmetic gives the same noise on every run.
    uint32_t state = 7;
    for (size_t i = 0; i < samples.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const double t = static_cast<double>(i) / kRate;
        // The peak cannot pass 0.4 + 0.3 + 0.005 = 0.705, since the noise term spans -0.005 to
        // 0.005. The scaled value therefore always fits a short. The noise takes the generator's
        // high 16 bits, which vary better than its low ones.
        const double value = 0.4 * std::sin(2 * M_PI * 220 * t) + 0.3 * std::sin(2 * M_PI * 330 * t) +
                             0.01 * (static_cast<double>(state >> 16) / 65536.0 - 0.5);
        samples[i] = static_cast<short>(std::lround(value * 32767));
    }
    return samples;
}

// Samples are interleaved, and format joins a container with an encoding, such as WAV with 16-bit
// PCM. True means that every frame was written and the file also closed without error.
bool writeSound(const std::string& path, int format, const std::vector<short>& samples, int channels = 1) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = kRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool ok = sf_writef_short(file, samples.data(), frames) == frames;
    // sf_close stands first so that it runs even after a short write. With ok in front, the short
    // circuit would leave the file open.
    return sf_close(file) == 0 && ok;
}

// The codec goes into the command without quotes, so it can bring options of its own, as
// "libmp3lame -b:a 192k" does. -y overwrites an existing target without asking, and -nostdin keeps
// ffmpeg from reading the test's input.
bool ffmpegEncode(const std::string& from, const std::string& to, const std::string& codec) {
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + from +
                                "' -c:a " + codec + " '" + to + "'";
    return std::system(command.c_str()) == 0;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a player loads it. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The stream as a render has it: frame-driven, stereo (or as asked), small buffers.
class SoundPlayer : public ::testing::Test {
protected:
    // The render begins before any test calls openStream. From then on sound moves forward only
    // when pull or framesUntilStopped asks for a buffer, which makes the results independent of
    // real time.
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        std::string error;
        ASSERT_TRUE(ofSoundRenderBegin(ofSoundRenderSettings(), error)) << error;
    }
    // Each test opens its own stream with its own channels and buffer size, so none may remain for
    // the next test.
    void TearDown() override { ofSoundStreamClose(); }

    void openStream(int channels, int bufferSize = 64, ofBaseApp* app = nullptr) {
        ofSoundStreamSetup(channels, 0, app, kRate, bufferSize, 4);
        ofSoundFormat format;
        ASSERT_TRUE(ofSoundStreamFormat(format));
        channels_ = channels;
        // The buffer holds bufferSize interleaved frames, and the helpers get the frame count back
        // as buffer_.size() / channels_. Both members must therefore change together.
        buffer_.assign(static_cast<size_t>(bufferSize * channels), 0.0f);
    }

    // The stream's next frames, interleaved.
    std::vector<float> pull(size_t frames) {
        std::vector<float> out;
        // Only whole buffers are processed, and the surplus is cut off below. pull(1000) with
        // 64-frame buffers runs 16 of them, 1024 frames, and the last 24 are lost to the caller:
        // the next pull starts after them.
        while (out.size() < frames * channels_) {
            ofSoundProcessBuffer(buffer_.data(), nullptr, static_cast<int>(buffer_.size() / channels_));
            out.insert(out.end(), buffer_.begin(), buffer_.end());
        }
        out.resize(frames * channels_);
        return out;
    }

    // Frames pulled until the player stops (at most limit).
    size_t framesUntilStopped(const ofSoundPlayer& player, size_t limit) {
        // The count grows by whole buffers, so it can exceed the sound's real length by nearly one
        // buffer. The limit ends the loop for a player that never stops.
        size_t frames = 0;
        while (player.isPlaying() && frames < limit) {
            ofSoundProcessBuffer(buffer_.data(), nullptr, static_cast<int>(buffer_.size() / channels_));
            frames += buffer_.size() / channels_;
        }
        return frames;
    }

    TempFolder folder{"soundPlayer"};
    int channels_ = 2;
    std::vector<float> buffer_;
};

// The largest normalised correlation of b against a over lags of up to maxLag frames.
double bestCorrelation(const std::vector<float>& a, const std::vector<float>& b, int maxLag) {
    // No normalised correlation is below -1, so the first lag with a usable overlap replaces this.
    double best = -1.0;
    for (int lag = -maxLag; lag <= maxLag; lag += 1) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            // The index is signed because a negative lag points before the start of b. Pairs
            // outside b are skipped, and the energies cover just the overlap.
            const long j = static_cast<long>(i) + lag;
            if (j < 0 || j >= static_cast<long>(b.size())) continue;
            ab += a[i] * b[static_cast<size_t>(j)];
            aa += a[i] * a[i];
            bb += b[static_cast<size_t>(j)] * b[static_cast<size_t>(j)];
        }
        // Dividing by the root of both energies removes any difference in loudness. The test for
        // zero avoids a division by zero when one side is silent or nothing overlaps.
        if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}

// ---- Decoding -----------------------------------------------------------------------------------

TEST_F(SoundPlayer, WavAndFlacDecodeEqualToTheirSource) {
    const std::vector<short> source = sourceSamples();
    openStream(1);
    for (const auto& [name, format] : {std::pair<const char*, int>{"s.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                       {"s.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeSound(folder.file(name), format, source));
        ofSoundPlayer player;
        ASSERT_TRUE(player.load(folder.file(name)));
        EXPECT_FLOAT_EQ(player.getDuration(), 1.0f);
        player.play();
        // 44100 frames take 690 buffers of 64, or 44160 frames, so the sound has already ended
        // inside the last buffer when the next pull begins.
        const std::vector<float> out = pull(source.size());
        size_t differing = 0;
        // Dividing a 16-bit sample by 32768, a power of two, is exact in a float, so both formats
        // can be compared without a tolerance. Counting the differences gives one failure message
        // instead of thousands.
        for (size_t i = 0; i < source.size(); ++i) differing += out[i] != source[i] / 32768.0f;
        EXPECT_EQ(differing, 0u);
        EXPECT_EQ(pull(64), std::vector<float>(64, 0.0f));  // and nothing after its end
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(SoundPlayer, OggAndMp3MadeFromTheSourceCorrelateWithIt) {
    const std::vector<short> source = sourceSamples();
    ASSERT_TRUE(writeSound(folder.file("s.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    openStream(1);
    std::vector<float> reference(source.size());
    for (size_t i = 0; i < source.size(); ++i) reference[i] = source[i] / 32768.0f;
    for (const auto& [name, codec] : {std::pair<const char*, const char*>{"s.ogg", "libvorbis"},
                                      {"s.mp3", "libmp3lame -b:a 192k"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ffmpegEncode(folder.file("s.wav"), folder.file(name), codec));
        ofSoundPlayer player;
        ASSERT_TRUE(player.load(folder.file(name)));
        // Lossy encoders may pad the sound at its ends, so the length may be off by 0.06 s, about
        // 2646 frames.
        EXPECT_NEAR(player.getDuration(), 1.0f, 0.06f);
        player.play();
        const std::vector<float> out = pull(source.size());
        // An encoder's delay may shift the sound by up to a frame of it.
        EXPECT_GE(bestCorrelation(reference, out, 1200), 0.99);
    }
}

TEST_F(SoundPlayer, BadFilesAreRefusedWithOneLineEach) {
    std::vector<short> source = sourceSamples();
    ASSERT_TRUE(writeSound(folder.file("good.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    std::ifstream in(folder.file("good.wav"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    writeBytes(folder.file("corrupt.wav"), "RIFF\x24\x00\x00\x00WAVEfmt " + std::string(200, '\x7f'));
    writeBytes(folder.file("noise.flac"), std::string(5000, '\x55'));
    writeBytes(folder.file("empty.ogg"), "");
    writeBytes(folder.file("noise.mp3"), std::string(5000, '\x13'));
    // A WAV header with a 16-byte format chunk takes 12 + 24 + 8 = 44 bytes, so this file ends
    // where its samples would start.
    writeBytes(folder.file("header-only.wav"), good.substr(0, 44));
    // The format chunk's channel count (offset 22) and sample rate (offset 24) made hostile.
    auto withField = [&good](size_t offset, std::string value) {
        // Each call edits a copy of the good file. The new value replaces as many bytes as it has,
        // so everything after it keeps its offset.
        std::string bytes = good;
        bytes.replace(offset, value.size(), value);
        return bytes;
    };
    // The length is passed explicitly because a string built from a plain literal would end at the
    // first zero byte.
    writeBytes(folder.file("no-channels.wav"), withField(22, std::string("\0\0", 2)));
    writeBytes(folder.file("rate-0.wav"), withField(24, std::string("\0\0\0\0", 4)));
    // WAV fields are little-endian, so these bytes read 0x3b9aca00, which is 1000000000 Hz.
    writeBytes(folder.file("rate-1e9.wav"), withField(24, std::string("\x00\xca\x9a\x3b", 4)));
    // missing.wav is never written, which covers a file that cannot be opened.
    const char* names[] = {"corrupt.wav", "noise.flac",      "empty.ogg",  "noise.mp3",   "header-only.wav",
                           "missing.wav", "no-channels.wav", "rate-0.wav", "rate-1e9.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ofSoundPlayer player;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(player.load(folder.file(name)));
        player.play();  // nothing loaded: a line of its own
        const std::string log = testing::internal::GetCapturedStdout();
        // One warning comes from the refused load and one from play on the empty player.
        EXPECT_EQ(countWarnings(log), 2) << log;
        EXPECT_NE(log.find(name), std::string::npos) << log;
        EXPECT_FALSE(player.isLoaded());
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(SoundPlayer, HeadersClaimingMoreThanTheFileHoldsGiveWhatIsThere) {
    std::vector<short> source = sourceSamples();
    ASSERT_TRUE(writeSound(folder.file("good.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    std::ifstream in(folder.file("good.wav"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The RIFF and data sizes say 4 GB; the truncated one has a tenth of its samples.
    const size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    std::string huge = bytes;
    // The RIFF size sits at offset 4, after the four-letter id. These bytes read 0xfffffff0, or
    // 4294967280.
    huge.replace(4, 4, "\xf0\xff\xff\xff");
    // A chunk's size follows its four-letter id, hence data + 4, and its samples start at data +
    // 8.
    huge.replace(data + 4, 4, "\xe0\xff\xff\xff");
    writeBytes(folder.file("huge.wav"), huge);
    // 4410 mono samples of two bytes are kept while the header still claims all 44100, so the
    // duration must come out as 0.1 s.
    writeBytes(folder.file("truncated.wav"), bytes.substr(0, data + 8 + 2 * 4410));
    for (const auto& [name, frames] : {std::pair<const char*, int>{"huge.wav", kRate}, {"truncated.wav", 4410}}) {
        SCOPED_TRACE(name);
        ofSoundPlayer player;
        ASSERT_TRUE(player.load(folder.file(name)));
        EXPECT_FLOAT_EQ(player.getDuration(), static_cast<float>(frames) / kRate);
    }
}

// ---- Volume, pan, speed, position ---------------------------------------------------------------

TEST_F(SoundPlayer, VolumeAndPanAreTheGainsTheArithmeticSays) {
    std::vector<short> source(2000, 16384);  // a constant half
    ASSERT_TRUE(writeSound(folder.file("half.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    openStream(2);
    struct Case {
        // Pan only lowers the opposite side and leaves the nearer one at full volume. Volume 2
        // with pan 0.25 gives 0.5 * 2 * 0.75 = 0.75 on the left and 0.5 * 2 = 1 on the right,
        // which also shows that volumes above 1 amplify.
        float volume, pan, left, right;
    } cases[] = {
        {1.0f, 0.0f, 0.5f, 0.5f},   {0.5f, 0.0f, 0.25f, 0.25f}, {1.0f, -1.0f, 0.5f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.5f},   {0.5f, -0.5f, 0.25f, 0.125f}, {2.0f, 0.25f, 0.75f, 1.0f},
        {-3.0f, 0.0f, 0.0f, 0.0f},  {1.0f, 7.0f, 0.0f, 0.5f},   // clamped: volume 0, pan 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // The player lives for one case. If an earlier one were still heard, its voice would add
        // to the values read below.
        ofSoundPlayer player;
        ASSERT_TRUE(player.load(folder.file("half.wav")));
        player.setVolume(c.volume);
        player.setPan(c.pan);
        player.play();
        const std::vector<float> out = pull(1000);
        // Stereo output is interleaved, so 998 and 999 are the left and right samples of frame
        // 499, well inside the 2000-frame sound.
        EXPECT_FLOAT_EQ(out[998], c.left);
        EXPECT_FLOAT_EQ(out[999], c.right);
    }
}

TEST_F(SoundPlayer, SpeedChangesTheDurationByItsFactor) {
    const std::vector<short> source = sourceSamples();
    ASSERT_TRUE(writeSound(folder.file("s.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    openStream(2, 64);
    for (const float speed : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        ofSoundPlayer player;
        ASSERT_TRUE(player.load(folder.file("s.wav")));
        player.setSpeed(speed);
        player.play();
        // The expected counts are 44100, 22050 and 88200 frames, so the limit of 441000 is reached
        // only if the player fails to stop.
        const double frames = static_cast<double>(framesUntilStopped(player, 10 * kRate));
        EXPECT_NEAR(frames, kRate / speed, 64.0);  // within one buffer
    }
}

TEST_F(SoundPlayer, HostileSpeedsAreRefusedWithOneLineAndTheSpeedKept) {
    std::vector<short> source(4410, 1000);
    ASSERT_TRUE(writeSound(folder.file("s.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    openStream(2);
    ofSoundPlayer player;
    ASSERT_TRUE(player.load(folder.file("s.wav")));
    player.setSpeed(1.5f);
    // NaN compares false with everything, so a range check that only looks for values too low or
    // too high would let it through. Negative zero equals zero and must be refused like it.
    for (const float speed : {std::nanf(""), 0.0f, -1.0f, -0.0f, 33.0f, INFINITY}) {
        SCOPED_TRACE(speed);
        testing::internal::CaptureStdout();
        player.setSpeed(speed);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(countWarnings(log), 1) << log;
        EXPECT_EQ(player.getSpeed(), 1.5f);
    }
    player.play();
    // The kept speed must also be the one that plays: 4410 / 1.5 = 2940 frames, give or take one
    // buffer.
    EXPECT_NEAR(static_cast<double>(framesUntilStopped(player, kRate)), 4410 / 1.5, 64.0);
}

TEST_F(SoundPlayer, PositionLoopPauseAndMultiPlay) {
    std::vector<short> source(1000);
    // Each sample is its index times 32, so an output value tells which frame was played. The
    // largest, 999 * 32 = 31968, still fits a short.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<short>(i * 32);
    ASSERT_TRUE(writeSound(folder.file("ramp.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    // Buffers of 50 frames divide the 250 pulled below exactly, so the position is read without
    // any surplus: 250 of 1000 frames is 0.25.
    openStream(1, 50);
    ofSoundPlayer player;
    ASSERT_TRUE(player.load(folder.file("ramp.wav")));
    player.play();
    pull(250);
    EXPECT_FLOAT_EQ(player.getPosition(), 0.25f);
    player.setPosition(0.5f);
    EXPECT_FLOAT_EQ(pull(1)[0], 500 * 32 / 32768.0f);
    player.setPaused(true);
    // A paused player still counts as playing, but its position must not move while these two
    // buffers pass.
    pull(100);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FLOAT_EQ(player.getPosition(), 0.5f + 50.0f / 1000.0f);  // one buffer had the frame above
    player.setPaused(false);
    player.setLoop(true);
    // From frame 550, 5000 more frames take the 1000-frame ramp past its end several times, so
    // only looping can keep it playing.
    pull(5000);
    EXPECT_TRUE(player.isPlaying());  // looping
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    // Multi-play: two voices of the ramp add up; without it, play restarts the one voice.
    player.setLoop(false);
    player.setMultiPlay(true);
    player.play();
    player.play();
    // Both voices started together, so each gives frame 10, worth 320 / 32768, and the mix is
    // their plain sum.
    EXPECT_FLOAT_EQ(pull(11)[10], 2 * 10 * 32 / 32768.0f);
    player.setMultiPlay(false);
    // With multi-play off, play must end both earlier voices before starting again at frame 0.
    // Leftover voices would raise the sample at index 10 and the voice count.
    player.play();
    EXPECT_FLOAT_EQ(pull(11)[10], 10 * 32 / 32768.0f);
    EXPECT_EQ(ofSoundVoicesPlaying(), 1);
}

TEST_F(SoundPlayer, APlayerMixesIntoTheSketchsOwnOutput) {
    struct Constant : ofBaseApp {
        void audioRequested(float* out, int frames, int channels) override {
            for (int i = 0; i < frames * channels; ++i) out[i] = 0.125f;
        }
    } sketch;
    std::vector<short> source(2000, 16384);
    ASSERT_TRUE(writeSound(folder.file("half.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, source));
    openStream(2, 64, &sketch);
    ofSoundPlayer player;
    ASSERT_TRUE(player.load(folder.file("half.wav")));
    player.play();
    const std::vector<float> out = pull(100);
    // The player's 0.5 is added to the sketch's 0.125 without replacing or scaling it. Index 199
    // below is the right channel of the last frame pulled.
    EXPECT_FLOAT_EQ(out[0], 0.625f);
    EXPECT_FLOAT_EQ(out[199], 0.625f);
}

// ---- Spectrum -----------------------------------------------------------------------------------

TEST_F(SoundPlayer, APureTonesSpectrumPeaksInItsBand) {
    struct Tone : ofBaseApp {
        // The phase counts cycles and carries on across buffers and frequency changes, so the tone
        // has no jumps that would spread energy into other bands.
        double frequency = 0, phase = 0;
        void audioRequested(float* out, int frames, int channels) override {
            for (int i = 0; i < frames; ++i, phase += frequency / kRate)
                for (int k = 0; k < channels; ++k) out[i * channels + k] = static_cast<float>(std::sin(2 * M_PI * phase));
        }
    } tone;
    openStream(2, 256, &tone);
    ofSoundGetSpectrum(1);  // from here on the stream keeps what it played
    for (const double frequency : {100.0, 440.0, 1000.0, 5000.0, 15000.0, 21000.0}) {
        SCOPED_TRACE(frequency);
        tone.frequency = frequency;
        // These 16 buffers of 256 frames put the new tone behind the previous one before the
        // spectrum is read.
        pull(4096);
        const int bands = 64;
        const float* spectrum = ofSoundGetSpectrum(bands);
        ASSERT_NE(spectrum, nullptr);
        const int peak = static_cast<int>(std::max_element(spectrum, spectrum + bands) - spectrum);
        // The 64 bands share 0 to 22050 Hz evenly, about 344.5 Hz each. 440 Hz falls in band 1,
        // 5000 Hz in band 14 and 21000 Hz in band 60.
        EXPECT_EQ(peak, static_cast<int>(frequency / (kRate / 2.0) * bands));
        EXPECT_NEAR(spectrum[peak], 1.0f, 0.2f);  // a full-scale sine gives about 1
    }
    testing::internal::CaptureStdout();
    // Asking for 0 bands still returns a pointer to a readable zero, whereas a count that is too
    // large returns null, so callers must check for it. Each request logs one warning.
    EXPECT_EQ(*ofSoundGetSpectrum(0), 0.0f);
    EXPECT_EQ(ofSoundGetSpectrum(1 << 21), nullptr);
    EXPECT_EQ(countWarnings(testing::internal::GetCapturedStdout()), 2);
}

TEST(ofFft, ASineCentredOnABinGivesOneThere) {
    for (const int size : {8, 64, 1024}) {
        ofFft fft(size);
        std::vector<float> samples(static_cast<size_t>(size));
        // The wave makes exactly size / 8 whole cycles, for example 8 cycles over 64 samples, so
        // its energy belongs to one bin. The near-zero neighbours expected below rule out a window
        // inside amplitudes, as that would spread the peak.
        const int bin = size / 8;
        for (int i = 0; i < size; ++i) samples[static_cast<size_t>(i)] = static_cast<float>(std::cos(2 * M_PI * bin * i / size));
        const std::vector<float>& amplitudes = fft.amplitudes(samples.data(), size);
        // Real input gives size / 2 + 1 separate bins, from zero frequency up to half the sample
        // rate.
        ASSERT_EQ(amplitudes.size(), static_cast<size_t>(size / 2 + 1));
        for (int i = 0; i <= size / 2; ++i) EXPECT_NEAR(amplitudes[static_cast<size_t>(i)], i == bin ? 1.0f : 0.0f, 1e-4f) << i;
    }
    testing::internal::CaptureStdout();
    // Unusable sizes are replaced with one warning each instead of failing: 7 becomes 8, 0 becomes
    // 2 and 1048576 becomes 65536.
    ofFft odd(7), none(0), huge(1 << 20);
    EXPECT_EQ(countWarnings(testing::internal::GetCapturedStdout()), 3);
    EXPECT_EQ(odd.size(), 8);
    EXPECT_EQ(none.size(), 2);
    EXPECT_EQ(huge.size(), 65536);
    // The bins follow the corrected size, 8 / 2 + 1 = 5, and a null pointer is accepted even
    // though the count passed with it is 5.
    EXPECT_EQ(odd.amplitudes(nullptr, 5).size(), 5u);  // no samples: all zero
}

}  // namespace
