// Scripted input against real input. The input sketch (sketches/inputSketch.cpp) runs on the
// GLUT window of a private X server, driven through xdotool, recording its input
// (OF_RECORD_INPUT) and writing every callback and hub event with its frame. The same sketch
// then runs headless (no X server at all) with an input script, and the two transcripts must
// agree: for a script written by hand, line for line; for the recording, frame for frame too.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Sketch.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines without their " @N" frame marks.
std::vector<std::string> withoutFrames(std::vector<std::string> lines) {
    for (std::string& line : lines) line = line.substr(0, line.rfind(" @"));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// The moves, presses and keys of the X input tests (input_x11_test.cpp), then Escape.
const char* const kScript =
    "2 move 320 240\n"
    "3 move 100 120\n"
    "4 press 100 120 left\n"
    "4 release 100 120 left\n"
    "5 move 200 150\n"
    "6 press 200 150 right\n"
    "7 drag 260 190\n"
    "8 release 260 190 right\n"
    "9 keydown a\n"
    "9 keyup a\n"
    "10 keydown F1\n"
    "10 keyup F1\n"
    "11 keydown Left\n"
    "11 keyup Left\n"
    "12 keydown Insert\n"
    "12 keyup Insert\n"
    "13 press 260 190 left\n"
    "13 press 260 190 right\n"
    "13 release 260 190 right\n"
    "14 drag 300 220\n"
    "15 release 300 220 left\n"
    "16 keydown Escape\n";

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/inputReplay.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        recording = folder + "/recorded.input";
        setenv("INPUT_SKETCH_FRAMES", "1", 1);
    }
    void TearDown() override {
        if (HasFailure()) {
            printf("left for a look: %s\n", folder.c_str());
            return;
        }
        EXPECT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
    }

    // The session of kScript, by hand on the GLUT window; the sketch's transcript, to its end.
    std::vector<std::string> liveSession() {
        sketch::Sketch sketch;
        EXPECT_TRUE(sketch.ready()) << sketch.problem();
        setenv("OF_RECORD_INPUT", recording.c_str(), 1);  // for the sketch's environment only
        const bool started = sketch.start(INPUT_SKETCH_BINARY);
        unsetenv("OF_RECORD_INPUT");
        if (!started) return {};
        const unsigned long window = sketch.waitForWindow(kWidth, kHeight);
        EXPECT_NE(window, 0u) << sketch.problem() << sketch.errors();
        EXPECT_TRUE(sketch.waitForOutput("first frame")) << sketch.problem();
        const std::string id = std::to_string(window);
        // Each step waits for its last line, so the next one comes in a later frame, as the
        // script's steps do.
        const struct {
            std::vector<std::string> xdotool;
            const char* lastLine;
        } steps[] = {
            {{"mousemove", "--window", id, "320", "240"}, "event mouseMoved 320 240 0"},
            {{"mousemove", "--window", id, "100", "120"}, "event mouseMoved 100 120 0"},
            {{"click", "1"}, "event mouseReleased 100 120 0"},
            {{"mousemove", "--window", id, "200", "150"}, "event mouseMoved 200 150 0"},
            {{"mousedown", "3"}, "event mousePressed 200 150 2"},
            {{"mousemove", "--window", id, "260", "190"}, "event mouseDragged 260 190 2"},
            {{"mouseup", "3"}, "event mouseReleased 260 190 2"},
            {{"key", "a"}, "event keyReleased 97"},
            {{"key", "F1"}, "event keyReleased 257"},
            {{"key", "Left"}, "event keyReleased 356"},
            {{"key", "Insert"}, "event keyReleased 364"},
            {{"mousedown", "1"}, "event mousePressed 260 190 0"},
            {{"mousedown", "3"}, "event mousePressed 260 190 2"},
            {{"mouseup", "3"}, "event mouseReleased 260 190 2"},
            {{"mousemove", "--window", id, "300", "220"}, "event mouseDragged 300 220 2"},
            {{"mouseup", "1"}, "event mouseReleased 300 220 0"},
            {{"key", "Escape"}, "deleted"},
        };
        for (const auto& step : steps) {
            const size_t from = sketch.output().size();
            EXPECT_EQ(sketch.xdotool(step.xdotool), 0) << sketch.problem();
            EXPECT_TRUE(sketch.waitForOutput(step.lastLine, from))
                << "after xdotool " << step.xdotool[0] << ", no '" << step.lastLine << "'\n"
                << sketch.output();
        }
        const sketch::Exit end = sketch.waitForExit();
        EXPECT_TRUE(end.ended && end.exited && end.status == 0) << sketch.errors();
        return linesOf(sketch.output());
    }

    // The sketch headless with no X server, playing the script at path; its transcript.
    std::vector<std::string> headlessSession(const std::string& path) {
        const std::string command = "env -u DISPLAY OF_HEADLESS=1 OF_FRAMES=100000 OF_INPUT='" +
                                    path + "' " + INPUT_SKETCH_BINARY + " 2>" + folder +
                                    "/headless.stderr";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {};
        std::string output;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return linesOf(output);
    }

    std::string folder;
    std::string recording;
};

TEST_F(ReplayTest, HandWrittenScriptReachesTheSketchExactlyAsRealXInputDoes) {
    const std::vector<std::string> live = withoutFrames(liveSession());
    ASSERT_FALSE(live.empty());
    const std::string script = folder + "/hand.input";
    std::ofstream(script) << kScript;
    const std::vector<std::string> played = withoutFrames(headlessSession(script));
    // Every callback and hub record, in order: set-up, the first resize, the input, the exit.
    EXPECT_EQ(played, live) << "live on X:\n"
                            << joined(live) << "played headless:\n"
                            << joined(played);
    for (const std::string& line : played) EXPECT_EQ(line.find("stale"), std::string::npos) << line;
}

TEST_F(ReplayTest, RunRecordedOnTheGlutWindowReplaysHeadlessInTheSameFrames) {
    const std::vector<std::string> live = liveSession();
    ASSERT_FALSE(live.empty());
    std::ifstream in(recording);
    const std::string recorded{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    EXPECT_NE(recorded.find(" keydown Escape\n"), std::string::npos) << recorded;
    const std::vector<std::string> replayed = headlessSession(recording);
    EXPECT_EQ(replayed, live) << "recorded:\n"
                              << recorded << "live on X:\n"
                              << joined(live) << "replayed headless:\n"
                              << joined(replayed);
}

}  // namespace
