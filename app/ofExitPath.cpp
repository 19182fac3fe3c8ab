#include "ofExitPath.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofExit.h"
#include "ofUtils.h"
#include "ofVectorRecording.h"

// ---- State ----------------------------------------------------------------------------------
// The two flags are read and written by the signal handler, so they are the one type a handler
// may touch.

namespace {

volatile sig_atomic_t pendingSignal = 0;       // the signal that asked to end, until acted on
volatile sig_atomic_t bExitSequenceBegun = 0;  // the exit sequence has started
ofExitSignalMode signalMode = ofExitSignalMode::AtNextPass;
// What the exit sequence ends, shared from ofRunApp on: a sketch handed over as a pointer is held
// by the only share, a shared one by one share among the caller's. Its destructor, registered as
// the program loads, runs after every exit handler ofRunApp registers, so it finds it released.
std::shared_ptr<ofBaseApp> sketch;

// ofExit held while a frame is drawn, and the status of its first call meanwhile.
bool bHoldingExit = false;
bool bExitHeld = false;
int heldStatus = 0;
bool bRunFailed = false;  // output of the run was lost: an ordinary end exits with 1

// An exception from another thread, waiting for the main thread: written once (the flag taken
// first), then published by bDeferredReady.
std::atomic<bool> bDeferredTaken{false};
std::atomic<bool> bDeferredReady{false};
char deferredCallback[64];
char deferredMessage[512];

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Ends the process by the signal's default action. The signal is unblocked first: inside its own
// handler it is blocked, and would otherwise stay pending until the handler returned.
[[noreturn]] void endBySignal(int signalNumber) {
    signal(signalNumber, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signalNumber);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);  // a default action that did not end the process (none here)
}

// Async-signal-safe: a flag for the frame loop, or the end at once when the program is already on
// its way out (a second signal, or one during the exit sequence).
void onExitSignal(int signalNumber) {
    if (pendingSignal != 0 || bExitSequenceBegun) endBySignal(signalNumber);
    pendingSignal = signalNumber;
}

// The sketch's exit() and the exit event, each of which may throw: an exception from them is
// reported and the sequence goes on, since the process is ending either way.
template <typename Call>
void callDuringExit(const char* what, Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        ofLog(OF_FATAL_ERROR, "uncaught exception in %s: %s", what, error.what());
    } catch (...) {
        ofLog(OF_FATAL_ERROR, "uncaught exception in %s", what);
    }
}

}  // namespace

void ofAdoptSketch(ofBaseApp* app) { sketch.reset(app); }

void ofAdoptSketch(std::shared_ptr<ofBaseApp> app) { sketch = std::move(app); }

// ---- Signals --------------------------------------------------------------------------------

void ofInstallExitSignalHandlers(ofExitSignalMode mode) {
    signalMode = mode;
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a signal cuts the frame loop's sleep short, so the exit is not delayed;
    // a render restarts its writes instead, so no frame is cut short.
    action.sa_flags = mode == ofExitSignalMode::AfterFrame ? SA_RESTART : 0;
    for (const int signalNumber : kExitSignals) sigaction(signalNumber, &action, nullptr);
}

int ofPendingExitSignal() { return pendingSignal; }

void ofHandlePendingExitSignal() {
    const int signalNumber = pendingSignal;
    if (signalNumber == 0 || signalMode == ofExitSignalMode::AfterFrame) return;
    ofLog(OF_VERBOSE, "signal %d: ending the sketch", signalNumber);
    ofExitCallback();
    fflush(nullptr);
    endBySignal(signalNumber);
}

// ---- The exit sequence ----------------------------------------------------------------------

void ofExitCallback() {
    // Once only: every way out runs it before the process ends, and the atexit handler then
    // finds it done.
    if (!ofBeginExitSequence()) return;
    if (sketch) callDuringExit("exit", [] { sketch->exit(); });
    callDuringExit("the exit event", [] { ofEvents.exit.notify(nullptr, voidEventArgs); });
    // A file still being recorded is finished now, after the last drawing the sketch could do.
    ofFinishVectorRecordingAtExit();
    // Cleared before the release, so nothing the destructor calls can reach the sketch again.
    std::shared_ptr<ofBaseApp> app = std::move(sketch);
    sketch = nullptr;
    app.reset();
}

void ofExit(int status) {
    // Called again from within the sequence (a sketch's exit() calling ofExit): the sequence
    // already under way ends the process.
    if (ofExitSequenceBegun()) return;
    if (bHoldingExit) {
        if (!bExitHeld) heldStatus = status;
        bExitHeld = true;
        return;
    }
    ofExitCallback();
    // Read after the sequence: its exit event is where the last output is closed and checked.
    exit(status == 0 && bRunFailed ? 1 : status);
}

// ---- Ending from within a frame -------------------------------------------------------------

void ofBeginFrameExitHold() {
    bHoldingExit = true;
    bExitHeld = false;
}

void ofEndFrameExitHold(bool frameCompleted) {
    bHoldingExit = false;
    if (!bExitHeld) return;
    bExitHeld = false;
    if (frameCompleted) ofExit(heldStatus);
}

void ofNoteRunFailure() { bRunFailed = true; }

bool ofBeginExitSequence() {
    if (bExitSequenceBegun) return false;
    bExitSequenceBegun = 1;
    return true;
}

bool ofExitSequenceBegun() { return bExitSequenceBegun != 0; }

void ofExitOnUncaughtException(const char* callback, const char* message) {
    ofLog(OF_FATAL_ERROR, "uncaught exception in %s: %s", callback, message);
    fflush(stdout);  // before anything the exit sequence writes elsewhere
    ofExitCallback();
    exit(1);
}

void ofExitOnDisplayLost() {
    ofLog(OF_FATAL_ERROR, "the connection to the display was lost; the sketch ends");
    fflush(stdout);
    ofExitWithoutShutdown(1);
}

void ofExitWithoutShutdown(int status) {
    ofExitCallback();
    fflush(nullptr);
    _exit(status);
}

// ---- Exceptions from other threads ------------------------------------------------------------

void ofDeferUncaughtException(const char* callback, const char* message) {
    if (bDeferredTaken.exchange(true)) return;
    snprintf(deferredCallback, sizeof deferredCallback, "%s", callback ? callback : "?");
    snprintf(deferredMessage, sizeof deferredMessage, "%s", message ? message : "");
    bDeferredReady.store(true, std::memory_order_release);
}

bool ofUncaughtExceptionDeferred() { return bDeferredReady.load(std::memory_order_acquire); }

void ofHandleDeferredException() {
    if (!ofUncaughtExceptionDeferred() || ofExitSequenceBegun()) return;
    ofExitOnUncaughtException(deferredCallback, deferredMessage);
}
