// How a real program ends: the lifecycle sketch (sketches/lifecycleSketch.cpp) on a private X
// server, ended each way a sketch can end, by real X input through xdotool and real signals. One
// table: the way out, then every line the sketch wrote in order (its callbacks, the exit event's
// listener, the log), then how the process ended.
//
// Every row's sketch has a listener on the exit event that its setup created as a function-local
// static: it outlives the exit sequence only if the sequence runs before the process starts
// destroying static objects.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Sketch.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

using sketch::describe;
using sketch::linesOf;

// How the process ended: exited with a status, or killed by a signal.
struct End {
    bool bySignal;
    int value;  // the exit status or the signal
};

struct WayOut {
    std::string name;
    std::vector<std::string> args;  // the sketch's arguments
    bool bActs;                     // the test acts once the first frame is out
    // What the test then does: keys, signals. A sketch that ends by itself is left alone.
    std::function<void(sketch::Sketch&, const std::string& window)> act;
    std::vector<std::string> lines;  // the sketch's whole output
    End end;
};

void PrintTo(const WayOut& row, std::ostream* os) { *os << row.name; }

// Keyboard focus follows the pointer: it is put over the window before any key.
std::function<void(sketch::Sketch&, const std::string&)> keys(
    const std::vector<std::string>& names) {
    return [names](sketch::Sketch& s, const std::string& window) {
        ASSERT_EQ(s.xdotool({"mousemove", "--window", window, "100", "100"}), 0) << s.problem();
        for (const std::string& name : names) {
            ASSERT_EQ(s.xdotool({"key", name}), 0) << s.problem();
            usleep(100 * 1000);  // each key on its own, as a user types them
        }
    };
}

std::function<void(sketch::Sketch&, const std::string&)> sendSignal(int signalNumber) {
    return [signalNumber](sketch::Sketch& s, const std::string&) {
        ASSERT_TRUE(s.sendSignal(signalNumber)) << s.problem();
    };
}

// The first signal starts the exit sequence; the second arrives while the sketch's exit() runs.
std::function<void(sketch::Sketch&, const std::string&)> secondSignalDuringExit() {
    return [](sketch::Sketch& s, const std::string&) {
        ASSERT_TRUE(s.sendSignal(SIGTERM)) << s.problem();
        ASSERT_TRUE(s.waitForOutput("\nexit\n")) << s.problem();
        ASSERT_TRUE(s.sendSignal(SIGINT)) << s.problem();
    };
}

