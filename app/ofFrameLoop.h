// ofFrameLoop: the frame loop that every window runs, whatever it draws into.
//
// A window owns its window-system side (creating the context, receiving events, presenting a
// frame) and calls in here for the rest, so every window starts a sketch, paces, clears, draws,
// counts frames and delivers input in exactly the same way:
//
//     ofFrameLoop::start(app);                 // setup, first update, setup and update events
//     for (;;) {
//         ofFrameLoop::idle(waitMicros);        // optional pacing, update, update event
//         ofFrameLoop::display(swapBuffers);    // one frame
//     }
//
// Input comes in one record (ofInput.h) from every source, after the window has stored what it
// keeps of it: the sketch is called first, then the matching event of the hub is notified with
// a null sender and a record of its own, so nothing on this path allocates.
//
// One loop per process: the state lives in this unit's file-level variables, and a window's
// constructor resets it. Everything runs on the main thread.
//
// Where the window system (or a window's own loop) calls into here, it does so through
// ofCallGuarded (ofExitPath.h), naming the sketch callback it leads to: an exception escaping
// the sketch or a listener then ends the program through the exit sequence with status 1. The
// functions below let exceptions through, so a harness calling them sees what was thrown.
#pragma once

#include <cstdint>

#include "ofInput.h"

class ofBaseApp;

class ofFrameLoop {
public:
    ofFrameLoop() = delete;

    // What a window does between two idle passes to keep the target rate: waits this many
    // microseconds. A window with a clock of its own (or none to keep) passes null.
    using Wait = void (*)(uint32_t micros);
    // What a window does to finish a frame: presents the back buffer (or stands in for that).
    using Swap = void (*)();

    // ---- Life cycle -----------------------------------------------------------------------

    // The state of a new window: no frame yet, a smoothed rate of 60, no limit, the pixel
    // projection on. The attached sketch stays attached. Window constructors call it.
    static void reset();

    // Attaches app to the loop and the input (null: none), runs its setup, the after-setup
    // hook, its first update, then notifies the setup and update events (also with no sketch).
    static void start(ofBaseApp* app);

    // What runs right after the sketch's setup, before its first update: the runner hands down
    // the loading of a render's parameters here. Null: nothing.
    using AfterSetup = void (*)();
    static void setAfterSetup(AfterSetup hook);

    // The sketch that start attached; null before.
    static ofBaseApp* app();

    // The window has just been created or its callbacks registered: the next three frames count
    // as frames after a resize (see display).
    static void windowInitialized();

    // ---- Passes ---------------------------------------------------------------------------

    // The idle pass. Once a frame is complete and a limit is set, passes wait what is left of
    // the frame period since the previous pass (nothing when wait is null). Then the sketch's
    // update and the update event; true. A wait longer than 100 ms is done 100 ms per pass:
    // such a pass returns false without updating, and the window takes in its input before the
    // next pass waits on (and draws no frame meanwhile). A signal that asked the program to end
    // (ofExitPath.h) is acted on at the start of every pass and after every wait.
    static bool idle(Wait wait);

    // One frame: graphics is told a frame is being drawn (ofSurface.h) until the draw event
    // is over; the viewport from the size held here (a height of 0 becomes 1); a
    // clear to the background before drawing when automatic clearing is on or within the first
    // three frames; ofSetupScreen() unless disabled; the sketch's draw and the draw event; while
    // automatic clearing is off, a clear after drawing within three frames of a resize (what
    // was drawn for the old size no longer lines up); then swap and the frame statistics from
    // ofGetElapsedTimef(). A negative width gives a viewport 0 wide. When GL reports that it ran
    // out of memory (a drawable larger than it could allocate), there is no swap: one
    // OF_FATAL_ERROR line and the program ends through the exit sequence with status 1, without
    // the process's exit handlers (see ofExitWithoutShutdown).
    // ofExit called during the pass (from draw or a draw listener) returns at once; the frame is
    // swapped and counted, then the program ends with that status (ofExitPath.h).
    static void display(Swap swap);

    // ---- Statistics and settings ----------------------------------------------------------

    // Frames completed so far.
    static int frameNum();
    // Smoothed frames per second: 0.9 of the previous value plus 0.1 of the latest frame's rate.
    // In virtual time (ofUtils.h) exactly the clock's rate (as a float), from the first frame on.
    static float frameRate();
    // Duration of the latest frame in seconds; 0 when it took less than the clock's resolution.
    // In virtual time exactly 1 / rate once a frame is complete (0 before).
    static double lastFrameTime();
    // Any finite rate other than 0 turns limiting on with a period of 1000 / rate ms
    // (truncated) and restarts the smoothed rate from it; 0, NaN and the infinities turn
    // limiting off and leave the smoothed rate as it was.
    static void setFrameRate(float targetRate);
    // Whether display sets up the pixel projection before the sketch draws.
    static void setSetupScreen(bool enabled);

    // ---- Size and input --------------------------------------------------------------------

    // The window's size as it stands, at creation or after a change that comes without a resize
    // (the window system's own first report comes as a resize). Kept here for the viewport, the
    // windows' size queries and ofGetWidth/ofGetHeight, and pushed down to graphics
    // (ofSurface.h) for the pixel projection and screen grabs. A new window keeps the size until
    // it sets its own.
    static void setSize(int width, int height);
    static int windowWidth();
    static int windowHeight();

    // One piece of input in the sketch's terms (ofInput.h), from any source, after the window
    // has stored what it keeps of it. By kind:
    //   windowResized   the new size (as setSize), the sketch's windowResized, the event; the
    //                   next three frames count as frames after a resize
    //   keyPressed, keyReleased   recorded for ofGetKeyPressed (ofInputState.h), the sketch's
    //                   callback, the event. Each of the four kinds of key change (ordinary or
    //                   special, pressed or released) has a record of its own, so a listener
    //                   holding one never sees it overwritten by another kind of key. An
    //                   ordinary Escape (27), after its delivery, ends the program through
    //                   ofExit(0) unless ofSetEscapeQuitsApp(false) turned that off.
    //   mouse input     ignored until the first frame is complete; sets the sketch's mouseX and
    //                   mouseY before calling it. A drag reports the button of the latest button
    //                   change. mousePressed: recorded for ofGetMousePressed, mousePressed and
    //                   its event; mouseReleased: recorded, mouseReleased(x, y, button),
    //                   mouseReleased() and the release event (one record serves press and
    //                   release); mouseOther: only the pointer and the drag button change.
    static void deliver(const ofInput& input);

    // deliver(input) for a window system's callback: through ofCallGuarded, named after the
    // sketch callback the input leads to, so an exception ends the program cleanly instead of
    // unwinding through the window system's C frames.
    static void deliverGuarded(const ofInput& input);

    // ---- Overlay ---------------------------------------------------------------------------

    // Something drawn over every frame that may take input before the sketch (a panel), handed
    // down by a layer above as two functions, so the loop never names anything up there.
    struct Overlay {
        // Each input before the sketch sees it; true: taken, the sketch and the hub never
        // hear of it. Resizes are not offered: they always reach the sketch.
        bool (*takesInput)(const ofInput& input) = nullptr;
        // After the draw event and the framebuffers draw left open, before the swap.
        void (*drawOver)() = nullptr;
    };
    // One overlay at a time; an overlay with no functions removes it.
    static void setOverlay(const Overlay& overlay);
};
