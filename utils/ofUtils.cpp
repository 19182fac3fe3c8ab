#include "ofUtils.h"

#include <sys/time.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "ofParse.h"

// ---- State ----------------------------------------------------------------------------------

// The log threshold: a mutable exported global, which the design names (ofUtils.h) so that a
// sketch may set it directly. Plain static data, so it already holds OF_WARNING while other
// units run their static initialisers.
int32_t currentLogLevel = OF_WARNING;

namespace {

int64_t wallClockMicros();
int32_t millisOf(int64_t micros);

// Everything the clock functions keep between calls.
struct Timing {
    // The clock reading at which the elapsed-time counter started, in microseconds and as that
    // same reading's 32-bit millisecond value; set only by startCounter.
    int64_t startMicros = 0;
    int32_t startTime = 0;
    // Virtual time: the rate (0 while off, so the wall clock counts) and the frames counted.
    double virtualRate = 0.0;
    int64_t virtualFrames = 0;
};

// Constant-initialised, so a virtual rate set from another unit's static initialiser is never
// overwritten by this unit's own initialisation.
Timing timing;

// Starts the elapsed-time counter at the present wall-clock reading.
void startCounter() {
    timing.startMicros = wallClockMicros();
    timing.startTime = millisOf(timing.startMicros);
}

// The counter starts while the program loads, so a sketch that never restarts it still counts
// from (about) process start; the runner restarts it just before setup.
const bool counterStartedAtLoad = (startCounter(), true);

// The prefixes of the levels OF_VERBOSE .. OF_FATAL_ERROR, in level order.
const char* const levelPrefixes[] = {
    "OF_VERBOSE: ", "OF_NOTICE: ", "OF_WARNING: ", "OF_ERROR: ", "OF_FATAL_ERROR: ",
};

// Limits of the formatting forms, and room for the longest text they make: a double in fixed
// notation has up to 309 digits before the point, then the point and the precision.
constexpr int maxPrecision = 100;
constexpr int maxWidth = 1024;
constexpr int formatBufferSize = 1 + 309 + 1 + maxPrecision + 16;

// The most characters of a bad text that a parse warning quotes.
constexpr size_t quotedLength = 40;

// The one place that reads the wall clock: microseconds since the epoch. Every clock value
// derives from it, so the millisecond and microsecond counters always agree.
int64_t wallClockMicros() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // Unsigned arithmetic wraps instead of overflowing whatever the width of tv_sec.
    return static_cast<int64_t>(static_cast<uint64_t>(now.tv_sec) * 1000000u +
                                static_cast<uint64_t>(now.tv_usec));
}

// The 32-bit pattern read as a signed value. A plain cast of a value above INT32_MAX is only
// implementation-defined before C++20; this form is defined everywhere and compiles to nothing.
int32_t asSigned(uint32_t bits) {
    if (bits <= static_cast<uint32_t>(INT32_MAX)) return static_cast<int32_t>(bits);
    return static_cast<int32_t>(bits - 0x80000000u) + INT32_MIN;
}

// The 32-bit millisecond clock value of a reading: floor(micros / 1000), whose low 32 bits are
// those of seconds * 1000 + microseconds / 1000, kept and read as signed.
int32_t millisOf(int64_t micros) {
    int64_t millis = micros / 1000;
    if (micros % 1000 < 0) --millis;  // floor, for a clock set before 1970
    return asSigned(static_cast<uint32_t>(static_cast<uint64_t>(millis)));
}

}  // namespace

// ---- Clock ----------------------------------------------------------------------------------

int32_t ofGetSystemTime() { return millisOf(wallClockMicros()); }

void ofResetElapsedTimeCounter() {
    startCounter();
    timing.virtualFrames = 0;
}

int32_t ofGetElapsedTimeMillis() {
    if (timing.virtualRate > 0.0) {
        // Correctly rounded, so whole milliseconds (3 frames at 60) come out exact; wrapped to
        // 32 bits like the wall-clock count, whatever the rate. Every double from 2^85 up is a
        // multiple of 2^32, so the wrapped count of a quotient too large for a double (a tiny
        // rate over many frames) is 0 as well, rather than the NaN fmod makes of infinity.
        const double millis =
            static_cast<double>(timing.virtualFrames) * 1000.0 / timing.virtualRate;
        if (!std::isfinite(millis)) return 0;
        return asSigned(static_cast<uint32_t>(std::fmod(std::floor(millis), 4294967296.0)));
    }
    // The difference modulo 2^32 stays right across a wrap of the clock value itself.
    return asSigned(static_cast<uint32_t>(ofGetSystemTime()) -
                    static_cast<uint32_t>(timing.startTime));
}