const std::vector<std::string> kStart = {"setup", "first frame"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The exit sequence, then (for a process that exits rather than being killed) the static objects.
const std::vector<std::string> kSequence = {"exit", "event exit", "deleted"};
const std::vector<std::string> kSequenceThenStatics =
    kSequence + std::vector<std::string>{"listener destroyed"};

std::vector<WayOut> rows() {
    const auto none = [](sketch::Sketch&, const std::string&) {};
    return {
        {"Escape",
         {"plain"},
         true,
         keys({"Escape"}),
         kStart + std::vector<std::string>{"keyPressed 27"} + kSequenceThenStatics,
         {false, 0}},
        {"OfExitThreeFromUpdate",
         {"exit-in-update", "3"},
         false,
         none,
         kStart + kSequenceThenStatics,
         {false, 3}},
        {"OfExitZeroFromUpdate",
         {"exit-in-update", "0"},
         false,
         none,
         kStart + kSequenceThenStatics,
         {false, 0}},
        {"EscapeWhenItDoesNotQuitThenOfExit",
         {"escape-off"},
         true,
         keys({"Escape", "q"}),
         kStart + std::vector<std::string>{"keyPressed 27", "keyReleased 27", "keyPressed 113"} +
             kSequenceThenStatics,
         {false, 0}},
        // ofExit from draw: the rest of draw runs, the frame is swapped and counted, then the
        // sequence and the status.
        {"OfExitFromDrawAfterTheFrame",
         {"exit-in-draw"},
         false,
         none,
         kStart + std::vector<std::string>{"draw goes on", "frames 1"} + kSequenceThenStatics,
         {false, 0}},
        // The sketch handed over in a smart pointer: exit() and the destructor once each, in
        // order. A share main keeps in a static outlives the sequence, and the sketch with it.
        {"UniquePtrSketch",
         {"unique"},
         true,
         keys({"Escape"}),
         kStart + std::vector<std::string>{"keyPressed 27"} + kSequenceThenStatics,
         {false, 0}},
        {"SharedPtrSketch",
         {"shared"},
         true,
         keys({"Escape"}),
         kStart + std::vector<std::string>{"keyPressed 27"} + kSequenceThenStatics,
         {false, 0}},
        {"SharedPtrSketchWithAShareKept",
         {"shared-kept"},
         true,
         keys({"Escape"}),
         kStart + std::vector<std::string>{"keyPressed 27", "exit", "event exit",
                                           "listener destroyed", "deleted"},
         {false, 0}},
        // No window: the error line, the sequence (setup never ran, so no listener), status 1.
        {"RunAppWithoutAWindow",
         {"no-window"},
         false,
         none,
         {"OF_ERROR: ofRunApp: no window to run the sketch in; call ofSetupOpenGL(&window, width, "
          "height, OF_WINDOWED) first",
          "exit", "deleted"},
         {false, 1}},
        // A signal ends the process by its default action after the sequence, as a shell sees
        // it (status 128 + the signal); static objects are not destroyed on that path.
        {"Sigint", {"plain"}, true, sendSignal(SIGINT), kStart + kSequence, {true, SIGINT}},
        {"Sigterm", {"plain"}, true, sendSignal(SIGTERM), kStart + kSequence, {true, SIGTERM}},
        {"Sighup", {"plain"}, true, sendSignal(SIGHUP), kStart + kSequence, {true, SIGHUP}},
        // Asleep in a 100-second frame wait: the signal and Escape are acted on at once.
        {"SigtermDuringALongFrameWait",
         {"slow-rate"},
         true,
         sendSignal(SIGTERM),
         kStart + kSequence,
         {true, SIGTERM}},
        {"EscapeDuringALongFrameWait",
         {"slow-rate"},
         true,
         keys({"Escape"}),
         kStart + std::vector<std::string>{"keyPressed 27"} + kSequenceThenStatics,
         {false, 0}},
        {"SecondSignalDuringTheSketchsExit",
         {"slow-exit"},
         true,
         secondSignalDuringExit(),
         kStart + std::vector<std::string>{"exit"},
         {true, SIGINT}},
        // The X server gone: the sequence still runs, then status 1.
        {"TheXServerGoes",
         {"plain"},
         true,
         [](sketch::Sketch& s, const std::string&) { s.killServer(); },
         kStart +
             std::vector<std::string>{
                 "OF_FATAL_ERROR: the connection to the display was lost; the sketch ends"} +
             kSequence,
         {false, 1}},
        // An exception escaping a callback: one fatal line naming it, the sequence, status 1.
        {"ExceptionInSetup",
         {"throw-in-setup"},
         false,
         none,
         std::vector<std::string>{"setup",
                                  "OF_FATAL_ERROR: uncaught exception in setup: setup failed"} +
             kSequenceThenStatics,
         {false, 1}},
        {"ExceptionInUpdate",
         {"throw-in-update"},
         false,
         none,
         kStart +
             std::vector<std::string>{
                 "OF_FATAL_ERROR: uncaught exception in update: update failed"} +
             kSequenceThenStatics,
         {false, 1}},
        {"ExceptionInDraw",
         {"throw-in-draw"},
         false,
         none,
         kStart +
             std::vector<std::string>{"OF_FATAL_ERROR: uncaught exception in draw: draw failed"} +
             kSequenceThenStatics,
         {false, 1}},
        {"ExceptionInKeyPressed",
         {"throw-in-key"},
         true,
         keys({"k"}),
         kStart +
             std::vector<std::string>{
                 "keyPressed 107", "OF_FATAL_ERROR: uncaught exception in keyPressed: key failed"} +
             kSequenceThenStatics,
         {false, 1}},
    };
}

class WaysOut : public ::testing::TestWithParam<WayOut> {
protected:
    void TearDown() override {
        if (HasFailure()) printf("%s", sketch.transcript().c_str());
    }
    sketch::Sketch sketch;
};

TEST_P(WaysOut, RunTheExitSequenceOnceThenEndWithTheirStatus) {
    const WayOut& row = GetParam();
    ASSERT_TRUE(sketch.ready()) << sketch.problem();
    ASSERT_TRUE(sketch.start(LIFECYCLE_SKETCH_BINARY, row.args)) << sketch.problem();
    std::string window;
    if (row.bActs) {
        const unsigned long id = sketch.waitForFirstFrame(kWidth, kHeight);
        ASSERT_NE(id, 0u) << sketch.problem();
        window = std::to_string(id);
    }
    row.act(sketch, window);

    const sketch::Exit end = sketch.waitForExit();
    ASSERT_TRUE(end.ended) << sketch.problem();
    EXPECT_EQ(linesOf(sketch.output()), row.lines);
    if (row.end.bySignal) {
        EXPECT_TRUE(!end.exited && end.signal == row.end.value)
            << describe(end) << ", not killed by signal " << row.end.value;
    } else {
        EXPECT_TRUE(end.exited && end.status == row.end.value)
            << describe(end) << ", not exited with status " << row.end.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WaysOut, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                             return info.param.name;
                         });

// ---- While it runs ---------------------------------------------------------------------------

// The sketch started with these arguments, its window found and its first frame drawn.
class RunningSketch : public ::testing::Test {
protected:
    void startWith(const std::vector<std::string>& args) {
        ASSERT_TRUE(sketch.ready()) << sketch.problem();
        ASSERT_TRUE(sketch.start(LIFECYCLE_SKETCH_BINARY, args)) << sketch.problem();
        window = sketch.waitForFirstFrame(kWidth, kHeight);
        ASSERT_NE(window, 0u) << sketch.problem();
        id = std::to_string(window);
        ASSERT_EQ(sketch.xdotool({"mousemove", "--window", id, "100", "100"}), 0)
            << sketch.problem();
    }
    void TearDown() override {
        if (HasFailure()) printf("%s", sketch.transcript().c_str());
    }
    void xdotool(const std::vector<std::string>& args) {
        ASSERT_EQ(sketch.xdotool(args), 0) << sketch.problem();
    }
    // Output from here on is what the next wait looks at.
    size_t mark() { return sketch.output().size(); }

    sketch::Sketch sketch;
    unsigned long window = 0;
    std::string id;
};

TEST_F(RunningSketch, KeysAndButtonsAreHeldFromTheirPressToTheirRelease) {
    ASSERT_NO_FATAL_FAILURE(startWith({"held"}));
    size_t from = mark();
    xdotool({"keydown", "a"});
    EXPECT_TRUE(sketch.waitForOutput("held a=1 any=1 left=0 anybutton=0\n", from));
    from = mark();
    xdotool({"keyup", "a"});
    EXPECT_TRUE(sketch.waitForOutput("held a=0 any=0 left=0 anybutton=0\n", from));
    // Any key, not only 'a'.
    from = mark();
    xdotool({"keydown", "F1"});
    EXPECT_TRUE(sketch.waitForOutput("held a=0 any=1 left=0 anybutton=0\n", from));
    xdotool({"keyup", "F1"});
    EXPECT_TRUE(sketch.waitForOutput("held a=0 any=0 left=0 anybutton=0\n", from));
    from = mark();
    xdotool({"mousedown", "1"});
    EXPECT_TRUE(sketch.waitForOutput("held a=0 any=0 left=1 anybutton=1\n", from));
    from = mark();
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(sketch.waitForOutput("held a=0 any=0 left=0 anybutton=0\n", from));
    from = mark();
    xdotool({"mousedown", "3"});
    EXPECT_TRUE(sketch.waitForOutput("held a=0 any=0 left=0 anybutton=1\n", from));
    xdotool({"mouseup", "3"});
    EXPECT_TRUE(sketch.waitForOutput("held a=0 any=0 left=0 anybutton=0\n", from));
}

// Toggled on N frames in a row from windowed, the window ends full screen for odd N, and the
// mode it reports says so; a later change then still works.
class ToggleEveryFrame : public RunningSketch, public ::testing::WithParamInterface<int> {};

TEST_P(ToggleEveryFrame, EndsInTheModeAskedForLastAndReportsIt) {
    ASSERT_NO_FATAL_FAILURE(startWith({"toggle", std::to_string(GetParam())}));
    const sketch::Geometry screen = {
        0, 0, sketch::Sketch::kScreenWidth, sketch::Sketch::kScreenHeight, 0, true};
    sketch::Geometry now;

    size_t from = mark();
    xdotool({"key", "t"});
    ASSERT_TRUE(sketch.waitForOutput("toggled\n", from)) << sketch.problem();
    EXPECT_TRUE(sketch.waitForGeometry(window, screen, &now))
        << "after the toggles: " << now.width << "x" << now.height << " at (" << now.x << ", "
        << now.y << "), not full screen";
    from = mark();
    xdotool({"key", "m"});
    EXPECT_TRUE(sketch.waitForOutput("mode 1\n", from));

    // The same again, from full screen: back to the window's own size.
    from = mark();
    xdotool({"key", "t"});
    ASSERT_TRUE(sketch.waitForOutput("toggled\n", from)) << sketch.problem();
    sketch::Geometry back;
    ASSERT_TRUE(sketch.geometry(window, &back)) << sketch.problem();
    for (int waited = 0; waited < 150 && (back.width != kWidth || back.height != kHeight);
         ++waited) {
        usleep(100 * 1000);
        ASSERT_TRUE(sketch.geometry(window, &back)) << sketch.problem();
    }
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.height, kHeight);
    from = mark();
    xdotool({"key", "m"});
    EXPECT_TRUE(sketch.waitForOutput("mode 0\n", from));
    EXPECT_TRUE(sketch.running());
}

