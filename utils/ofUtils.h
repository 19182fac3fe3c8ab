// ofUtils: the millisecond clock, the elapsed-time counter, the levelled console log and
// integer formatting.
//
// The frame loop reads the elapsed time for its statistics and its frame-rate limit; the runner
// restarts the counter once, just before the sketch's setup. Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "ofConstants.h"

// ---- Clock ----------------------------------------------------------------------------------

// Wall-clock milliseconds, wrapped to 32 bits (negative for half of each 49.7-day cycle):
// meaningful only in differences.
int32_t ofGetSystemTime();

// Restarts the elapsed-time counter at the current clock reading (at frame 0 in virtual time).
void ofResetElapsedTimeCounter();

// Milliseconds since the counter started, exact across a wrap of the clock for up to 2^31 ms.
int32_t ofGetElapsedTimeMillis();

// Seconds since the counter started: the millisecond count converted to float, then / 1000.
// Whole-millisecond resolution holds for the first 2^24 ms (about 4.7 hours).
float ofGetElapsedTimef();

// ---- Virtual time ---------------------------------------------------------------------------
// Exact frame time for off-screen renders. While on, the elapsed-time counter stops reading the
// wall clock: it counts frames, and every elapsed-time query answers frames / framesPerSecond
// (milliseconds truncated, seconds the float nearest to the double quotient). ofGetSystemTime
// keeps reading the wall clock.

// Turns virtual time on at frame 0 with this rate (positive and finite), or off with 0.
void ofSetVirtualTime(double framesPerSecond);
// Moves virtual time one frame on; nothing while it is off.
void ofAdvanceVirtualTime();
bool ofIsVirtualTime();

// ---- Log ------------------------------------------------------------------------------------

// Messages whose level is below this threshold are dropped. Initially OF_WARNING.
extern int32_t currentLogLevel;

// Writes "<prefix><formatted message>\n" to standard output when level >= currentLogLevel.
// The prefix is "OF_VERBOSE: " ... "OF_FATAL_ERROR: " for levels 0..4, nothing for any other
// level. One newline is always added. Output is buffered (no flush); no timestamp.
// A null format writes an empty message (the prefix and the newline).
void ofLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- Formatting -----------------------------------------------------------------------------

// Decimal text of value: "-" for negatives, no plus sign, padding or grouping.
std::string ofToString(int value);
