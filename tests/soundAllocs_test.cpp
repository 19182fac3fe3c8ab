// Once running, the audio path allocates nothing: on the null device's thread (the sketch's
// callback, the hub's events, a player's voice, the spectrum's history) and in a headless
// render's frames (the buffers, the input file, the WAV being written).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "AllocCounter.h"
#include "TempFolder.h"
#include "ofBaseApp.h"
#include "ofSoundPlayer.h"
#include "ofSoundRender.h"
#include "ofSoundStream.h"

namespace {

// Stands in for a sketch with sound: it fills each output buffer with a sine and, from inside the
// callback, notes the calling thread's allocation count at the 20th and the 200th buffer. The
// counter is per thread, so a reading taken in the test body would miss the audio thread.
struct Synth : ofBaseApp {
    std::atomic<int> buffers{0};
    // -1 means not reached yet. at20 is stored before at200, so whoever sees at200 set can rely on
    // both.
    std::atomic<int64_t> at20{-1}, at200{-1};
    double phase = 0;
    void audioReceived(float* in, int frames, int channels) override { heard += in[frames * channels - 1]; }
    void audioRequested(float* out, int frames, int channels) override {
        for (int i = 0; i < frames; ++i, phase += 0.01)
            for (int k = 0; k < channels; ++k) out[i * channels + k] = 0.1f * static_cast<float>(std::sin(phase));
        const int n = ++buffers;
        if (n == 20) at20 = allocs::countOnThisThread();
        if (n == 200) at200 = allocs::countOnThisThread();
    }
    float heard = 0;
};

// Writes a stereo 16-bit WAV and returns false if opening, writing or closing fails.
bool writeTone(const std::string& path, int frames) {
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<short> samples(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>(1000 * std::sin(i * 0.02));
    // Counts frames, not samples: 44100 frames take 88200 shorts.
    const bool ok = sf_writef_short(file, samples.data(), frames) == frames;
    // Closing comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && ok;
}

TEST(SoundAllocs, TheNullDevicesThreadAllocatesNothingOnceRunning) {
    // Both must be set before the stream opens, so that no sound server or ALSA configuration is
    // found and the null device is used.
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
    TempFolder folder{"soundAllocs"};
    ASSERT_TRUE(folder.made());
    ASSERT_TRUE(writeTone(folder.file("tone.wav"), 44100));
    Synth synth;
    ofSoundStreamSetup(2, 2, &synth, 44100, 128, 4);
    ASSERT_TRUE(ofSoundStreamGetInfo().nullDevice);
    ofSoundPlayer player;
    ASSERT_TRUE(player.load(folder.file("tone.wav")));
    // The tone lasts one second; looping keeps the voice playing however long the wait takes.
    player.setLoop(true);
    player.play();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (synth.at200 < 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ofSoundStreamClose();
    ASSERT_GE(synth.at200, 0) << "the stream never reached 200 buffers";
    EXPECT_EQ(synth.at200 - synth.at20, 0);
}

TEST(SoundAllocs, ARendersFramesAllocateNothingOnceRunning) {
    TempFolder folder{"soundAllocs"};
    ASSERT_TRUE(folder.made());
    ASSERT_TRUE(writeTone(folder.file("in.wav"), 44100 * 4));
    ofSoundRenderSettings settings;
    settings.output = folder.file("out.wav");
    settings.input = folder.file("in.wav");
    // The rate is a fraction, 2997/50 = 59.94 frames a second, so a frame is about 735.7 samples
    // long, not a whole number.
    settings.fps = {2997, 50};
    std::string error;
    ASSERT_TRUE(ofSoundRenderBegin(settings, error)) << error;
    Synth synth;
    ofSoundStreamSetup(2, 2, &synth, 44100, 512, 4);
    ofSoundPlayer player;
    ASSERT_TRUE(player.load(folder.file("in.wav")));
    player.play();
    // Thirty frames of warm-up may allocate; only frames 31 to 200 are measured.
    for (int frame = 1; frame <= 30; ++frame) ofSoundRenderFrame(frame);
    const int64_t before = allocs::countOnThisThread();
    for (int frame = 31; frame <= 200; ++frame) ofSoundRenderFrame(frame);
    EXPECT_EQ(allocs::countOnThisThread() - before, 0);
    EXPECT_TRUE(ofSoundRenderEnd(error)) << error;
    // 441000000 / 2997 rounds down to 147147, under the input's 176400 frames, so neither file nor
    // player runs out.
    EXPECT_EQ(ofSoundRenderFramesWritten(), 200 * 44100 * 50 / 2997);
}

}  // namespace
