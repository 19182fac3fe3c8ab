#include "benchSupport.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdlib>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
unsigned* selectedStream = nullptr;  // null: rand() is the C library's
}  // namespace

extern "C" {
int __real_rand();
int __wrap_rand() { return selectedStream ? rand_r(selectedStream) : __real_rand(); }
}

namespace bench {

// ---- Window ---------------------------------------------------------------------------------

ofAppGlutWindow& window() {
    static ofAppGlutWindow* opened = [] {
        auto* w = new ofAppGlutWindow();
        ofSetupOpenGL(w, kWidth, kHeight, OF_WINDOWED);
        w->initializeWindow();
        // Let GLUT map the window and deliver its first reshape before anything is timed.
        for (int i = 0; i < 10; ++i) glutMainLoopEvent();
        return w;
    }();
    return *opened;
}

// ---- Ratios ---------------------------------------------------------------------------------

double Ratios::median() {
    if (values_.empty()) return 0.0;
    const auto middle = values_.begin() + static_cast<std::ptrdiff_t>(values_.size() / 2);
    std::nth_element(values_.begin(), middle, values_.end());
    return *middle;
}

// ---- Random streams -------------------------------------------------------------------------

void RandomStream::select() { selectedStream = &state_; }

void useLibraryRand() { selectedStream = nullptr; }

}  // namespace bench
