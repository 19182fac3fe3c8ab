#include "ofUtils.h"

#include <sys/time.h>

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>

// ---- State ----------------------------------------------------------------------------------

// The log threshold. Plain static data, so it already holds OF_WARNING while other units run
// their static initialisers.
int32_t currentLogLevel = OF_WARNING;

namespace {

// The clock reading at which the elapsed-time counter started. Taken while the program loads,
// so a sketch that never restarts the counter still counts from (about) process start; the
// runner restarts it just before setup.
int32_t startTime = ofGetSystemTime();

// Virtual time: the rate (0 while off, so the wall clock counts) and the frames counted.
double virtualRate = 0.0;
int64_t virtualFrames = 0;

// The prefixes of the levels OF_VERBOSE .. OF_FATAL_ERROR, in level order.
const char* const levelPrefixes[] = {
    "OF_VERBOSE: ", "OF_NOTICE: ", "OF_WARNING: ", "OF_ERROR: ", "OF_FATAL_ERROR: ",
};

// The 32-bit pattern read as a signed value. A plain cast of a value above INT32_MAX is only
// implementation-defined before C++20; this form is defined everywhere and compiles to nothing.
int32_t asSigned(uint32_t bits) {
    if (bits <= static_cast<uint32_t>(INT32_MAX)) return static_cast<int32_t>(bits);
    return static_cast<int32_t>(bits - 0x80000000u) + INT32_MIN;
}

}  // namespace

// ---- Clock ----------------------------------------------------------------------------------

int32_t ofGetSystemTime() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // Unsigned 64-bit arithmetic wraps instead of overflowing, and its low 32 bits are those of
    // the true millisecond count whatever the width (or sign) of tv_sec.
    const uint64_t millis =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u;
    return asSigned(static_cast<uint32_t>(millis));
}

void ofResetElapsedTimeCounter() {
    startTime = ofGetSystemTime();
    virtualFrames = 0;
}

int32_t ofGetElapsedTimeMillis() {
    if (virtualRate > 0.0) {
        // Correctly rounded, so whole milliseconds (3 frames at 60) come out exact; wrapped to
        // 32 bits like the wall-clock count, whatever the rate.
        const double millis = static_cast<double>(virtualFrames) * 1000.0 / virtualRate;
        return asSigned(static_cast<uint32_t>(std::fmod(std::floor(millis), 4294967296.0)));
    }
    // The difference modulo 2^32 stays right across a wrap of the clock value itself.
    return asSigned(static_cast<uint32_t>(ofGetSystemTime()) - static_cast<uint32_t>(startTime));
}

float ofGetElapsedTimef() {
    // Straight from the frame count, not through the milliseconds: frame n starts at exactly
    // (n - 1) / rate, which need not be a whole millisecond.
    if (virtualRate > 0.0) {
        return static_cast<float>(static_cast<double>(virtualFrames) / virtualRate);
    }
    // The count becomes a float before the division, so above 2^24 ms the seconds advance in
    // steps of 2, 4, ... ms; dividing in double would hide that and change the values callers see.
    const float millis = static_cast<float>(ofGetElapsedTimeMillis());
    return millis / 1000.0f;
}

// ---- Virtual time ---------------------------------------------------------------------------

void ofSetVirtualTime(double framesPerSecond) {
    // Anything but a positive finite rate turns it off rather than dividing by it.
    virtualRate = framesPerSecond > 0.0 && std::isfinite(framesPerSecond) ? framesPerSecond : 0.0;
    virtualFrames = 0;
}

void ofAdvanceVirtualTime() {
    if (virtualRate > 0.0) ++virtualFrames;
}

bool ofIsVirtualTime() { return virtualRate > 0.0; }

// ---- Log ------------------------------------------------------------------------------------

void ofLog(int level, const char* format, ...) {
    if (level < currentLogLevel) return;
    // Only the five named levels have a prefix; any other level that passes (negative ones
    // under a negative threshold, or above OF_FATAL_ERROR) is written bare.
    if (level >= 0 && level < static_cast<int>(std::size(levelPrefixes))) {
        printf("%s", levelPrefixes[level]);
    }
    // A null format is a caller's mistake; it is written as an empty message rather than
    // handed to vprintf.
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        vprintf(format, args);
        va_end(args);
    }
    // Always one newline, even after a format that ends in one; the stream decides when the
    // bytes reach the console.
    putchar('\n');
}

// ---- Formatting -----------------------------------------------------------------------------

std::string ofToString(int value) {
    // to_chars ignores every locale, so no digit grouping can creep in from a sketch's
    // std::locale::global; its output is the plain decimal text a default-format stream writes.
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, result.ptr);
}
