// ofExitPath: every way out of a sketch goes through one exit sequence, run exactly once.
//
// The exit sequence is ofExitCallback (ofExit.h): the sketch's exit(), the exit event, the
// sketch's deletion. The sketch is owned here from ofRunApp on (ofAdoptSketch). It runs explicitly,
// before the process ends, on each of these ways out:
//
//     Escape, ofExit(status)        the sequence, then exit(status); from draw, once the frame
//                                   is complete (see "Ending from within a frame" below)
//     SIGINT, SIGTERM, SIGHUP       a flag; the next idle pass (at once if the frame loop is
//                                   asleep in its frame-rate wait) runs the sequence, then the
//                                   process ends by the signal's default action, so its parent
//                                   sees the conventional status (130, 143, 129 in a shell).
//                                   A window whose frames are its output (the headless one)
//                                   takes the flag after the frame instead (AfterFrame below)
//     an exception from a callback  one OF_FATAL_ERROR line, the sequence, exit status 1
//     GL out of memory              one OF_FATAL_ERROR line, the sequence, exit status 1 without
//                                   the process's exit handlers (they would flush into the window)
//     the display connection lost   the same: nothing can be drawn or shut down there any more
//
// A plain exit() called by a sketch still runs the sequence from the atexit handler that
// ofRunApp registers; once the sequence has run, that handler does nothing. A second signal that
// arrives while the sequence runs ends the process at once.
//
// The runner, the frame loop and the windows call the functions below; a sketch uses ofExit.
#pragma once

#include <exception>
#include <memory>

class ofBaseApp;

// The sketch the exit sequence ends: it calls app's exit() and deletes it (null: none). ofRunApp
// hands it over.
void ofAdoptSketch(ofBaseApp* app);
// The same for a shared sketch: the sequence calls its exit(), then releases this share, so the
// sketch is deleted there only when no other share is left.
void ofAdoptSketch(std::shared_ptr<ofBaseApp> app);

// ---- Ending from within a frame -------------------------------------------------------------
// A frame whose draw ran is completed before the program ends: the frame loop holds ofExit from
// the start of its display pass until the frame has been swapped (or handed to the render
// output) and counted. Meanwhile ofExit only records its status (the first call's) and returns,
// so the rest of draw and the draw event run; then the hold ends and the program ends through
// the exit sequence with that status. Everything else (Escape, signals, exceptions, GL out of
// memory) ends the program as before, also within a frame.

// Starts holding ofExit; any status recorded by an earlier hold that never ended is forgotten.
void ofBeginFrameExitHold();
// Stops holding. When ofExit was called meanwhile and the frame was completed: ofExit with its
// status, which does not return. A frame left by an exception (a harness that catches it) passes
// false: the recorded status is dropped, as the exception ends the frame instead.
void ofEndFrameExitHold(bool frameCompleted);

// When a signal that asks the program to end is acted on.
enum class ofExitSignalMode {
    // At the next idle pass (or the frame wait): the frame loop calls ofHandlePendingExitSignal.
    // Handlers interrupt system calls, so a frame-rate sleep is cut short.
    AtNextPass,
    // After the frame being drawn: ofHandlePendingExitSignal does nothing, and the window asks
    // ofPendingExitSignal after each frame and ends the program itself. Interrupted system
    // calls are restarted, so the frames being written are not cut short.
    AfterFrame,
};

// Installs the handlers for SIGINT, SIGTERM and SIGHUP; ofRunApp calls it, and the headless
// window again with AfterFrame. A second call replaces the mode.
void ofInstallExitSignalHandlers(ofExitSignalMode mode = ofExitSignalMode::AtNextPass);

// The signal that asked the program to end and has not been acted on yet; 0 if none.
int ofPendingExitSignal();

// If a signal is pending (and the mode is AtNextPass): the exit sequence, then the process ends
// by the signal's default action. Otherwise nothing. Called on every idle pass and between
// slices of the frame wait.
void ofHandlePendingExitSignal();

// Output the run was asked for could not be written (the input recording on a full disk): the
// run goes on, and an end that would have exited with status 0 through ofExit (Escape, ofExit(0),
// the end of a render) exits with 1 instead. The caller has logged its one line.
void ofNoteRunFailure();

// Marks the start of the exit sequence: true the first time, false ever after. From here on a
// signal ends the process at once.
bool ofBeginExitSequence();

// Whether the exit sequence has begun.
bool ofExitSequenceBegun();

// Logs "OF_FATAL_ERROR: uncaught exception in <callback>: <message>", runs the exit sequence and
// ends the process with status 1.
[[noreturn]] void ofExitOnUncaughtException(const char* callback, const char* message);

// An exception caught on a thread of the runtime's own (the audio thread), where the exit sequence
// cannot run: the first one is kept (callback and message copied into fixed storage, so nothing
// is allocated) until the main thread's next idle pass, which ends the program through
// ofExitOnUncaughtException. Later ones are dropped. Safe to call from any thread.
void ofDeferUncaughtException(const char* callback, const char* message);
// Whether an exception is waiting for the main thread.
bool ofUncaughtExceptionDeferred();
// On the main thread: when an exception was deferred, ofExitOnUncaughtException with it, which
// does not return; otherwise nothing. The frame loop calls it at the start of every idle pass.
void ofHandleDeferredException();

// Runs call(). An exception escaping it ends the program through ofExitOnUncaughtException: the
// window system calls the window's callbacks through this, so an exception never unwinds
// through the window system's C frames. A harness that calls a callback itself gets the
// exception as thrown.
template <typename Call>
void ofCallGuarded(const char* callback, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        ofExitOnUncaughtException(callback, error.what());
    } catch (...) {
        ofExitOnUncaughtException(callback, "an exception that is not a std::exception");
    }
}

// The window system's connection is gone (a window installs this as its handler for that):
// one OF_FATAL_ERROR line, then ofExitWithoutShutdown(1), since nothing can be drawn or shut
// down there any more.
[[noreturn]] void ofExitOnDisplayLost();

// After a fatal error that leaves the window unusable (GL out of memory): the exit sequence,
// standard output and error flushed, then the process ends with status without running the exit
// handlers or the window system's shut-down, which would draw into the window once more.
[[noreturn]] void ofExitWithoutShutdown(int status);