float ofGetElapsedTimef() {
    // Straight from the frame count, not through the milliseconds: frame n starts at exactly
    // (n - 1) / rate, which need not be a whole millisecond.
    if (timing.virtualRate > 0.0) {
        // Saturated at the largest float: a quotient beyond it has no float to convert to.
        const double seconds = static_cast<double>(timing.virtualFrames) / timing.virtualRate;
        return static_cast<float>(std::min(seconds, static_cast<double>(FLT_MAX)));
    }
    // The count becomes a float before the division, so above 2^24 ms the seconds advance in
    // steps of 2, 4, ... ms; dividing in double would hide that and change the values callers see.
    const float millis = static_cast<float>(ofGetElapsedTimeMillis());
    return millis / 1000.0f;
}

int64_t ofGetElapsedTimeMicros() {
    if (timing.virtualRate > 0.0) {
        // Saturated at INT64_MAX: at 0.001 frames per second a frame is 10^9 microseconds, so
        // the count passes INT64_MAX after 9.2 * 10^9 frames, and a converted double beyond
        // the range of int64_t would be undefined behaviour.
        const double micros =
            std::floor(static_cast<double>(timing.virtualFrames) * 1e6 / timing.virtualRate);
        if (!(micros < 9223372036854775808.0)) return INT64_MAX;  // 2^63, exact in a double
        return static_cast<int64_t>(micros);
    }
    // Unsigned subtraction: a clock stepped by absurd amounts wraps rather than overflowing.
    return static_cast<int64_t>(static_cast<uint64_t>(wallClockMicros()) -
                                static_cast<uint64_t>(timing.startMicros));
}

// ---- Virtual time ---------------------------------------------------------------------------

void ofSetVirtualTime(double framesPerSecond, int64_t frame) {
    // Anything but a positive finite rate turns it off rather than dividing by it.
    timing.virtualRate =
        framesPerSecond > 0.0 && std::isfinite(framesPerSecond) ? framesPerSecond : 0.0;
    timing.virtualFrames = std::max<int64_t>(frame, 0);
}

void ofAdvanceVirtualTime() {
    // Stops at the last frame rather than overflowing: the time reads stay where they are.
    if (timing.virtualRate > 0.0 && timing.virtualFrames < INT64_MAX) ++timing.virtualFrames;
}

bool ofIsVirtualTime() { return timing.virtualRate > 0.0; }

double ofGetVirtualFrameRate() { return timing.virtualRate; }

// ---- Log ------------------------------------------------------------------------------------

void ofSetLogLevel(int level) { currentLogLevel = level; }

int ofGetLogLevel() { return currentLogLevel; }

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

namespace {

// The decimal text of any integer, by the same locale-free route as ofToString(int).
template <typename T>
std::string decimal(T value) {
    char digits[24];  // 20 digits and a sign cover 64 bits
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, result.ptr);
}

// The shortest text that reads back as value: at most 24 characters for a double
// ("-2.2250738585072014e-308"), so a small buffer does.
template <typename T>
std::string shortest(T value) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

// Fixed notation with the given digits after the point, or the shortest text for a negative
// precision. to_chars writes "inf", "-inf", "nan" and "-nan" itself, in every form.
template <typename T>
std::string floating(T value, int precision) {
    if (precision < 0) return shortest(value);
    char text[formatBufferSize];
    const auto result = std::to_chars(std::begin(text), std::end(text), value,
                                      std::chars_format::fixed, std::min(precision, maxPrecision));
    return std::string(text, result.ptr);
}

}  // namespace

std::string ofToString(unsigned value) { return decimal(value); }
std::string ofToString(long value) { return decimal(value); }
std::string ofToString(unsigned long value) { return decimal(value); }
std::string ofToString(long long value) { return decimal(value); }
std::string ofToString(unsigned long long value) { return decimal(value); }

std::string ofToString(bool value) { return value ? "true" : "false"; }

