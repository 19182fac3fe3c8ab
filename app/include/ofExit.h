// ofExit: ending a sketch, and what Escape does.
//
// However a sketch ends (Escape, ofExit, a signal, an uncaught exception: see the list in the
// runtime's exit path), it ends through one exit sequence, run exactly once: the sketch's
// exit(), the exit event, then the sketch's deletion.
#pragma once

// Ends the program from anywhere in a sketch: the exit sequence, then exit(status). Escape does
// the same with status 0. Called from within the exit sequence itself (a sketch's exit()), it
// does nothing: the program is ending already.
// Called from draw (or a draw listener), it returns, and the program ends once the frame is
// complete: the rest of draw runs, the frame is shown (or saved, in a render) and counted, then
// the exit sequence and exit(status) follow. A second call in the same frame changes nothing.
void ofExit(int status = 0);

// The exit sequence: the sketch's exit(), the exit event, then the sketch's deletion. It runs
// once: every way out calls it before the process ends, and ofRunApp also registers it with
// atexit for a sketch that calls exit() itself; later calls do nothing. An exception from the
// sketch's exit() or a listener is logged as OF_FATAL_ERROR and the sequence goes on.
void ofExitCallback();

// Whether Escape ends the program (true, the default) or is only delivered as a key.
void ofSetEscapeQuitsApp(bool quits);
bool ofGetEscapeQuitsApp();
