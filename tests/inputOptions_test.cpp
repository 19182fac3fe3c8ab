// OF_INPUT and OF_RECORD_INPUT on a real sketch binary with no X server: each bad value stops
// the run before the sketch starts, with one line on standard error and status 2; a good
// script, recorded while it plays, comes back as the same events.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ofInputScript.h"

namespace {

// Runs a sketch binary as a child process and checks its exit status and both output streams. The
// fixture gives each test its own temporary folder for scripts, recordings and captured standard
// error. A test writes its input files there, passes their paths to the sketch as environment
// variables through run(), and judges the Outcome that comes back.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class InputOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/inputOptions.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { EXPECT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0); }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = folder + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a child process opens it.
        std::ofstream(path) << text;
        return path;
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The input sketch with these variables and no display.
    Outcome run(const std::string& variables) {
        const std::string errors = folder + "/stderr";
        // The shell splits this string, so several assignments in variables reach env as separate
        // arguments; a value with a space in it would break apart. Standard error goes to a file
        // because popen's pipe carries only standard output.
        const std::string command =
            "env -u DISPLAY " + variables + " " + INPUT_SKETCH_BINARY + " 2>" + errors;
        Outcome result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) result.out += buffer;
        const int status = pclose(pipe);
        // pclose returns an encoded wait status, so the exit code has to be extracted. -1 lies
        // outside the 0..255 of real exit codes and marks a failed popen or an abnormal end.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = read(errors);
        return result;
    }

    std::string folder;
};

TEST_F(InputOptionsTest, BadValuesStopTheRunBeforeTheSketchStarts) {
    const std::string good = write("good.input", "1 keydown a\n");
    // The first line is valid, so the expected ":2:" shows that the error names the offending
    // line.
    const std::string bad = write("bad.input", "1 keydown a\n2 press 10 10 thumb\n");
    const struct {
        std::string variables;
        std::string error;
    } cases[] = {
        {"OF_HEADLESS=1 OF_INPUT=" + folder + "/missing.input",
         "OF_INPUT: " + folder + "/missing.input: cannot read the input script: No such file"},
        {"OF_HEADLESS=1 OF_INPUT=" + bad,
         "OF_INPUT: " + bad +
             ":2: expected a button (left, middle, right or 0..31), got 'thumb'\n"},
        {"OF_INPUT=" + good,
         "OF_INPUT describes a render without a display: set OF_HEADLESS=1 as well\n"},
        {"OF_HEADLESS=1 OF_RECORD_INPUT=" + folder + "/missing/run.input",
         "OF_RECORD_INPUT: " + folder + "/missing/run.input: cannot record input there: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variables);
        const Outcome result = run(c.variables);
        EXPECT_EQ(result.status, 2);
        // rfind from position 0 can match only at the start, making this a prefix test; system
        // error text may follow.
        EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << result.err;
        // The first newline must be the last character. Empty text would pass here, as both sides
        // become npos, but the prefix check rejects it.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_EQ(result.out, "") << "the sketch must not have started";
    }
}

TEST_F(InputOptionsTest, ScriptPlayedHeadlessIsRecordedAsTheSameEvents) {
    // Frames 3 and 4 hold two events each, so order within a frame is checked too. The text must
    // be spelled as ofFormatInputEvent writes it.
    const std::string script =
        "1 keydown A\n"
        "2 move 5 6\n"
        "3 press 5 6 middle\n"
        "3 drag 7 8\n"
        "4 release 7 8 middle\n"
        "4 keyup special:120\n"
        "6 resize 300 200\n";
    const std::string played = write("played.input", script);
    const std::string recorded = folder + "/recorded.input";
    // Eight frames leave room for the last event, at frame 6.
    const Outcome result =
        run("OF_HEADLESS=1 OF_FRAMES=8 OF_INPUT=" + played + " OF_RECORD_INPUT=" + recorded);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<ofInputEvent> events;
    std::string error;
    ASSERT_TRUE(ofLoadInputScript(recorded, events, error)) << error;
    std::string lines;
    for (const ofInputEvent& e : events) lines += ofFormatInputEvent(e) + "\n";
    EXPECT_EQ(lines, script);
}

}  // namespace
