// ofAppLoopWindow: the part of a window that the shared frame loop answers.
//
// Every window this runtime ships runs the same frame loop, so the frame statistics, the frame
// rate limit, the pixel-projection switch and the size are the loop's, answered here once. A
// backend derives from this and adds only its window-system side: creating the context,
// taking in events (mapped into the loop's input record) and presenting a frame.
#pragma once

#include "ofAppBaseWindow.h"

class ofAppLoopWindow : public ofAppBaseWindow {
public:
    // A new window's loop state: no frame yet, a smoothed rate of 60, no limit, the pixel
    // projection on (the size stays until the window sets its own).
    ofAppLoopWindow();

    // Frames completed so far.
    int getFrameNum() override;
    // Smoothed frames per second: 0.9 of the previous value plus 0.1 of the latest frame's rate.
    float getFrameRate() override;
    // Duration of the latest frame in seconds.
    double getLastFrameTime() override;
    // Any finite rate other than 0 turns limiting on with a period of 1000 / rate ms
    // (truncated) and restarts the smoothed rate from it; 0, NaN and the infinities turn
    // limiting off.
    void setFrameRate(float targetRate) override;

    // The size the window last reported (at creation and on every resize): no window-system
    // query.
    ofPoint getWindowSize() override;

    void enableSetupScreen() override;
    void disableSetupScreen() override;
};

// ---- The allocator ----------------------------------------------------------------------------
// Opening a window (GLUT or headless) tunes glibc's allocator for GL work, once per process: it
// raises the mmap threshold to 32 MiB, the trim threshold to 128 MiB and the top pad to 16 MiB,
// so the memory Mesa frees every frame stays in the process instead of going back to the system
// and being faulted in afresh the next frame (in a headless render those faults took over 40% of
// the CPU). The price is resident memory: the heap stays near its peak (figures in
// bench/README.md). To leave the process's allocator as it is, call ofKeepAllocator() before
// ofSetupOpenGL, or set OF_KEEP_ALLOCATOR=1 in the environment (any value but empty or 0).
// Once a window has tuned it, ofKeepAllocator does not undo it.
void ofKeepAllocator(bool keep = true);
