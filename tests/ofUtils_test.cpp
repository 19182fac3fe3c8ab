// ofUtils: the millisecond clock and elapsed-time counter under the fake clock, the exact bytes
// ofLog puts on standard output, and ofToString.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>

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
