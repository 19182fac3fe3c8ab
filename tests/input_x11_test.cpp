// Window input end to end: the input sketch (sketches/inputSketch.cpp) on a private X server,
// driven by real X input through xdotool. The sketch writes one line per callback it receives
// and one per core event its hub listener hears; the tests read those lines and, for the window
// modes, the window's geometry from the X server itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "Sketch.h"
#include "ofConstants.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whether run appears in lines as consecutive lines.
bool hasRun(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
    if (run.size() > lines.size()) return false;
    for (size_t start = 0; start + run.size() <= lines.size(); ++start) {
        bool all = true;
        for (size_t i = 0; i < run.size() && all; ++i) all = lines[start + i] == run[i];
        if (all) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

class InputSketchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sketch.ready()) << sketch.problem();
        ASSERT_TRUE(sketch.start(INPUT_SKETCH_BINARY)) << sketch.problem();
        window = sketch.waitForWindow(kWidth, kHeight);
        ASSERT_NE(window, 0u) << sketch.problem() << "\nstderr:\n" << sketch.errors();
        id = std::to_string(window);
        // Mouse input counts only once the first frame is complete, and keyboard focus follows
        // the pointer: both are settled before a test sends anything.
        ASSERT_TRUE(sketch.waitForOutput("first frame\n")) << sketch.problem();
        moveTo(320, 240);
        ASSERT_TRUE(waitForRun({"mouseMoved 320 240", "event mouseMoved 320 240 0"}));
    }

    void TearDown() override {
        if (HasFailure()) printf("the sketch's output:\n%s", sketch.output().c_str());
    }

    void moveTo(int x, int y) {
        ASSERT_EQ(
            sketch.xdotool({"mousemove", "--window", id, std::to_string(x), std::to_string(y)}), 0)
            << sketch.problem();
    }

    void xdotool(const std::vector<std::string>& args) {
        ASSERT_EQ(sketch.xdotool(args), 0) << sketch.problem();
    }

    // Starts a new stretch of output: later waits look only at lines written from here on.
    void mark() { from = sketch.output().size(); }

    std::vector<std::string> linesSinceMark() { return linesOf(sketch.output().substr(from)); }

    // Polls until the lines written since the mark contain run as consecutive lines.
    ::testing::AssertionResult waitForRun(const std::vector<std::string>& run,
                                          double seconds = 15.0) {
        for (int waited = 0; waited < static_cast<int>(seconds * 1000); waited += 20) {
            if (hasRun(linesSinceMark(), run)) return ::testing::AssertionSuccess();
            if (!sketch.running()) break;
            usleep(20 * 1000);
        }
        if (hasRun(linesSinceMark(), run)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "wanted, one after the other:\n"
                                             << joined(run) << "got since the mark:\n"
                                             << joined(linesSinceMark());
    }

    // No callback found the sketch's mouse position or the window size out of date.
    void expectNothingStale() {
        EXPECT_EQ(sketch.output().find("stale"), std::string::npos) << sketch.output();
    }

    sketch::Sketch sketch;
    unsigned long window = 0;
    std::string id;  // the window id as xdotool takes it
    size_t from = 0;
};

// ---- Keys -----------------------------------------------------------------------------------

