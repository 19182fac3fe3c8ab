// ofUtils: the millisecond and microsecond counters under the fake clock, the exact bytes ofLog
// puts on standard output, the exact texts of the formatting forms, parsing of good and bad
// text, splitting and joining.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "ofUtils.h"

namespace {

// ---- Clock ----------------------------------------------------------------------------------

// The fake clock runs every case here; afterwards the real clock restarts the counter, so the
// cases also pass one after another in a single process.
class OfClock : public ::testing::Test {
protected:
    void SetUp() override { fakeclock::enable(); }
    void TearDown() override {
        fakeclock::disable();
        ofResetElapsedTimeCounter();
    }
    // Restarts the counter at the given 32-bit clock value.
    static void startAt(int32_t systemMillis) {
        fakeclock::setSystemMillis(systemMillis);
        ofResetElapsedTimeCounter();
    }
};

struct SystemTimeCase {
    int64_t micros;  // wall clock, microseconds since the epoch
    int32_t expected;
};

const SystemTimeCase kSystemTimeCases[] = {
    {0, 0},
    {1'999, 1},                           // microseconds truncate
    {1'700'000'000'123'456, -807049093},  // November 2023: the negative half of the cycle
    {2'147'483'648'000, INT32_MIN},       // 2^31 ms
    {4'294'967'295'000, -1},              // 2^32 - 1 ms
    {4'294'967'301'999, 5},               // 2^32 + 5 ms, wrapped
    {2'147'483'648'001'000, 1},           // 2^31 s (past 2038): 500 * 2^32 ms + 1
    {4'294'967'296'042'000, 42},          // 2^32 s: seconds wider than 32 bits
};

TEST_F(OfClock, SystemTimeIsWallClockMillisecondsWrappedTo32Bits) {
    for (const SystemTimeCase& c : kSystemTimeCases) {
        fakeclock::setMicros(c.micros);
        EXPECT_EQ(ofGetSystemTime(), c.expected) << "micros " << c.micros;
    }
}

TEST_F(OfClock, ElapsedTimeCountsFromTheLastReset) {
    startAt(500);
    fakeclock::advanceMillis(30);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 30);
    EXPECT_EQ(ofGetElapsedTimef(), 0.03f);
    fakeclock::advanceMicros(999);  // not yet another whole millisecond
    EXPECT_EQ(ofGetElapsedTimeMillis(), 30);

    ofResetElapsedTimeCounter();
    EXPECT_EQ(ofGetElapsedTimeMillis(), 0);
    EXPECT_EQ(ofGetElapsedTimef(), 0.f);
    fakeclock::advanceMillis(1);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 1);
}

TEST_F(OfClock, CounterStartedAtInt32MaxSurvivesTheClockWrap) {
    startAt(INT32_MAX);
    fakeclock::advanceMillis(10);
    ASSERT_EQ(ofGetSystemTime(), INT32_MIN + 9);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 10);
    EXPECT_EQ(ofGetElapsedTimef(), 0.01f);
}

struct ElapsedCase {
    int32_t start;   // clock value at the reset
    int64_t passed;  // true milliseconds since then
    int32_t millis;
    float seconds;
};

const ElapsedCase kElapsedCases[] = {
    {-5, 20, 20, 0.02f},
    {0, 16'777'216, 16'777'216, 16777.216f},  // 2^24 ms
    {0, 16'777'217, 16'777'217, 16777.216f},  // beyond 2^24 the seconds skip milliseconds...
    {0, 16'777'219, 16'777'219, 16777.22f},   // ...counted in float first: not 16777.2188
    {0, INT32_MAX, INT32_MAX, 2147483.648f},
    {12345, int64_t{1} << 31, INT32_MIN, -2147483.648f},  // 2^31 ms: the count turns negative
    {12345, (int64_t{1} << 31) + 5, INT32_MIN + 5, -2147483.648f},  // and counts up from there
    {0, (int64_t{1} << 32) + 3, 3, 0.003f},  // a whole cycle of the clock is invisible
};

TEST_F(OfClock, ElapsedTimeOverLongRuns) {
    for (const ElapsedCase& c : kElapsedCases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << ", passed " << c.passed);
        startAt(c.start);
        fakeclock::advanceMillis(c.passed);
        EXPECT_EQ(ofGetElapsedTimeMillis(), c.millis);
        EXPECT_EQ(ofGetElapsedTimef(), c.seconds);
    }
}

TEST_F(OfClock, MicrosecondsCountFromTheSameReadingAsMilliseconds) {
    startAt(1000);
    fakeclock::advanceMicros(1);
    EXPECT_EQ(ofGetElapsedTimeMicros(), 1);
    fakeclock::advanceMicros(2'499);
    EXPECT_EQ(ofGetElapsedTimeMicros(), 2'500);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 2);

    // Restarting the counter restarts both.
    ofResetElapsedTimeCounter();
    EXPECT_EQ(ofGetElapsedTimeMicros(), 0);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 0);
}

TEST_F(OfClock, MicrosecondsGoOnWhereTheMillisecondsWrap) {
    // Across the 32-bit wrap of the clock value itself.
    startAt(INT32_MAX);
    fakeclock::advanceMillis(10);
    EXPECT_EQ(ofGetElapsedTimeMicros(), 10'000);

    // 2^31 ms and 2^32 ms after the start: the millisecond count has turned negative and then
    // come round to 3 again; the microseconds hold the true time.
    startAt(12345);
    fakeclock::advanceMillis(int64_t{1} << 31);
    EXPECT_EQ(ofGetElapsedTimeMillis(), INT32_MIN);
    EXPECT_EQ(ofGetElapsedTimeMicros(), (int64_t{1} << 31) * 1000);
    fakeclock::advanceMillis((int64_t{1} << 31) + 3);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 3);
    EXPECT_EQ(ofGetElapsedTimeMicros(), ((int64_t{1} << 32) + 3) * 1000);
}

// ---- Virtual time ---------------------------------------------------------------------------

class VirtualTime : public ::testing::Test {
protected:
    void TearDown() override { ofSetVirtualTime(0.0); }
};

TEST_F(VirtualTime, CountsFramesExactly) {
    ofSetVirtualTime(60.0);
    EXPECT_EQ(ofGetVirtualFrameRate(), 60.0);
    for (int i = 0; i < 3; ++i) ofAdvanceVirtualTime();
    EXPECT_EQ(ofGetElapsedTimeMillis(), 50);
    EXPECT_EQ(ofGetElapsedTimeMicros(), 50'000);
    EXPECT_EQ(ofGetElapsedTimef(), 0.05f);
    ofSetVirtualTime(0.0);
    EXPECT_FALSE(ofIsVirtualTime());
    EXPECT_EQ(ofGetVirtualFrameRate(), 0.0);
}

// Any positive finite rate at any frame count: every read stays defined and saturates instead of
// overflowing (a plain conversion of these quotients is what UBSan reports), and one more frame
// past the last never goes back.
TEST_F(VirtualTime, SaturatesAtEveryRateOverAnyNumberOfFrames) {
    constexpr int64_t kLast = INT64_MAX;
    const struct {
        double rate;
        int64_t frame;
        int64_t micros;
        float seconds;
        int32_t millis;
    } cases[] = {
        {0.001, 1, 1'000'000'000, 1000.0f, 1'000'000},
        {0.001, int64_t{1} << 40, INT64_MAX, 1099511627776000.0f, 0},  // 2^40 * 10^6 ms
        {0.001, kLast, INT64_MAX, static_cast<float>(9223372036854775807.0 * 1000.0), 0},
        // The millisecond counts wrapped to 32 bits, worked out apart in exact arithmetic.
        {1e6, kLast, INT64_MAX, static_cast<float>(9223372036854775807.0 / 1e6), -1511828488},
        {60.0, kLast, INT64_MAX, static_cast<float>(9223372036854775807.0 / 60.0), 1431666688},
        {1e-300, 1, INT64_MAX, FLT_MAX, 0},
        {1e-300, kLast, INT64_MAX, FLT_MAX, 0},
        {DBL_MIN, kLast, INT64_MAX, FLT_MAX, 0},
        {DBL_MAX, kLast, 0, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", frame " << c.frame);
        ofSetVirtualTime(c.rate, c.frame);
        EXPECT_EQ(ofGetElapsedTimeMicros(), c.micros);
        EXPECT_EQ(ofGetElapsedTimef(), c.seconds);
        EXPECT_EQ(ofGetElapsedTimeMillis(), c.millis);
        ofAdvanceVirtualTime();
        ofAdvanceVirtualTime();
        EXPECT_GE(ofGetElapsedTimeMicros(), c.micros);
        EXPECT_GE(ofGetElapsedTimef(), c.seconds);
        EXPECT_TRUE(std::isfinite(ofGetElapsedTimef()));
    }
}

// How long ago this process started, in milliseconds, from the kernel's own records
// (both readings count from boot, with 10 ms resolution).
int64_t processAgeMillis() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The fields after the parenthesised command name start at field 3; the start time, in clock
    // ticks after boot, is field 22.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i < 22; ++i) fields >> field;
    long long startTicks = 0;
    fields >> startTicks;
    double uptimeSeconds = 0;
    std::ifstream("/proc/uptime") >> uptimeSeconds;
    return static_cast<int64_t>(uptimeSeconds * 1000) - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

TEST(ElapsedTimeCounter, IsRunningFromProgramLoad) {
    // No reset before this point in a process of its own: the counter started while the program
    // loaded, so it is neither negative nor older than the process (a counter left at 0 would
    // read the whole wrapped clock instead).
    const int32_t elapsed = ofGetElapsedTimeMillis();
    const int64_t age = processAgeMillis();
    ASSERT_GT(age + 20, 0) << "could not read the process start time";
    EXPECT_GE(elapsed, 0);
    EXPECT_LE(elapsed, age + 20);  // both resolutions
}

// ---- Log ------------------------------------------------------------------------------------

// Redirects file descriptor 1 to a temporary file while it lives. Only bytes the stdout stream
// has actually written reach the file; nothing here flushes the stream except restore().
class StdoutCapture {
public:
    StdoutCapture() {
        fflush(stdout);
        file_ = tmpfile();
        saved_ = dup(STDOUT_FILENO);
        dup2(fileno(file_), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        restore();
        fclose(file_);
    }
    // The bytes that have reached the descriptor so far.
    std::string written() const {
        std::string bytes;
        char chunk[512];
        ssize_t n = 0;
        while ((n = pread(fileno(file_), chunk, sizeof chunk, bytes.size())) > 0) {
            bytes.append(chunk, static_cast<size_t>(n));
        }
        return bytes;
    }
    // Flushes the stream and puts the original descriptor back.
    void restore() {
        if (saved_ < 0) return;
        fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }

private:
    FILE* file_ = nullptr;
    int saved_ = -1;
};

// What the calls in f write to standard output, once the stream is flushed.
template <typename F>
std::string stdoutOf(F f) {
    StdoutCapture capture;
    f();
    capture.restore();
    return capture.written();
}

// Each case chooses its threshold; the fixture puts the initial one back.
class OfLog : public ::testing::Test {
protected:
    void TearDown() override { currentLogLevel = savedLevel_; }

private:
    int32_t savedLevel_ = currentLogLevel;
};

TEST(LogThreshold, StartsAtWarning) { EXPECT_EQ(currentLogLevel, OF_WARNING); }

struct LogCase {
    int32_t threshold;
    int level;
    const char* expected;  // for ofLog(level, "hello %d", 7)
};

const LogCase kLogCases[] = {
    {OF_WARNING, OF_VERBOSE, ""},
    {OF_WARNING, OF_NOTICE, ""},
    {OF_WARNING, OF_WARNING, "OF_WARNING: hello 7\n"},
    {OF_WARNING, OF_ERROR, "OF_ERROR: hello 7\n"},
    {OF_WARNING, OF_FATAL_ERROR, "OF_FATAL_ERROR: hello 7\n"},  // and the program goes on
    {OF_WARNING, 7, "hello 7\n"},
    {OF_WARNING, INT_MAX, "hello 7\n"},
    {OF_WARNING, -1, ""},
    {OF_WARNING, INT_MIN, ""},
    {OF_VERBOSE, OF_VERBOSE, "OF_VERBOSE: hello 7\n"},
    {OF_VERBOSE, OF_NOTICE, "OF_NOTICE: hello 7\n"},
    {OF_VERBOSE, -1, ""},
    {INT32_MIN, OF_NOTICE, "OF_NOTICE: hello 7\n"},  // the comparison is signed
    {INT32_MIN, -1, "hello 7\n"},
    {INT32_MIN, INT_MIN, "hello 7\n"},
    {5, OF_FATAL_ERROR, ""},
    {5, 5, "hello 7\n"},
    {INT32_MAX, OF_FATAL_ERROR, ""},
    {INT32_MAX, INT_MAX, "hello 7\n"},
};

TEST_F(OfLog, WritesPrefixMessageAndOneNewlineAtOrAboveTheThreshold) {
    for (const LogCase& c : kLogCases) {
        currentLogLevel = c.threshold;
        EXPECT_EQ(stdoutOf([&] { ofLog(c.level, "hello %d", 7); }), c.expected)
            << "threshold " << c.threshold << ", level " << c.level;
    }
}

TEST_F(OfLog, TheLevelSetterMovesTheThreshold) {
    EXPECT_EQ(ofGetLogLevel(), OF_WARNING);
    ofSetLogLevel(OF_VERBOSE);
    EXPECT_EQ(currentLogLevel, OF_VERBOSE);
    EXPECT_EQ(stdoutOf([] { ofLog(OF_NOTICE, "shown"); }), "OF_NOTICE: shown\n");
    ofSetLogLevel(OF_FATAL_ERROR + 1);
    EXPECT_EQ(ofGetLogLevel(), OF_FATAL_ERROR + 1);
    EXPECT_EQ(stdoutOf([] { ofLog(OF_FATAL_ERROR, "hidden"); }), "");
    currentLogLevel = OF_ERROR;  // the variable and the getter are one
    EXPECT_EQ(ofGetLogLevel(), OF_ERROR);
}

TEST_F(OfLog, FormatsItsArgumentsLikePrintf) {
    EXPECT_EQ(stdoutOf([] { ofLog(OF_WARNING, "%s=%d %.2f %c %%", "x", -3, 1.5, 'q'); }),
              "OF_WARNING: x=-3 1.50 q %\n");
    EXPECT_EQ(stdoutOf([] { ofLog(OF_ERROR, "%s", ""); }), "OF_ERROR: \n");
}

TEST_F(OfLog, AFormatEndingInANewlineLeavesAnEmptyLine) {
    EXPECT_EQ(stdoutOf([] {
                  ofLog(OF_ERROR, "disk %s\n", "full");
                  ofLog(OF_WARNING, "next %d", 2);
              }),
              "OF_ERROR: disk full\n\nOF_WARNING: next 2\n");
}

TEST_F(OfLog, NullFormatWritesAnEmptyMessage) {
    const char* volatile noFormat = nullptr;  // volatile: keeps the compiler's format check out
    EXPECT_EQ(stdoutOf([&] { ofLog(OF_WARNING, noFormat, 0); }), "OF_WARNING: \n");
    EXPECT_EQ(stdoutOf([&] { ofLog(OF_NOTICE, noFormat, 0); }), "");
}

TEST_F(OfLog, LeavesFlushingToTheStream) {
    static char buffer[BUFSIZ];
    std::string beforeFlush, afterFlush;
    {
        StdoutCapture capture;
        // Fully buffered, as stdout is when it is not a terminal: a newline does not flush.
        setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        // setvbuf on a stream already in use is outside the C standard, and glibc lets the
        // next write through unbuffered: one flushed write settles the new buffer first.
        fputs("-", stdout);
        fflush(stdout);
        ofLog(OF_ERROR, "held %d", 1);
        beforeFlush = capture.written();
        fflush(stdout);
        afterFlush = capture.written();
    }
    setvbuf(stdout, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    EXPECT_EQ(beforeFlush, "-");
    EXPECT_EQ(afterFlush, "-OF_ERROR: held 1\n");
}

// ---- Formatting -----------------------------------------------------------------------------

struct ToStringCase {
    int value;
    const char* expected;
};

const ToStringCase kToStringCases[] = {
    {0, "0"},
    {7, "7"},
    {-1, "-1"},
    {200, "200"},
    {1234567, "1234567"},
    {INT_MAX, "2147483647"},
    {INT_MIN, "-2147483648"},
};

TEST(OfToString, WritesPlainDecimalText) {
    for (const ToStringCase& c : kToStringCases) EXPECT_EQ(ofToString(c.value), c.expected);
}

TEST(OfToString, EveryIntegerTypeAndBoolHasItsOwnExactText) {
    EXPECT_EQ(ofToString(UINT_MAX), "4294967295");  // not -1 through the int form
    EXPECT_EQ(ofToString(0u), "0");
    EXPECT_EQ(ofToString(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(ofToString(INT64_MAX), "9223372036854775807");
    EXPECT_EQ(ofToString(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(ofToString(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(ofToString(size_t{200}), "200");
    EXPECT_EQ(ofToString(static_cast<short>(-12)), "-12");
    EXPECT_EQ(ofToString('a'), "97");  // a char is a small integer here
    EXPECT_EQ(ofToString(true), "true");
    EXPECT_EQ(ofToString(false), "false");
}

const float kInfF = std::numeric_limits<float>::infinity();
const double kInfD = std::numeric_limits<double>::infinity();

struct FloatTextCase {
    float value;
    const char* shortest;  // ofToString(value)
    const char* fixed2;    // ofToString(value, 2)
};

const FloatTextCase kFloatTextCases[] = {
    {0.1f, "0.1", "0.10"},  // the float nearest 0.1 is 0.100000001490116...
    {3.7f, "3.7", "3.70"},  // not "3" through the int form
    {2.0f, "2", "2.00"},
    {-2.5f, "-2.5", "-2.50"},
    {1e10f, "1e+10", "10000000000.00"},  // scientific when shorter; fixed never has an exponent
    {1e7f, "1e+07", "10000000.00"},
    {123456.f, "123456", "123456.00"},
    {16777217.f, "16777216", "16777216.00"},  // the float nearest 2^24 + 1
    {0.125f, "0.125", "0.12"},                // ties round to even, as to_chars does
    {0.375f, "0.375", "0.38"},
    {1e-45f, "1e-45", "0.00"},  // the smallest subnormal
    {FLT_MAX, "3.4028235e+38", "340282346638528859811704183484516925440.00"},
    {0.0f, "0", "0.00"},
    {-0.0f, "-0", "-0.00"},  // the sign of zero is kept
    {kInfF, "inf", "inf"},
    {-kInfF, "-inf", "-inf"},
    {std::numeric_limits<float>::quiet_NaN(), "nan", "nan"},
    {-std::numeric_limits<float>::quiet_NaN(), "-nan", "-nan"},
};

TEST(OfToString, FloatsGiveTheShortestTextThatReadsBackOrFixedDigits) {
    for (const FloatTextCase& c : kFloatTextCases) {
        SCOPED_TRACE(c.shortest);
        EXPECT_EQ(ofToString(c.value), c.shortest);
        EXPECT_EQ(ofToString(c.value, 2), c.fixed2);
        if (std::isfinite(c.value)) {
            EXPECT_EQ(ofToFloat(ofToString(c.value)), c.value) << "reads back";
        }
    }
}

struct DoubleTextCase {
    double value;
    const char* shortest;
};

const DoubleTextCase kDoubleTextCases[] = {
    {0.1, "0.1"},
    {3.7, "3.7"},
    {1.0 / 3, "0.3333333333333333"},
    {static_cast<double>(0.1f), "0.10000000149011612"},  // a float widened shows its error
    {1e10, "1e+10"},
    {12345678.0, "12345678"},  // fixed where that is the shorter
    {1e22, "1e+22"},
    {-0.0, "-0"},
    {5e-324, "5e-324"},
    {DBL_MAX, "1.7976931348623157e+308"},
    {kInfD, "inf"},
    {-kInfD, "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
};

TEST(OfToString, DoublesGiveTheShortestTextThatReadsBack) {
    for (const DoubleTextCase& c : kDoubleTextCases) EXPECT_EQ(ofToString(c.value), c.shortest);
}

TEST(OfToString, PrecisionAndWidthForms) {
    EXPECT_EQ(ofToString(3.14159f, 0), "3");
    EXPECT_EQ(ofToString(2.5, 0), "2");  // ties to even
    EXPECT_EQ(ofToString(3.14159, 4), "3.1416");
    EXPECT_EQ(ofToString(0.1f, 10), "0.1000000015");  // the float's own digits, not 0.1's
    EXPECT_EQ(ofToString(1e-7, 3), "0.000");
    EXPECT_EQ(ofToString(-1e-7, 3), "-0.000");
    EXPECT_EQ(ofToString(3.7f, -1), "3.7");  // a negative precision is the shortest form
    EXPECT_EQ(ofToString(1.0, 1000).size(), 102u) << "precision capped at 100";

    EXPECT_EQ(ofToString(3.7f, 2, 8), "    3.70");
    EXPECT_EQ(ofToString(3.7f, 2, 8, '0'), "00003.70");
    EXPECT_EQ(ofToString(-3.7, 1, 6, '0'), "-003.7");  // zeros after the sign
    EXPECT_EQ(ofToString(-3.7, 1, 6, '*'), "**-3.7");  // any other fill before it
    EXPECT_EQ(ofToString(3.7f, -1, 5, '_'), "__3.7");
    EXPECT_EQ(ofToString(12345.5, 1, 3), "12345.5");  // a short width cuts nothing
    EXPECT_EQ(ofToString(1.0, 0, -5), "1");
    EXPECT_EQ(ofToString(kInfD, 2, 6, '0'), "   inf");  // no zeros before a word
    EXPECT_EQ(ofToString(-kInfF, 2, 6, '0'), "  -inf");
    EXPECT_EQ(ofToString(1.0, 0, INT_MAX).size(), 1024u) << "width capped at 1024";

    EXPECT_EQ(ofToString(7, 3), "  7");
    EXPECT_EQ(ofToString(7, 3, '0'), "007");
    EXPECT_EQ(ofToString(-7, 4, '0'), "-007");
    EXPECT_EQ(ofToString(size_t{42}, 5, '.'), "...42");
    EXPECT_EQ(ofToString(INT64_MIN, 0), "-9223372036854775808");
    EXPECT_EQ(ofToString(true, 6), "  true");  // not 1.000000 through the float form
    EXPECT_EQ(ofToString(false, 7, '0'), "  false");
}

TEST(OfToHex, GivesTheBitsOfTheIntegersOwnWidth) {
    EXPECT_EQ(ofToHex(0), "0");
    EXPECT_EQ(ofToHex(255), "ff");
    EXPECT_EQ(ofToHex(0xC0FFEEu), "c0ffee");
    EXPECT_EQ(ofToHex(-1), "ffffffff");
    EXPECT_EQ(ofToHex(static_cast<int8_t>(-1)), "ff");
    EXPECT_EQ(ofToHex(-1LL), "ffffffffffffffff");
    EXPECT_EQ(ofToHex(INT64_MIN), "8000000000000000");
}

// ---- Parsing --------------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    int asInt;  // ofToInt(text); 0 with a warning where intOk is false
    bool intOk;
    float asFloat;  // ofToFloat(text); 0 with a warning where floatOk is false
    bool floatOk;
};

const ParseCase kParseCases[] = {
    {"42", 42, true, 42.f, true},
    {"-7", -7, true, -7.f, true},
    {"+3", 3, true, 3.f, true},
    {"  12\n", 12, true, 12.f, true},  // white space around the number
    {"0", 0, true, 0.f, true},
    {"2147483647", INT_MAX, true, 2147483648.f, true},
    {"-2147483648", INT_MIN, true, -2147483648.f, true},
    {"3.7", 0, false, 3.7f, true},  // not an integer
    {"-.5", 0, false, -0.5f, true},
    {"1e-3", 0, false, 0.001f, true},
    {"6.02e23", 0, false, 6.02e23f, true},
    {"2147483648", 0, false, 2147483648.f, true},  // beyond int
    {"1e39", 0, false, 0.f, false},                // beyond float
    {"", 0, false, 0.f, false},
    {"   ", 0, false, 0.f, false},
    {"abc", 0, false, 0.f, false},
    {"12abc", 0, false, 0.f, false},  // the whole text must be the number
    {"1 2", 0, false, 0.f, false},
    {"1,5", 0, false, 0.f, false},  // no locale's decimal comma
    {"+", 0, false, 0.f, false},
    {"-", 0, false, 0.f, false},
    {"+-5", 0, false, 0.f, false},
    {"--5", 0, false, 0.f, false},
    {"0x1f", 0, false, 0.f, false},
};

// Runs f, expecting exactly the given number of lines on standard output, each a warning
// that names the function and quotes the text.
template <typename F>
void expectWarnings(F f, int lines, const std::string& function) {
    const std::string out = stdoutOf(f);
    int newlines = 0;
    for (char c : out) newlines += c == '\n';
    EXPECT_EQ(newlines, lines) << out;
    if (lines > 0) {
        EXPECT_EQ(out.rfind("OF_WARNING: " + function + ": \"", 0), 0u) << out;
    }
}

TEST(OfParse, GoodTextGivesItsValueAndBadTextZeroWithOneWarning) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        int asInt = -1;
        expectWarnings([&] { asInt = ofToInt(c.text); }, c.intOk ? 0 : 1, "ofToInt");
        EXPECT_EQ(asInt, c.asInt);
        float asFloat = -1.f;
        expectWarnings([&] { asFloat = ofToFloat(c.text); }, c.floatOk ? 0 : 1, "ofToFloat");
        EXPECT_EQ(asFloat, c.asFloat);
    }
}

TEST(OfParse, FloatsReadInfinitiesAndNaN) {
    EXPECT_EQ(ofToFloat("inf"), kInfF);
    EXPECT_EQ(ofToFloat("-inf"), -kInfF);
    EXPECT_TRUE(std::isnan(ofToFloat("nan")));
    EXPECT_TRUE(std::signbit(ofToFloat("-0")));
}

TEST(OfParse, TheWarningIsOneShortPrintableLineWhateverTheText) {
    std::string hostile = "50%s%n\n\x1b[2J";
    hostile += std::string(1, '\0') + std::string(100000, '9') + "x";
    std::string out;
    int value = -1;
    out = stdoutOf([&] { value = ofToInt(hostile); });
    EXPECT_EQ(value, 0);
    EXPECT_EQ(out, "OF_WARNING: ofToInt: \"50%s%n??[2J?" + std::string(28, '9') +
                       "...\" is not an "
                       "integer; using 0\n");
}

// ---- Splitting and joining ------------------------------------------------------------------

struct SplitCase {
    const char* source;
    const char* delimiter;
    bool ignoreEmpty, trim;
    std::vector<std::string> pieces;
};

const SplitCase kSplitCases[] = {
    {"a,b,c", ",", false, false, {"a", "b", "c"}},
    {"a,,b", ",", false, false, {"a", "", "b"}},
    {",a,", ",", false, false, {"", "a", ""}},
    {"a,,b", ",", true, false, {"a", "b"}},
    {" a , b ,  ", ",", false, true, {"a", "b", ""}},
    {" a , b ,  ", ",", true, true, {"a", "b"}},
    {" a , b ,  ", ",", true, false, {" a ", " b ", "  "}},  // white space is not empty
    {"one::two:three", "::", false, false, {"one", "two:three"}},
    {"x", ",", false, false, {"x"}},
    {"", ",", false, false, {}},
    {",", ",", false, false, {"", ""}},
    {"abc", "", false, false, {"abc"}},
    {"aaa", "aa", false, false, {"", "a"}},  // occurrences do not overlap
};

TEST(OfSplitString, SplitsAtEveryDelimiterAndJoinPutsThemBack) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(std::string("\"") + c.source + "\" at \"" + c.delimiter + "\"");
        const std::vector<std::string> pieces =
            ofSplitString(c.source, c.delimiter, c.ignoreEmpty, c.trim);
        EXPECT_EQ(pieces, c.pieces);
        if (!c.ignoreEmpty && !c.trim && *c.delimiter != '\0') {
            EXPECT_EQ(ofJoinString(pieces, c.delimiter), c.source);
        }
    }
    EXPECT_EQ(ofJoinString({}, ","), "");
    EXPECT_EQ(ofJoinString({"a", "b"}, ", "), "a, b");
}

// A locale that groups digits in threes with a comma, as many national locales do.
struct ThousandsGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(OfToString, IgnoresTheGlobalLocale) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new ThousandsGrouping));
    const std::string text = ofToString(1234567);
    std::locale::global(previous);
    EXPECT_EQ(text, "1234567");
}

}  // namespace
