// ofPanel misused, on the real headless window: a second panel, files that cannot be written or
// do not fit, each one warning line and nothing changed; a panel drawn over a frame and
// destroyed stops drawing.
#include "ofPanel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Headless.h"
#include "LogText.h"
#include "TempFolder.h"
#include "ofFrameLoop.h"

namespace {

struct Panel : ::testing::Test {
    void SetUp() override { headless::open(); }
    ofParameter<float> speed{"speed", 2.0f, 0.0f, 4.0f};
    ofParameterGroup group{"g"};
};

TEST_F(Panel, ASecondPanelWarnsAndStaysUnset) {
    group.add(speed);
    ofPanel first, second;
    first.setup(group);
    ::testing::internal::CaptureStdout();
    second.setup(group);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(countWarnings(log), 1) << log;
    EXPECT_TRUE(first.isSetup());
    EXPECT_FALSE(second.isSetup());
}

TEST_F(Panel, FilesThatCannotBeWrittenOrDoNotFitWarnAndChangeNothing) {
    TempFolder folder{"ofPanel"};
    group.add(speed);
    {
        ofPanel panel;
        panel.setup(group, folder.file("missing/dir/p.json"));
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(panel.save());
        EXPECT_FALSE(panel.load());
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(countWarnings(log), 2) << log;
    }
    std::ofstream(folder.file("bad.json")) << "{\"speed\": \"fast\"}";
    ofPanel panel;  // the first is gone: this one may be set up
    panel.setup(group, folder.file("bad.json"));
    ASSERT_TRUE(panel.isSetup());
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(panel.load());
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("line 1, column 11: speed: a number expected"), std::string::npos) << log;
    EXPECT_EQ(speed.get(), 2.0f);
}

TEST_F(Panel, DrawsOverTheFrameUntilDestroyed) {
    group.add(speed);
    ofFrameLoop::display(nullptr);
    const uint32_t background = headless::read(4, 4, 1, 1).at(0, 0);
    auto panel = std::make_unique<ofPanel>();
    panel->setup(group, "unused.json", 0, 0);
    for (int i = 0; i < 3; ++i) ofFrameLoop::display(nullptr);
    EXPECT_GT(panel->widgetRect("").width, 0.0f);
    // The panel's window is drawn at the top-left corner, over the background.
    EXPECT_NE(headless::read(4, 4, 1, 1).at(0, 0), background);
    panel.reset();
    ofFrameLoop::display(nullptr);
    EXPECT_EQ(headless::read(4, 4, 1, 1).at(0, 0), background);
}

}  // namespace
