// ofUtils: the millisecond clock, the elapsed-time counter, the levelled console log, number
// formatting and parsing, and splitting and joining text.
//
// The frame loop reads the elapsed time for its statistics and its frame-rate limit; the runner
// restarts the counter once, just before the sketch's setup. Everything runs on the main thread.
// Formatting and parsing ignore the C and C++ locales: a sketch's text is the same everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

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

// Microseconds since the counter started, in 64 bits: it does not wrap for 292,000 years.
// Counts from the same reading as the millisecond counter (both restart together).
int64_t ofGetElapsedTimeMicros();
// ---- Virtual time ---------------------------------------------------------------------------
// Exact frame time for off-screen renders. While on, the elapsed-time counter stops reading the
// wall clock: it counts frames, and every elapsed-time query answers frames / framesPerSecond
// (milliseconds truncated, seconds the float nearest to the double quotient). ofGetSystemTime
// keeps reading the wall clock.
//
// Every positive finite rate is safe over any number of frames: the reads saturate instead of
// overflowing. Microseconds stop at INT64_MAX, seconds at the largest float; milliseconds wrap
// to 32 bits as always, and read 0 once the quotient is too large for a double. The frame count
// itself stops at INT64_MAX.

// Turns virtual time on with this rate (positive and finite) at this frame (0: the start; a
// negative frame counts as 0), or off with 0 (or NaN, an infinity, a negative rate).
void ofSetVirtualTime(double framesPerSecond, int64_t frame = 0);
// Moves virtual time one frame on; nothing while it is off or at frame INT64_MAX.
void ofAdvanceVirtualTime();
bool ofIsVirtualTime();
// The rate virtual time counts at, frames per second; 0 while it is off.
double ofGetVirtualFrameRate();

// ---- Log ------------------------------------------------------------------------------------

// Messages whose level is below this threshold are dropped. Initially OF_WARNING.
extern int32_t currentLogLevel;

// Sets and reads currentLogLevel. Any int is accepted: OF_VERBOSE shows everything, a level
// above OF_FATAL_ERROR silences every named level.
void ofSetLogLevel(int level);
int ofGetLogLevel();

// Writes "<prefix><formatted message>\n" to standard output when level >= currentLogLevel.
// The prefix is "OF_VERBOSE: " ... "OF_FATAL_ERROR: " for levels 0..4, nothing for any other
// level. One newline is always added. Output is buffered (no flush); no timestamp.
// A null format writes an empty message (the prefix and the newline).
void ofLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- Formatting -----------------------------------------------------------------------------

// Decimal text of value: "-" for negatives, no plus sign, padding or grouping.
std::string ofToString(int value);
std::string ofToString(unsigned value);
std::string ofToString(long value);
std::string ofToString(unsigned long value);
std::string ofToString(long long value);
std::string ofToString(unsigned long long value);

// "true" or "false"; the second form right-aligned in at least width characters (at most
// 1024), padded with fill ('0' pads with spaces here too, as before "nan").
std::string ofToString(bool value);
std::string ofToString(bool value, int width, char fill = ' ');

// The shortest text that reads back as the same value: 0.1f gives "0.1", 3.7f "3.7", 2.0f
// "2", 1e10f "1e+10" (scientific where that is shorter), -0.0 "-0". NaN gives "nan" ("-nan"
// when its sign bit is set), the infinities "inf" and "-inf".
std::string ofToString(float value);
std::string ofToString(double value);

// Fixed notation with precision digits after the point, rounded: ofToString(3.14159f, 2) is
// "3.14", ofToString(2.5, 0) "2". No exponent, whatever the size. A negative precision gives
// the shortest form above; a precision above 100 counts as 100. NaN and the infinities as
// above.
std::string ofToString(float value, int precision);
std::string ofToString(double value, int precision);

// The forms above, right-aligned in at least width characters (at most 1024; a shorter
// width adds nothing). Zeros as fill go after a minus sign ("-007"), any other fill before
// the text ("   -7"); "nan" and "inf" are padded with spaces even when the fill is '0'.
std::string ofToString(float value, int precision, int width, char fill = ' ');
std::string ofToString(double value, int precision, int width, char fill = ' ');

namespace ofDetail {
// Pads a number's text to width as the width forms describe. For those forms only.
std::string padNumber(std::string text, int width, char fill);
// Lowercase hexadecimal digits of bits, no leading zeros. For ofToHex only.
std::string hexDigits(unsigned long long bits);
}  // namespace ofDetail

// An integer right-aligned in at least width characters, as the float width form does.
template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
std::string ofToString(T value, int width, char fill = ' ') {
    return ofDetail::padNumber(ofToString(value), width, fill);
}

// A pointer (a string literal among them) would otherwise turn silently into the bool "true".
template <typename T>
std::string ofToString(const T* pointer) = delete;

// The hexadecimal digits of an integer's bits, lowercase, no prefix or leading zeros:
// ofToHex(255) is "ff", ofToHex(0) "0", ofToHex(-1) "ffffffff" (an int's 32 bits), ofToHex(-1LL)
// sixteen f.
template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
std::string ofToHex(T value) {
    return ofDetail::hexDigits(static_cast<std::make_unsigned_t<T>>(value));
}

// ---- Parsing --------------------------------------------------------------------------------
// The whole text must be the number, give or take white space around it and a leading '+'.
// Anything else (empty text, letters, "3.7" for an int, a value out of range) gives 0 and one
// OF_WARNING line that quotes the text; nothing is thrown.

// A decimal integer: "42", "-7", " +3 ".
int ofToInt(const std::string& text);

// A decimal number in fixed or scientific notation: "3.7", "-.5", "1e-3", also "inf" and
// "nan". Rounded to the nearest float.
float ofToFloat(const std::string& text);

// ---- Splitting and joining ------------------------------------------------------------------

// The pieces of source between occurrences of delimiter, in order: "a,,b" split at "," gives
// "a", "", "b". With trim, white space around each piece is removed; with ignoreEmpty, empty
// pieces (after trimming) are left out. Empty source gives no pieces; an empty delimiter
// gives source as the one piece.
std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty = false, bool trim = false);

// The pieces with delimiter between each two: the reverse of ofSplitString.
std::string ofJoinString(const std::vector<std::string>& pieces, const std::string& delimiter);
