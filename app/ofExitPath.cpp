#include "ofExitPath.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofPlatformX11.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// Both are read and written by the signal handler, so they are the one type a handler may touch.

namespace {

volatile sig_atomic_t pendingSignal = 0;       // the signal that asked to end, until acted on
volatile sig_atomic_t bExitSequenceBegun = 0;  // the exit sequence has started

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

// The window system is gone: nothing can be drawn or shut down there any more.
void onDisplayLost() {
    ofLog(OF_FATAL_ERROR, "the connection to the display was lost; the sketch ends");
    fflush(stdout);
    ofExitWithoutShutdown(1);
}

}  // namespace

// ---- Signals --------------------------------------------------------------------------------

void ofInstallExitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal cuts the frame loop's sleep short, so the exit is not delayed.
    action.sa_flags = 0;
    for (const int signalNumber : kExitSignals) sigaction(signalNumber, &action, nullptr);
    ofPlatformOnDisplayLost(onDisplayLost);
}

int ofPendingExitSignal() { return pendingSignal; }

void ofHandlePendingExitSignal() {
    const int signalNumber = pendingSignal;
    if (signalNumber == 0) return;
    ofLog(OF_VERBOSE, "signal %d: ending the sketch", signalNumber);
    ofExitCallback();
    fflush(nullptr);
    endBySignal(signalNumber);
}

// ---- The exit sequence ----------------------------------------------------------------------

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

void ofExitWithoutShutdown(int status) {
    ofExitCallback();
    fflush(nullptr);
    _exit(status);
}
