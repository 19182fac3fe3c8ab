// ofInputRecorder: a live run's input written down as an input script (ofInputScript.h).
//
// With OF_RECORD_INPUT=FILE the runner starts it, under any window: it listens to the core
// hub's input events and writes each as a line at the frame it reached the sketch in (the frame
// loop's count + 1), so an author plays with a sketch once and turns that into a test.
#pragma once

#include <string>

// Starts writing every input event the core hub notifies into path (created or truncated). The
// window's first resize, which comes with showing the window before frame 1, is left out: every
// window sends that one itself. Each line is flushed as it is written, so a run ended by Escape
// keeps everything before it. Returns false with the reason in error when the file cannot be
// created. Starting again while recording closes the earlier file first. The exit sequence
// closes the file (its exit event).
//
// A write, flush or close that fails (a full disk, a file-size limit) is one OF_ERROR line
// naming the file and the reason; the recording ends there, keeping what was written before,
// and the run goes on but ends with status 1 instead of 0 (ofNoteRunFailure, ofExitPath.h).
bool ofStartInputRecording(const std::string& path, std::string& error);

// Stops listening and closes the file (a failed close as a failed write above); nothing
// happens when not recording.
void ofStopInputRecording();