TEST_F(InputSketchTest, KeysReachTheSketchThenTheHubAsCodes) {
    struct Case {
        const char* keysym;
        int code;
    };
    // An ordinary key is its character; a special key is GLUT's code plus 256. The named
    // constants are what a real press delivers.
    const Case cases[] = {
        {"a", 'a'},
        {"Return", OF_KEY_RETURN},
        {"KP_Enter", OF_KEY_RETURN},
        {"BackSpace", OF_KEY_BACKSPACE},
        {"Tab", OF_KEY_TAB},
        {"Delete", OF_KEY_DEL},
        {"F1", OF_KEY_F1},
        {"F2", OF_KEY_F2},
        {"F3", OF_KEY_F3},
        {"F4", OF_KEY_F4},
        {"F5", OF_KEY_F5},
        {"F6", OF_KEY_F6},
        {"F7", OF_KEY_F7},
        {"F8", OF_KEY_F8},
        {"F9", OF_KEY_F9},
        {"F10", OF_KEY_F10},
        {"F11", OF_KEY_F11},
        {"F12", OF_KEY_F12},
        {"Left", OF_KEY_LEFT},
        {"Right", OF_KEY_RIGHT},
        {"Up", OF_KEY_UP},
        {"Down", OF_KEY_DOWN},
        {"Page_Up", OF_KEY_PAGE_UP},
        {"Page_Down", OF_KEY_PAGE_DOWN},
        {"Home", OF_KEY_HOME},
        {"End", OF_KEY_END},
        {"Insert", OF_KEY_INSERT},
        {"Shift_L", OF_KEY_LEFT_SHIFT},
        {"Control_L", OF_KEY_LEFT_CONTROL},
        {"Alt_L", OF_KEY_LEFT_ALT},
    };
    EXPECT_EQ(OF_KEY_F1, 257);  // the values themselves, as the key callbacks document them
    EXPECT_EQ(OF_KEY_LEFT, 356);
    EXPECT_EQ(OF_KEY_INSERT, 364);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keysym);
        const std::string code = std::to_string(c.code);
        mark();
        xdotool({"key", c.keysym});
        EXPECT_TRUE(waitForRun({"keyPressed " + code, "event keyPressed " + code,
                                "keyReleased " + code, "event keyReleased " + code}));
    }
    // xdotool holds the left modifier while it types a right one, so those two keys overlap;
    // each one's press and release still arrive with the right code.
    const Case rightModifiers[] = {
        {"Shift_R", OF_KEY_RIGHT_SHIFT},
        {"Control_R", OF_KEY_RIGHT_CONTROL},
        {"Alt_R", OF_KEY_RIGHT_ALT},
    };
    for (const Case& c : rightModifiers) {
        SCOPED_TRACE(c.keysym);
        const std::string code = std::to_string(c.code);
        mark();
        xdotool({"key", c.keysym});
        EXPECT_TRUE(waitForRun({"keyPressed " + code, "event keyPressed " + code}));
        EXPECT_TRUE(waitForRun({"keyReleased " + code, "event keyReleased " + code}));
    }
    EXPECT_TRUE(sketch.running()) << "no key but Escape ends the sketch";
}

TEST_F(InputSketchTest, EscapeEndsTheSketchAfterItsCallbackAndEventWithStatusZero) {
    mark();
    xdotool({"key", "Escape"});
    const sketch::Exit end = sketch.waitForExit();
    ASSERT_TRUE(end.ended) << sketch.problem();
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal;
    EXPECT_EQ(end.status, 0);
    // The key, then the exit hook: the sketch's exit, the exit event, the sketch's deletion.
    // Escape's release is never reported: the process is gone before it arrives.
    const std::vector<std::string> wanted = {"keyPressed 27", "event keyPressed 27", "exit",
                                             "event exit", "deleted"};
    EXPECT_EQ(linesSinceMark(), wanted);
    EXPECT_EQ(sketch.output().find("keyReleased 27"), std::string::npos);
}

// ---- Mouse ----------------------------------------------------------------------------------

TEST_F(InputSketchTest, MotionAndLeftClickReportPositionsAndButtonZero) {
    mark();
    moveTo(100, 120);
    EXPECT_TRUE(waitForRun({"mouseMoved 100 120", "event mouseMoved 100 120 0"}));

    mark();
    xdotool({"click", "1"});
    EXPECT_TRUE(
        waitForRun({"mousePressed 100 120 0", "event mousePressed 100 120 0",
                    "mouseReleased 100 120 0", "mouseReleased", "event mouseReleased 100 120 0"}));
    expectNothingStale();
}

