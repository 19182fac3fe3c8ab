/*
 * Counts each swap and, while capturing, overwrites one stored image, which keeps its last frame
 * after capturing is switched off.
 */
#include "SwapProbe.h"

namespace {
bool capturing = false;
glwindow::Image shown;
int nSwaps = 0;
}  // namespace

extern "C" {
void __real_glutSwapBuffers();

void __wrap_glutSwapBuffers() {
    ++nSwaps;
    if (capturing) shown = glwindow::readWindow();
    __real_glutSwapBuffers();
}
}

namespace swapprobe {
void capture(bool on) { capturing = on; }
const glwindow::Image& lastShown() { return shown; }
int swaps() { return nSwaps; }
}  // namespace swapprobe
