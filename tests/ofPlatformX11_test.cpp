// The GLX swap-control choice and the swap interval on the real display.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <ostream>

#include "GlWindow.h"
#include "ofAppRunner.h"
#include "ofPlatformX11.h"

namespace {

struct ChoiceCase {
    const char* extensions;
    ofSwapControl expected;
};
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << '"' << (c.extensions ? c.extensions : "(null)") << '"';
}

class SwapControlChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SwapControlChoice, PrefersExtThenMesaThenSgiAndMatchesWholeNamesOnly) {
    EXPECT_EQ(ofChooseSwapControl(GetParam().extensions), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ExtensionLists, SwapControlChoice,
    ::testing::Values(
        ChoiceCase{nullptr, ofSwapControl::NoExtension},
        ChoiceCase{"GLX_ARB_create_context GLX_SGIX_pbuffer", ofSwapControl::NoExtension},
        ChoiceCase{"GLX_SGI_swap_control", ofSwapControl::SGI},
        ChoiceCase{"GLX_SGI_swap_control GLX_MESA_swap_control", ofSwapControl::MESA},
        ChoiceCase{"GLX_MESA_swap_control GLX_SGI_swap_control GLX_EXT_swap_control",
                   ofSwapControl::EXT},
        // a longer name that starts with a wanted one is a different extension (the whole-word
        // lookup itself: ofGLExtensions_test)
        ChoiceCase{"GLX_EXT_swap_control_tear GLX_MESA_swap_control", ofSwapControl::MESA}));

TEST(SwapInterval, WithoutAContextNothingHappens) {
    EXPECT_EQ(ofCurrentSwapControl(), ofSwapControl::NoExtension);
    EXPECT_FALSE(ofPlatformSetSwapInterval(1));
    EXPECT_EQ(ofPlatformGetSwapInterval(), -1);
    ofSetVerticalSync(true);
    ofPlatformSetSystemUIHidden(true);
}

TEST(SwapInterval, VerticalSyncSetsTheIntervalTheDisplayAllows) {
    glwindow::open();
    const ofSwapControl control = ofCurrentSwapControl();
    // Whatever the display offers, switching must not raise an X error or crash.
    ofSetVerticalSync(true);
    ofSetVerticalSync(false);
    if (control != ofSwapControl::EXT && control != ofSwapControl::MESA) {
        EXPECT_EQ(ofPlatformGetSwapInterval(), -1);
        GTEST_SKIP() << "this display offers no swap interval that can be read back";
    }
    ofSetVerticalSync(true);
    EXPECT_EQ(ofPlatformGetSwapInterval(), 1);
    ofSetVerticalSync(false);
    EXPECT_EQ(ofPlatformGetSwapInterval(), 0);
}

TEST(SystemInterface, WithoutAWindowManagerTheWindowIsLeftAlone) {
    glwindow::open();
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    ofPlatformSetSystemUIHidden(true);
    ofPlatformSetSystemUIHidden(false);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), width);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), height);
}

}  // namespace
