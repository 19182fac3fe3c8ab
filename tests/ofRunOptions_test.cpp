// Reading the run-time switches from the environment: what each good value gives, and the one
// line each bad value gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ofRunOptions.h"

namespace {

// Every switch the tests set has to be listed here, or its value would carry over into the next
// case.
const char* const kVariables[] = {"OF_HEADLESS", "OF_FRAMES", "OF_FPS",         "OF_SEED",
                                  "OF_SIZE",     "OF_OUT",    "OF_SAVE_FRAMES", "OF_VIDEO"};

// Each case starts from an environment without any of the switches.
class RunOptions : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a value from the calling shell or an
    // earlier case would otherwise reach ofReadRunOptions.
    void SetUp() override {
        for (const char* name : kVariables) unsetenv(name);
    }
    // Clears again, so tests that run later in the same process do not see the last case's values.
    void TearDown() override { SetUp(); }
    // Adds to what is already set, replacing a variable of the same name but removing none. Loops
    // over cases therefore call SetUp() before each use.
    static void set(const std::vector<std::pair<const char*, const char*>>& values) {
        for (const auto& [name, value] : values) setenv(name, value, 1);
    }
};

TEST_F(RunOptions, NothingSetKeepsTheSketchAsItIs) {
    ofRunOptions options;
    std::string error;
    ASSERT_TRUE(ofReadRunOptions(options, error)) << error;
    EXPECT_FALSE(options.headless);
    // 0 can stand for "not given" because OF_FRAMES=0 is refused, and so is OF_SIZE=0x0. A seed of
    // 0 is accepted, which is why the seed needs hasSeed.
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.fps, 60.0);
    EXPECT_FALSE(options.hasSeed);
    EXPECT_EQ(options.width, 0);
    EXPECT_TRUE(options.outFolder.empty());
    EXPECT_TRUE(options.video.empty());
}

TEST_F(RunOptions, GoodValuesAreTakenAsGiven) {
    set({{"OF_HEADLESS", "1"},
         {"OF_FRAMES", "240"},
         {"OF_FPS", "29.97"},
         {"OF_SEED", "4294967295"},
         {"OF_SIZE", "640x480"},
         {"OF_OUT", "frames"},
         {"OF_SAVE_FRAMES", "1,60,240"}});
    ofRunOptions options;
    std::string error;
    // Several values sit on a limit: the seed is the largest 32-bit number, and frame 240 is the
    // last of the 240 rendered. The frame list also needs OF_OUT, which in turn rules out
    // OF_VIDEO.
    ASSERT_TRUE(ofReadRunOptions(options, error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 240);
    EXPECT_EQ(options.fps, 29.97);
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.outFolder, "frames");
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(options.saveFrames, (std::vector<int>{1, 60, 240}));
}

