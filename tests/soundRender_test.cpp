// Sound in headless renders of a real sketch binary (tests/sketches/soundSketch.cpp): the WAV's
// length and samples against the same sine computed here, the input file reaching
// audioReceived, the video's audio track as ffprobe sees it, the render command's options, and
// the sketch's hostile calls and throwing callback. The WAVs are read with libsndfile.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

struct Outcome {
    // Stays -1 when the shell could not be started, a value no exit code can take, so a check for
    // 0, 1 or 2 fails.
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs a shell command line with the environment words in front, in folder.
Outcome runIn(const std::string& folder, const std::string& environment, const std::string& command) {
    // One llvmpipe thread: the windows are 8x8, and many renders run side by side.
    const std::string line = "cd '" + folder + "' && env -u DISPLAY LP_NUM_THREADS=1 " +
                             environment + " " + command + " 2>&1";
    Outcome result;
    // popen hands the line to a shell, so kSketch and the options go in unquoted and split at
    // spaces. Because of the &&, a failed cd skips the command and its own non-zero status comes
    // back.
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // The output has been read to its end by now. Closing sooner could cut the child off in
    // mid-write, and its status would then tell of the broken pipe and not of the render.
    const int status = pclose(pipe);
    // A death by signal becomes 128 plus the signal, as shells report it: an abort (signal 6)
    // gives 134, which can't be confused with the exits of 0, 1 and 2 the tests expect.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The samples are interleaved, so their number is frames times channels. read turns true only when
// every frame the header promises was delivered.
struct Wav {
    bool read = false;
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};

Wav readWav(const std::string& path) {
    Wav wav;
    // libsndfile wants the format field zero before it opens a file for reading, hence the braces.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return wav;
    wav.channels = info.channels;
    wav.rate = info.samplerate;
    wav.samples.resize(static_cast<size_t>(info.frames * info.channels));
    wav.read = sf_readf_float(file, wav.samples.data(), info.frames) == info.frames;
    sf_close(file);
    return wav;
}

// Writes 32-bit float samples, so what a test puts in is stored without rounding and can later be
// compared with ==. channels must not be 0, as the frame count is divided by it.
bool writeWav(const std::string& path, int channels, int rate, const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    // The close comes first in the condition so that the file is closed even after a short write;
    // a failure of either gives false.
    return sf_close(file) == 0 && ok;
}

// 440 whole cycles fit in a second, so the phase repeats every rate samples and n can be reduced
// first: at 48000 Hz, sample 48001 equals sample 1. The tests compare with !=, so even a
// reordering of this arithmetic that changes the last bit would show.
float sine(long long n, int rate) {
    return static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(n % rate) / rate));
}

const std::string kSketch = SOUND_SKETCH_BINARY;

// ---- Sample-exact length and content ----------------------------------------------------------

struct LengthCase {
    int rate;
    // Kept as text because it goes into OF_FPS as it stands, fractions included.
    const char* fps;
    // For 44100 Hz at 59.94 fps: 441000000 / 59.94 = 7357357.36, so 7357357.
    long long expected;  // floor(10000 * rate / fps), worked out by hand
};

class SineRender : public ::testing::TestWithParam<LengthCase> {};

// Runs the sketch for 10000 frames, long enough for a rounding error made in each frame to add up
// to whole samples. At 59.94 fps a frame's share of 44100 Hz is 735.74 samples, so rounding down
// each time would lose thousands.
TEST_P(SineRender, HoldsExactlyTheFramesShareOfSamplesEqualToTheSine) {
    const LengthCase c = GetParam();
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    const Outcome r = runIn(folder.path(),
                      std::string("OF_HEADLESS=1 OF_FRAMES=10000 OF_FPS=") + c.fps + " OF_AUDIO=sine.wav",
                      kSketch + " sine " + std::to_string(c.rate) + " 512");
    ASSERT_EQ(r.status, 0) << r.output;
    const Wav wav = readWav(folder.file("sine.wav"));
    ASSERT_TRUE(wav.read);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, c.rate);
    // The file is mono, so the number of samples is also the number of frames.
    ASSERT_EQ(static_cast<long long>(wav.samples.size()), c.expected);
    // Mismatches are counted and checked once; an expectation per sample could print millions of
    // failures.
    long long differing = 0;
    for (size_t i = 0; i < wav.samples.size(); ++i)
        differing += wav.samples[i] != sine(static_cast<long long>(i), c.rate);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(r.output.find(std::to_string(c.expected) + " samples of audio in sine.wav"), std::string::npos)
        << r.output;
}