INSTANTIATE_TEST_SUITE_P(Frames, ToggleEveryFrame, ::testing::Values(3, 7, 11, 51));

// The window system making the window larger than the display allows: the sketch is told the
// size it may have, with one warning naming both, and goes on; or, where GL could not allocate
// the window before the size came back, it ends through the exit sequence with status 1. It
// never crashes.
TEST_F(RunningSketch, AResizeBeyondTheDisplayIsClampedOrEndsCleanly) {
    ASSERT_NO_FATAL_FAILURE(startWith({"plain"}));
    const size_t from = mark();
    xdotool({"windowsize", id, "32767", "32767"});
    // The log is not flushed line by line: its warning is looked for once the sketch has ended.
    sketch::Geometry now;
    const bool bClamped = sketch.waitForGeometry(window, {-1, -1, 1280, 1024, 0, true}, &now);
    if (sketch.running()) {
        EXPECT_TRUE(bClamped) << now.width << "x" << now.height << " at (" << now.x << ", " << now.y
                              << ")";
        xdotool({"key", "Escape"});
    }
    const sketch::Exit end = sketch.waitForExit();
    ASSERT_TRUE(end.ended) << sketch.problem();
    const std::string& out = sketch.output();
    if (end.exited && end.status == 0) {
        EXPECT_NE(out.find("OF_WARNING: the window system gave a window of 32767x32767; it is "
                           "1280x1024\n",
                           from),
                  std::string::npos);
        return;
    }
    EXPECT_TRUE(end.exited && end.status == 1) << describe(end);
    EXPECT_NE(out.find("OF_FATAL_ERROR: GL is out of memory", from), std::string::npos);
    EXPECT_NE(out.find("exit\nevent exit\ndeleted\n", from), std::string::npos);
}

}  // namespace