std::string ofToString(bool value, int width, char fill) {
    return ofDetail::padNumber(ofToString(value), width, fill);
}

std::string ofToString(float value) { return shortest(value); }
std::string ofToString(double value) { return shortest(value); }

std::string ofToString(float value, int precision) { return floating(value, precision); }
std::string ofToString(double value, int precision) { return floating(value, precision); }

std::string ofToString(float value, int precision, int width, char fill) {
    return ofDetail::padNumber(floating(value, precision), width, fill);
}

std::string ofToString(double value, int precision, int width, char fill) {
    return ofDetail::padNumber(floating(value, precision), width, fill);
}

std::string ofDetail::padNumber(std::string text, int width, char fill) {
    // Clamped first: a width near INT_MIN minus the length would overflow.
    const int missing = std::clamp(width, 0, maxWidth) - static_cast<int>(text.size());
    if (missing <= 0) return text;
    // Zeros are digits: they go between the sign and the number, as printf's %05d puts them,
    // and never before "nan" or "inf", which get spaces instead (as printf gives them too).
    const size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
    const bool digits = sign < text.size() && text[sign] >= '0' && text[sign] <= '9';
    if (fill == '0' && !digits) fill = ' ';
    text.insert(fill == '0' ? sign : 0, static_cast<size_t>(missing), fill);
    return text;
}

std::string ofDetail::hexDigits(unsigned long long bits) {
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), bits, 16);
    return std::string(digits, result.ptr);
}

// ---- Parsing --------------------------------------------------------------------------------

namespace {

// ASCII white space, whatever the locale says.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text without the white space around it.
std::pair<const char*, const char*> trimmed(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && isSpace(*first)) ++first;
    while (last > first && isSpace(last[-1])) --last;
    return {first, last};
}

// One warning line for text that is not a kind, quoting at most quotedLength of its bytes with
// anything unprintable shown as '?', so the warning stays one readable line whatever the text.
void warnNotANumber(const char* function, const std::string& text, const char* kind) {
    const std::string quoted = ofQuotable(text, quotedLength, ofUnprintable::asQuestionMark);
    ofLog(OF_WARNING, "%s: \"%s\" is not %s; using 0", function, quoted.c_str(), kind);
}

// Parses the whole of text (white space around it and a leading '+' allowed) into a float.
bool parseWhole(const std::string& text, float& value) {
    auto [first, last] = trimmed(text);
    // from_chars takes a '-' but no '+'; a '+' before another sign stays an error.
    if (first < last && *first == '+' && !(last - first > 1 && first[1] == '-')) ++first;
    const auto result = std::from_chars(first, last, value);
    return first < last && result.ec == std::errc() && result.ptr == last;
}

}  // namespace

int ofToInt(const std::string& text) {
    const auto [first, last] = trimmed(text);
    long long value = 0;
    if (ofParseInteger(std::string_view(first, static_cast<size_t>(last - first)), INT_MIN, INT_MAX,
                       value, ofPlusSign::allowed)) {
        return static_cast<int>(value);
    }
    warnNotANumber("ofToInt", text, "an integer");
    return 0;
}

float ofToFloat(const std::string& text) {
    float value = 0.0f;
    if (parseWhole(text, value)) return value;
    warnNotANumber("ofToFloat", text, "a number");
    return 0.0f;
}

// ---- Splitting and joining ------------------------------------------------------------------

std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty, bool trim) {
    std::vector<std::string> pieces;
    if (source.empty()) return pieces;
    auto keep = [&](size_t from, size_t to) {
        std::string piece = source.substr(from, to - from);
        if (trim) {
            const auto [first, last] = trimmed(piece);
            piece = std::string(first, last);
        }
        if (!(ignoreEmpty && piece.empty())) pieces.push_back(std::move(piece));
    };
    if (delimiter.empty()) {
        keep(0, source.size());
        return pieces;
    }
    size_t from = 0;
    for (size_t at; (at = source.find(delimiter, from)) != std::string::npos;
         from = at + delimiter.size()) {
        keep(from, at);
    }
    keep(from, source.size());
    return pieces;
}

std::string ofJoinString(const std::vector<std::string>& pieces, const std::string& delimiter) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += delimiter;
        joined += pieces[i];
    }
    return joined;
}
