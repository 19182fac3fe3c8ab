// SketchOutput: how the test sketches (inputSketch, lifecycleSketch) tell a test what happens
// to them: one line per happening on standard output, flushed at once, so a test reading the
// pipe sees each line as soon as it has been written.
#pragma once

// Writes one line, printf-style (without the newline); with frame marks on, the line ends in
// " @N", N being the frame the line belongs to (ofGetFrameNum() + 1: the next to be drawn).
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Turns the frame marks on or off; they are off until a sketch turns them on.
void sayFrameNumbers(bool on);
