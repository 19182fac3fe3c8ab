// The samples of a render's frames, counted exactly: the counter against a running sum of each
// frame's share carried as an exact remainder, for many rates and frame rates over long runs;
// frame rates from doubles and from OF_FPS's text as fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ofRunOptions.h"
#include "ofSoundFrames.h"

namespace {

// A frame rate as the fraction num/den in frames per second, so 1/1000 is one frame every 1000
// seconds and 60000/1001 is held without rounding.
struct Rate {
    uint64_t num, den;
};

TEST(SoundFrames, TheCountMatchesEachFramesShareWithItsFractionCarried) {
    const uint64_t sampleRates[] = {8000, 11025, 22050, 44100, 48000, 88200, 96000, 192000, 384000};
    const Rate rates[] = {{24, 1},    {25, 1},        {30, 1},   {60, 1},      {2997, 50}, {60000, 1001},
                          {24000, 1001}, {30000, 1001}, {1, 1000}, {1000000, 1}, {7, 3},    {144, 1}};
    for (const uint64_t sampleRate : sampleRates) {
        for (const Rate rate : rates) {
            SCOPED_TRACE(::testing::Message() << sampleRate << " Hz at " << rate.num << "/" << rate.den);
            const ofSoundFrameRate fps{rate.num, rate.den};
            // Each frame's share: whole samples of sampleRate * den / num, the remainder carried.
            uint64_t total = 0, remainder = 0;
            // One frame lasts den/num seconds, so its share is perFrame/num samples. At 48000 Hz
            // and 60000/1001 that is 48048000/60000 = 800.8, and the running totals go 800, 1601,
            // 2402, 3203, 4004.
            const uint64_t perFrame = sampleRate * rate.den;
            for (uint64_t frame = 1; frame <= 20000; ++frame) {
                remainder += perFrame;
                total += remainder / rate.num;
                // The remainder stays below num after each frame, so no fraction is lost and total
                // is always the whole part of frame * perFrame / num.
                remainder %= rate.num;
                ASSERT_EQ(ofSoundSamplesUpTo(frame, sampleRate, fps), total) << "frame " << frame;
            }
        }
    }
}

TEST(SoundFrames, HugeFrameCountsStayExact) {
    // 2^30 frames at 384 kHz and 1/1000 fps: 4.1e17 samples, past 64-bit products of the three.
    EXPECT_EQ(ofSoundSamplesUpTo(1ull << 30, 384000, {1, 1000}), 412316860416000000ull);
    // 2^30 frames of 800.8 samples make 859852452659.2, and the count drops the fraction instead
    // of rounding it.
    EXPECT_EQ(ofSoundSamplesUpTo(1ull << 30, 48000, {60000, 1001}), 859852452659ull);
    EXPECT_EQ(ofSoundSamplesUpTo(0, 48000, {60, 1}), 0u);
}

TEST(SoundFrames, RatesFromDoublesAreTheFractionsTheyWrite) {
    struct Case {
        double fps;
        uint64_t num, den;
    } cases[] = {{60.0, 60, 1},           {59.94, 2997, 50},         {29.97, 2997, 100},
                 {60000.0 / 1001, 60000, 1001}, {24000.0 / 1001, 24000, 1001}, {0.001, 1, 1000},
                 {1000000.0, 1000000, 1},  {0.0, 60, 1},              {-5.0, 60, 1},
                 {NAN, 60, 1},             {INFINITY, 60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // Zero, negative, NaN and infinite rates all fall back to 60/1. 59.94 must become 2997/50,
        // not the nearby 60000/1001, while the double nearest to 60000/1001 must give that
        // fraction back.
        const ofSoundFrameRate rate = ofSoundFrameRateNear(c.fps);
        EXPECT_EQ(rate.num, c.num);
        EXPECT_EQ(rate.den, c.den);
    }
}

TEST(SoundFrames, OF_FPSIsKeptAsTheExactFractionWritten) {
    struct Case {
        const char* text;
        bool ok;
        // Fractions come out reduced, as 120/2 gives 60/1. A decimal is accepted alone but not as
        // part of a fraction, and 1/1000 passes where 1/1001 is refused.
        uint64_t num, den;
    } cases[] = {{"60", true, 60, 1},          {"59.94", true, 2997, 50},   {"029.970", true, 2997, 100},
                 {"2.4e1", true, 24, 1},       {".5", true, 1, 2},          {"0.001", true, 1, 1000},
                 {"60000/1001", true, 60000, 1001}, {"120/2", true, 60, 1}, {"1/1000", true, 1, 1000},
                 {"1/1001", false, 0, 0},      {"0/1", false, 0, 0},        {"1/0", false, 0, 0},
                 {"-60/1", false, 0, 0},       {"60/-1", false, 0, 0},      {"60/", false, 0, 0},
                 {"/1001", false, 0, 0},       {"1.5/2", false, 0, 0},      {"1000000001/1", false, 0, 0},
                 {"60/1/2", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The last argument makes setenv overwrite the value left by the case before.
        setenv("OF_FPS", c.text, 1);
        ofRunOptions options;
        std::string error;
        ASSERT_EQ(ofReadRunOptions(options, error), c.ok) << error;
        // The zeros of a refused case only fill the struct and are not compared with anything.
        if (!c.ok) continue;
        EXPECT_EQ(options.fpsNum, c.num);
        EXPECT_EQ(options.fpsDen, c.den);
        EXPECT_DOUBLE_EQ(options.fps, static_cast<double>(c.num) / static_cast<double>(c.den));
    }
    // The environment belongs to the whole process, so the last case's text would otherwise reach
    // later tests.
    unsetenv("OF_FPS");
}

}  // namespace
