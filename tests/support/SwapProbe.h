// SwapProbe: what each frame put on screen. Test binaries built with SWAP_PROBE link with
// --wrap=glutSwapBuffers, so the runtime's buffer swap lands here first: while capturing, the
// back buffer is read (exactly what the swap is about to show) before the real swap runs. Reading
// the front buffer instead would depend on the window not being covered by another one.
#pragma once

#include "GlWindow.h"

namespace swapprobe {

void capture(bool on);

// The window's pixels as the latest captured swap showed them.
const glwindow::Image& lastShown();

// Swaps seen since the process started, captured or not.
int swaps();

}  // namespace swapprobe