TEST_F(RunOptions, EachBadValueIsRefusedWithItsReason) {
    // Most rows set one switch. Bad frame lists come with OF_OUT, since without it the complaint
    // would be about the missing folder; the last rows are good values that clash with each other.
    const struct {
        std::vector<std::pair<const char*, const char*>> values;
        const char* message;  // a part of the one line
    } cases[] = {
        {{{"OF_HEADLESS", "yes"}}, "OF_HEADLESS=yes: use 1"},
        {{{"OF_FRAMES", "0"}}, "OF_FRAMES=0: the number of frames must be a whole number"},
        {{{"OF_FRAMES", "-5"}}, "OF_FRAMES=-5:"},
        {{{"OF_FRAMES", "ten"}}, "OF_FRAMES=ten:"},
        {{{"OF_FRAMES", "12abc"}}, "OF_FRAMES=12abc:"},
        {{{"OF_FRAMES", "99999999999999999999"}}, "OF_FRAMES=99999999999999999999:"},
        {{{"OF_FPS", "0"}}, "OF_FPS=0: the frame rate must be a number"},
        {{{"OF_FPS", "-30"}}, "OF_FPS=-30:"},
        {{{"OF_FPS", "nan"}}, "OF_FPS=nan:"},
        {{{"OF_FPS", "inf"}}, "OF_FPS=inf:"},
        {{{"OF_SEED", "-1"}}, "OF_SEED=-1: the seed must be a whole number"},
        {{{"OF_SEED", "4294967296"}}, "OF_SEED=4294967296:"},
        {{{"OF_SIZE", "0x0"}}, "OF_SIZE=0x0: the size must be WIDTHxHEIGHT"},
        {{{"OF_SIZE", "1024"}}, "OF_SIZE=1024:"},
        {{{"OF_SIZE", "1024x-768"}}, "OF_SIZE=1024x-768:"},
        {{{"OF_SIZE", "70000x10"}}, "OF_SIZE=70000x10:"},
        {{{"OF_OUT", "d"}, {"OF_SAVE_FRAMES", "1,,3"}}, "OF_SAVE_FRAMES=1,,3: list frame numbers"},
        {{{"OF_OUT", "d"}, {"OF_SAVE_FRAMES", "0"}}, "OF_SAVE_FRAMES=0:"},
        {{{"OF_SAVE_FRAMES", "1"}}, "OF_SAVE_FRAMES=1: says which frames to save"},
        {{{"OF_FRAMES", "5"}, {"OF_OUT", "d"}, {"OF_SAVE_FRAMES", "3,500"}},
         "OF_SAVE_FRAMES=3,500: frame 500 is past the end of a render of 5 frames (OF_FRAMES)"},
        {{{"OF_OUT", "d"}, {"OF_VIDEO", "v.mp4"}}, "OF_OUT and OF_VIDEO both given"},
    };
    for (const auto& c : cases) {
        // Without this the previous row's bad value would still be set, and the error could be
        // about that one.
        SetUp();
        set(c.values);
        SCOPED_TRACE(c.message);
        ofRunOptions options;
        std::string error;
        EXPECT_FALSE(ofReadRunOptions(options, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The message repeats the value, and none of the values in this table contains a line
        // break.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

// One rule for every number: decimal, no whitespace around it, no sign, no hex; OF_FPS also
// takes a fraction and an exponent, within 0.001 to 1000000 frames per second. Each text is
// tried as OF_FRAMES and as OF_FPS.
TEST_F(RunOptions, EveryNumberIsDecimalWithNothingAroundIt) {
    // 0 can mark a refusal in both columns because neither switch accepts 0. Some texts are good
    // for one switch only: 29.97 is a rate but no frame count, while 1073741824 is a frame count
    // but too high a rate.
    const struct {
        const char* text;
        int frames;  // OF_FRAMES, 0: refused
        double fps;  // OF_FPS, 0: refused
    } cases[] = {
        {"5", 5, 5.0},
        {"0005", 5, 5.0},
        {"30", 30, 30.0},
        {"29.97", 0, 29.97},
        {".5", 0, 0.5},
        {"5.", 0, 5.0},
        {"2.4e1", 0, 24.0},
        {"24E0", 0, 24.0},
        {"1e-3", 0, 0.001},
        {"1e+6", 0, 1e6},
        {"1000000", 1000000, 1e6},
        {"0.001", 0, 0.001},
        {"1073741824", 1 << 30, 0},  // above the highest rate
        // Whitespace anywhere, even the kinds the C parsers skip.
        {" 5", 0, 0},
        {"5 ", 0, 0},
        {"\t5", 0, 0},
        {"\n5", 0, 0},
        {"\r5", 0, 0},
        {"\v5", 0, 0},
        {"\f5", 0, 0},
        {"5\r", 0, 0},
        // Signs, other bases, words.
        {"+5", 0, 0},
        {"-5", 0, 0},
        {"0x1e", 0, 0},
        {"0X1E", 0, 0},
        {"0x1p4", 0, 0},
        {"inf", 0, 0},
        {"infinity", 0, 0},
        {"nan", 0, 0},
        {"NAN(1)", 0, 0},
        // Malformed numbers.
        {".", 0, 0},
        {"e5", 0, 0},
        {"5e", 0, 0},
        {"5e+", 0, 0},
        {"1.2.3", 0, 0},
        {"5,0", 0, 0},
        {"5f", 0, 0},
        // Out of range: the rate's bounds, and exponents past a double's.
        {"0.0009", 0, 0},
        {"1e-300", 0, 0},
        {"1e-999", 0, 0},
        {"1000000.1", 0, 0},
        {"1e999", 0, 0},
        {"99999999999999999999", 0, 0},
    };
    for (const auto& c : cases) {
        // The quotes make leading and trailing whitespace visible in a failure report.
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\"");
        SetUp();
        set({{"OF_FRAMES", c.text}});
        ofRunOptions options;
        std::string error;
        EXPECT_EQ(ofReadRunOptions(options, error), c.frames != 0) << error;
        if (c.frames != 0) {
            EXPECT_EQ(options.frames, c.frames);
        }
        // OF_FRAMES must go before the second read, or a text such as "29.97", refused as a frame
        // count, would fail the read for the wrong reason.
        SetUp();
        set({{"OF_FPS", c.text}});
        // May still hold the refusal from the first read.
        error.clear();
        EXPECT_EQ(ofReadRunOptions(options, error), c.fps != 0.0) << error;
        if (c.fps != 0.0) {
            // Compared exactly: the parsed text must give the same double as the literal, so
            // "1e-3" has to equal 0.001 to the last bit.
            EXPECT_EQ(options.fps, c.fps);
        } else {
            // The whole line is compared here, not a part of it, and the value appears in it
            // exactly as given, whitespace included.
            EXPECT_EQ(error,
                      std::string("OF_FPS=") + c.text +
                          ": the frame rate must be a number of frames per second from 0.001 "
                          "to 1000000, written in decimal");
        }
    }
}

// The other whole numbers follow the same rule as OF_FRAMES.
TEST_F(RunOptions, SeedsSizesAndFrameListsTakeDigitsOnly) {
    // Some rows could pass a looser parser: "0x10x10" might be read as hexadecimal 16 by 10, and
    // "640x+480" as a signed height.
    const struct {
        const char* name;
        const char* value;
        bool accepted;
    } cases[] = {
        {"OF_SEED", "0", true},
        {"OF_SEED", "\r7", false},
        {"OF_SEED", "0x10", false},
        {"OF_SEED", "7 ", false},
        {"OF_SIZE", "640x480", true},
        {"OF_SIZE", " 640x480", false},
        {"OF_SIZE", "640x\v480", false},
        {"OF_SIZE", "0x10x10", false},
        {"OF_SIZE", "640x+480", false},
        {"OF_SAVE_FRAMES", "1,2", true},
        {"OF_SAVE_FRAMES", "1, 2", false},
        {"OF_SAVE_FRAMES", "0x1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << "=\"" << c.value << "\"");
        // OF_OUT is set along with every row because a frame list is refused without a folder. The
        // other switches accept it, so a refusal comes from the value under test.
        SetUp();
        set({{c.name, c.value}, {"OF_OUT", "d"}});
        ofRunOptions options;
        std::string error;
        EXPECT_EQ(ofReadRunOptions(options, error), c.accepted) << error;
    }
}

}  // namespace