// 59.94 is the decimal as written (2997/50); 60000/1001 is NTSC's rate, given as a fraction.
INSTANTIATE_TEST_SUITE_P(Rates, SineRender,
                         ::testing::Values(LengthCase{44100, "24", 18375000}, LengthCase{48000, "24", 20000000},
                                           LengthCase{44100, "30", 14700000}, LengthCase{48000, "30", 16000000},
                                           LengthCase{44100, "60", 7350000}, LengthCase{48000, "60", 8000000},
                                           LengthCase{44100, "59.94", 7357357}, LengthCase{48000, "59.94", 8008008},
                                           LengthCase{44100, "60000/1001", 7357350},
                                           LengthCase{48000, "60000/1001", 8008000}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the dot and the slash become underscores: 44100 with
                             // "59.94" gives 44100Hz_59_94fps. The names must also differ from one
                             // another.
                             std::string name = std::to_string(info.param.rate) + "Hz_";
                             for (const char* c = info.param.fps; *c; ++c) name += std::isdigit(*c) ? *c : '_';
                             return name + "fps";
                         });

// Also shows that the echo adds no delay, since output sample 0 must equal input sample 0. With
// buffers of 256, the 48000 samples end halfway through the 188th.
TEST(SoundRender, AnInputFileReachesAudioReceivedSampleForSample) {
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    std::vector<float> input(48000);
    // A fixed seed makes the noise the same in each run.
    uint32_t state = 1;
    for (float& value : input) {  // noise: any slip or repeat of a sample shows
        // A linear congruential step; the unsigned arithmetic wraps at 32 bits by definition.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator. The 24 left fit a float
        // exactly and map to [-0.5, 0.5): the first state, 1015568748, gives 3967065 / 16777216 -
        // 0.5, about -0.2635.
        value = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    ASSERT_TRUE(writeWav(folder.file("in.wav"), 1, 48000, input));
    // 30 frames at 30 fps: one second, 48000 samples, the whole input.
    const Outcome r = runIn(folder.path(), "OF_HEADLESS=1 OF_FRAMES=30 OF_FPS=30 OF_AUDIO=out.wav OF_AUDIO_INPUT=in.wav",
                      kSketch + " echo 48000 256");
    ASSERT_EQ(r.status, 0) << r.output;
    const Wav out = readWav(folder.file("out.wav"));
    ASSERT_TRUE(out.read);
    // Checked before the contents, so a wrong length is reported as two numbers.
    ASSERT_EQ(out.samples.size(), input.size());
    EXPECT_EQ(out.samples, input);
}

TEST(SoundRender, TheVideosAudioTrackLastsAsLongAsItsPictures) {
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    const Outcome r = runIn(folder.path(), "OF_HEADLESS=1 OF_FRAMES=90 OF_FPS=30 OF_VIDEO=v.mp4",
                      kSketch + " sine 48000 512");
    ASSERT_EQ(r.status, 0) << r.output;
    // Prints a line per stream, the type and then the seconds, in the form "video,3.000000".
    const Outcome probe = runIn(folder.path(), "",
                          "ffprobe -v error -show_entries stream=codec_type,duration -of csv=p=0 v.mp4");
    ASSERT_EQ(probe.status, 0) << probe.output;
    // A stream that ffprobe doesn't list keeps -1, and the checks below then fail.
    double video = -1.0, audio = -1.0;
    char kind[16];
    double duration = 0.0;
    for (const char* line = probe.output.c_str(); *line;) {
        // The width of 15 leaves room in kind for the terminating null. A line without a numeric
        // duration, such as N/A, yields fewer than two fields and is passed over.
        if (std::sscanf(line, "%15[a-z],%lf", kind, &duration) == 2)
            (std::string(kind) == "video" ? video : audio) = duration;
        const char* next = strchr(line, '\n');
        // The last line may lack a newline; without this break the loop would go on from a null
        // pointer.
        if (!next) break;
        line = next + 1;
    }
    // 90 frames at 30 fps.
    EXPECT_DOUBLE_EQ(video, 3.0) << probe.output;
    EXPECT_NEAR(audio, video, 1024.0 / 48000.0) << probe.output;  // one AAC frame
    // Nothing of the track's making is left beside the video.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"v.mp4"});
}

TEST(SoundRender, TheRenderCommandTakesAudioAndAudioInput) {
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    std::vector<float> input(4410, 0.25f);
    ASSERT_TRUE(writeWav(folder.file("in.wav"), 1, 44100, input));
    // The environment is empty here, so frames, rate and both sound files can reach the render
    // only through the command's options.
    const Outcome r = runIn(folder.path(), "", std::string(RENDER_SCRIPT) + " --frames 6 --fps 60 --audio out.wav "
                                         "--audio-input in.wav " + kSketch + " echo 44100 128");
    ASSERT_EQ(r.status, 0) << r.output;
    const Wav out = readWav(folder.file("out.wav"));
    ASSERT_TRUE(out.read);
    EXPECT_EQ(out.samples, input);  // 6 frames at 60 fps: 4410 samples
}

// ---- Misuse and failures ------------------------------------------------------------------------

TEST(SoundRender, HostileStreamSetupsEachGiveOneLineAndNoStream) {
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    const Outcome r = runIn(folder.path(), "OF_HEADLESS=1 OF_FRAMES=3 OF_AUDIO=a.wav", kSketch + " bad");
    ASSERT_EQ(r.status, 0) << r.output;
    // Each text pairs the refused arguments with the start of the reason, so a refusal given for
    // the wrong reason fails too.
    for (const char* line : {"(0, 0, 44100, 512): no channels", "(2, 0, 0, 512): the sample rate",
                             "(2, 0, 1000000000, 512): the sample rate", "(2, 0, 44100, 0): the buffer size",
                             "(2, 0, 44100, 100000000): the buffer size"}) {
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    }
    EXPECT_NE(r.output.find("open 0"), std::string::npos);
    // Without a stream the WAV is stereo silence at 44100 Hz: 3 frames at 60 fps.
    const Wav wav = readWav(folder.file("a.wav"));
    ASSERT_TRUE(wav.read);
    EXPECT_EQ(wav.channels, 2);
    // 3 * 44100 / 60 = 2205 frames, each with two interleaved samples.
    EXPECT_EQ(wav.samples, std::vector<float>(2 * 2205, 0.0f));
}

TEST(SoundRender, AThrowingAudioCallbackEndsThroughTheExitPath) {
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    const Outcome r = runIn(folder.path(), "OF_HEADLESS=1 OF_FRAMES=100 OF_AUDIO=a.wav", kSketch + " throw");
    // Status 1 is an ordinary exit; an exception that reached std::terminate would abort and show
    // as a signal, 134.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("OF_FATAL_ERROR: uncaught exception in the audio callback: the synth broke"),
              std::string::npos)
        << r.output;
}

