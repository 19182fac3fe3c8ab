// ofGLExtensions: whole-word lookup of an extension in the space-separated lists that GL, GLX
// and EGL report.
#include "ofGLExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ExtensionCase {
    const char* list;
    const char* name;
    bool found;
};

const ExtensionCase kExtensionCases[] = {
    {nullptr, "GLX_EXT_swap_control", false},
    {"", "GLX_EXT_swap_control", false},
    {"GLX_EXT_swap_control", nullptr, false},
    {"GLX_EXT_swap_control", "", false},
    {"GLX_EXT_swap_control", "GLX_EXT_swap_control", true},
    {"GLX_ARB_create_context GLX_EXT_swap_control GLX_SGIX_pbuffer", "GLX_EXT_swap_control", true},
    {"GLX_ARB_create_context GLX_SGIX_pbuffer", "GLX_EXT_swap_control", false},
    // a longer name that starts or ends with the wanted one is a different extension
    {"GLX_EXT_swap_control_tear", "GLX_EXT_swap_control", false},
    {"XGLX_EXT_swap_control", "GLX_EXT_swap_control", false},
    // ...and a lookalike earlier in the list does not hide the real one
    {"GLX_EXT_swap_control_tear GLX_EXT_swap_control", "GLX_EXT_swap_control", true},
    {"GLX_EXT_swap_control ", "GLX_EXT_swap_control", true},  // a trailing space ends the word
    {"EGL_EXT_platform_base EGL_MESA_platform_surfaceless", "EGL_MESA_platform_surfaceless", true},
};

TEST(HasExtension, FindsOnlyWholeNamesInTheList) {
    for (const ExtensionCase& c : kExtensionCases) {
        SCOPED_TRACE(std::string("\"") + (c.name ? c.name : "(null)") + "\" in \"" +
                     (c.list ? c.list : "(null)") + "\"");
        EXPECT_EQ(ofHasExtension(c.list, c.name), c.found);
    }
}

}  // namespace
