// Reading the run-time switches from the environment: what each good value gives, and the one
// line each bad value gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ofRunOptions.h"

namespace {

const char* const kVariables[] = {"OF_HEADLESS", "OF_FRAMES", "OF_FPS",         "OF_SEED",
                                  "OF_SIZE",     "OF_OUT",    "OF_SAVE_FRAMES", "OF_VIDEO"};

// Each case starts from an environment without any of the switches.
class RunOptions : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) unsetenv(name);
    }
    void TearDown() override { SetUp(); }
    static void set(const std::vector<std::pair<const char*, const char*>>& values) {
        for (const auto& [name, value] : values) setenv(name, value, 1);
    }
};

TEST_F(RunOptions, NothingSetKeepsTheSketchAsItIs) {
    ofRunOptions options;
    std::string error;
    ASSERT_TRUE(ofReadRunOptions(options, error)) << error;
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.fps, 60.0);
    EXPECT_FALSE(options.hasSeed);
    EXPECT_EQ(options.width, 0);
    EXPECT_TRUE(options.outFolder.empty());
    EXPECT_TRUE(options.video.empty());
}

TEST_F(RunOptions, GoodValuesAreTakenAsGiven) {
    set({{"OF_HEADLESS", "1"},
         {"OF_FRAMES", "120"},
         {"OF_FPS", "29.97"},
         {"OF_SEED", "4294967295"},
         {"OF_SIZE", "640x480"},
         {"OF_OUT", "frames"},
         {"OF_SAVE_FRAMES", "1,60,240"}});
    ofRunOptions options;
    std::string error;
    ASSERT_TRUE(ofReadRunOptions(options, error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.fps, 29.97);
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.outFolder, "frames");
    EXPECT_EQ(options.saveFrames, (std::vector<int>{1, 60, 240}));
}

TEST_F(RunOptions, EachBadValueIsRefusedWithItsReason) {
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
        {{{"OF_OUT", "d"}, {"OF_VIDEO", "v.mp4"}}, "OF_OUT and OF_VIDEO both given"},
    };
    for (const auto& c : cases) {
        SetUp();
        set(c.values);
        SCOPED_TRACE(c.message);
        ofRunOptions options;
        std::string error;
        EXPECT_FALSE(ofReadRunOptions(options, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