TEST(SoundRender, StoppingTheStreamInsideItsCallbackStopsIt) {
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    const Outcome r = runIn(folder.path(), "OF_HEADLESS=1 OF_FRAMES=20 OF_AUDIO=a.wav", kSketch + " stop-inside");
    ASSERT_EQ(r.status, 0) << r.output;
    // The newline is part of the match, so that "buffers 20" would not pass.
    EXPECT_NE(r.output.find("buffers 2\n"), std::string::npos) << r.output;
    const Wav wav = readWav(folder.file("a.wav"));
    ASSERT_TRUE(wav.read);
    // 44100 / 60 = 735 samples a frame, 14700 in all.
    ASSERT_EQ(wav.samples.size(), 20u * 735u);  // the count is kept, silence after the stop
    // Two buffers end at sample 1024, so index 1000 lies inside the second and index 1034 just
    // past the stop.
    EXPECT_NE(wav.samples[1000], 0.0f);
    EXPECT_EQ(wav.samples[1024 + 10], 0.0f);
}

TEST(SoundRender, AnUnreadableInputFileStopsTheRenderBeforeItStarts) {
    TempFolder folder{"soundRender"};
    ASSERT_TRUE(folder.made());
    std::FILE* corrupt = std::fopen(folder.file("bad.wav").c_str(), "wb");
    ASSERT_NE(corrupt, nullptr);
    std::fputs("RIFF\x10\0\0\0WAVEjunk", corrupt);
    // Closed before the renders start, so the bytes have left this process's buffer when the
    // sketch opens the file.
    std::fclose(corrupt);
    // One input exists but can't be decoded, the other was never created; both must end with
    // status 2 and a message naming the variable and the file.
    for (const char* input : {"bad.wav", "missing.wav"}) {
        const Outcome r = runIn(folder.path(), std::string("OF_HEADLESS=1 OF_FRAMES=3 OF_AUDIO_INPUT=") + input,
                          kSketch + " echo 44100 128");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(std::string("OF_AUDIO_INPUT=") + input + ": "), std::string::npos) << r.output;
    }
}

}  // namespace