TEST_F(InputSketchTest, DragReportsTheButtonOfTheLatestButtonChange) {
    // With the right button held: button 2 (GLUT numbers the right button 2).
    mark();
    moveTo(200, 150);
    xdotool({"mousedown", "3"});
    moveTo(260, 190);
    xdotool({"mouseup", "3"});
    EXPECT_TRUE(
        waitForRun({"mousePressed 200 150 2", "event mousePressed 200 150 2",
                    "mouseDragged 260 190 2", "event mouseDragged 260 190 2",
                    "mouseReleased 260 190 2", "mouseReleased", "event mouseReleased 260 190 2"}));

    // Left held, right pressed and released, then a drag with the left still held: the latest
    // change was the right button's release, so the drag still reports 2.
    mark();
    xdotool({"mousedown", "1"});
    xdotool({"mousedown", "3"});
    xdotool({"mouseup", "3"});
    moveTo(300, 220);
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(waitForRun(
        {"mousePressed 260 190 0", "event mousePressed 260 190 0", "mousePressed 260 190 2",
         "event mousePressed 260 190 2", "mouseReleased 260 190 2", "mouseReleased",
         "event mouseReleased 260 190 2", "mouseDragged 300 220 2", "event mouseDragged 300 220 2",
         "mouseReleased 300 220 0", "mouseReleased", "event mouseReleased 300 220 0"}));
    expectNothingStale();
}

TEST_F(InputSketchTest, EachWheelStepIsAPressAndReleaseOfButtonThreeOrFour) {
    // X numbers the wheel's directions as buttons 4 (up) and 5 (down); GLUT passes them on one
    // lower, like every button.
    mark();
    moveTo(150, 160);
    xdotool({"click", "4"});
    xdotool({"click", "5"});
    const std::string up = "150 160 " + std::to_string(OF_MOUSE_WHEEL_UP);
    const std::string down = "150 160 " + std::to_string(OF_MOUSE_WHEEL_DOWN);
    EXPECT_TRUE(waitForRun({"mousePressed " + up, "event mousePressed " + up, "mouseReleased " + up,
                            "mouseReleased", "event mouseReleased " + up, "mousePressed " + down,
                            "event mousePressed " + down, "mouseReleased " + down, "mouseReleased",
                            "event mouseReleased " + down}));
}

// ---- Resize and window modes ----------------------------------------------------------------

TEST_F(InputSketchTest, ResizeByTheWindowSystemReachesWindowResized) {
    mark();
    xdotool({"windowsize", id, "800", "600"});
    EXPECT_TRUE(waitForRun({"windowResized 800 600", "event windowResized 800 600"}));
    sketch::Geometry now;
    ASSERT_TRUE(sketch.geometry(window, &now)) << sketch.problem();
    EXPECT_EQ(now.width, 800);
    EXPECT_EQ(now.height, 600);
    // windowResized saw ofGetWidth() and ofGetHeight() already at the new size.
    expectNothingStale();
}

TEST_F(InputSketchTest, FullScreenCoversTheScreenAndTogglesBackToTheWindow) {
    // Somewhere other than the default corner, so that returning to it shows.
    xdotool({"windowmove", id, "200", "150"});
    sketch::Geometry placed;
    ASSERT_TRUE(sketch.waitForGeometry(window, {200, 150, kWidth, kHeight, 0, true}, &placed))
        << "at (" << placed.x << ", " << placed.y << ") " << placed.width << "x" << placed.height;
    moveTo(20, 20);

    mark();
    xdotool({"key", "f"});
    EXPECT_TRUE(waitForRun({"keyPressed 102", "event keyPressed 102"}));
    EXPECT_TRUE(waitForRun({"windowResized 1280 1024", "event windowResized 1280 1024"}));
    sketch::Geometry full;
    const sketch::Geometry screen = {
        0, 0, sketch::Sketch::kScreenWidth, sketch::Sketch::kScreenHeight, 0, true};
    EXPECT_TRUE(sketch.waitForGeometry(window, screen, &full))
        << "full screen is at (" << full.x << ", " << full.y << ") " << full.width << "x"
        << full.height << ", not the whole 1280x1024 screen at (0, 0)";

    // The pointer is still over the window, which now fills the screen.
    mark();
    xdotool({"key", "f"});
    EXPECT_TRUE(waitForRun({"windowResized 640 480", "event windowResized 640 480"}));
    sketch::Geometry back;
    EXPECT_TRUE(sketch.waitForGeometry(window, {200, 150, kWidth, kHeight, 0, true}, &back))
        << "back at (" << back.x << ", " << back.y << ") " << back.width << "x" << back.height
        << ", not at (200, 150) 640x480";
    expectNothingStale();
}

}  // namespace
