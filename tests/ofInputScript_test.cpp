// The input script format: what a well-formed script says, each kind of malformed line with its
// line-numbered error, writing and reading back every key and event, and the recorder listening
// on the hub of a window whose frame count the test sets.
#include "ofInputScript.h"
#include "ofInputRecorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ofAppEGLWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofEvents.h"

namespace {

// The zeros for button and key are more than filler. Some tests compare those fields even on
// events whose line does not carry them, such as the button of a move or the key of a resize, so
// the defaults have to equal what the parser leaves there.
ofInputEvent event(int frame, ofInputKind kind, int x, int y, int button = 0, int key = 0) {
    ofInputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.key = key;
    return e;
}

ofInputEvent keyEvent(int frame, ofInputKind kind, int key) {
    return event(frame, kind, 0, 0, 0, key);
}

// Two events count as equal when they are written as the same line. A field the line does not
// show, such as the button of a drag, escapes this comparison, which is why the round trip below
// checks the button separately.
bool operator==(const ofInputEvent& a, const ofInputEvent& b) {
    return ofFormatInputEvent(a) == ofFormatInputEvent(b);
}

// A path that cannot be opened gives an empty string rather than a failure, because the iterators
// of a failed stream compare equal at once.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InputScript, WellFormedScriptGivesItsEventsInFileOrder) {
    // The lines mix the freedoms of the format: comment and blank lines, a tab between fields, a
    // trailing comment, a CR before the newline and negative coordinates. Keys are given by
    // character, by name and by number; space and '#' use the last two forms because as bare
    // characters they would separate fields or begin a comment.
    const std::string text =
        "# a session\n"
        "\n"
        "1 keydown a\n"
        "1\tresize 800 600   # the window system's\n"
        "2 move 320 240\r\n"
        "2 press 320 240 left\n"
        "3 drag -5 250\n"
        "4 release -5 250 right\n"
        "4 press 1 2 3\n"
        "5 keydown Escape\n"
        "5 keyup F1\n"
        "6 keydown space\n"
        "6 keyup char:35\n"
        "6 keydown special:120\n"
        "7 keydown page_down\n";
    std::vector<ofInputEvent> events;
    std::string error;
    ASSERT_TRUE(ofParseInputScript(text, "session.input", events, error)) << error;
    // Comments and blank lines yield no event, so 15 lines give 13 events. Button names become
    // numbers, left 0 and right 2, while a number such as 3 is kept. Special keys are offset by
    // OF_SPECIAL_KEY_BASE (256): F1 becomes 257, special:120 becomes 376 and page_down becomes
    // 361.
    const std::vector<ofInputEvent> wanted = {
        keyEvent(1, ofInputKind::keyPressed, 'a'),
        event(1, ofInputKind::windowResized, 800, 600),
        event(2, ofInputKind::mouseMoved, 320, 240),
        event(2, ofInputKind::mousePressed, 320, 240, 0),
        event(3, ofInputKind::mouseDragged, -5, 250),
        event(4, ofInputKind::mouseReleased, -5, 250, 2),
        event(4, ofInputKind::mousePressed, 1, 2, 3),
        keyEvent(5, ofInputKind::keyPressed, OF_KEY_ESC),
        keyEvent(5, ofInputKind::keyReleased, OF_SPECIAL_KEY_BASE + 1),
        keyEvent(6, ofInputKind::keyPressed, ' '),
        keyEvent(6, ofInputKind::keyReleased, '#'),
        keyEvent(6, ofInputKind::keyPressed, OF_SPECIAL_KEY_BASE + 120),
        keyEvent(7, ofInputKind::keyPressed, OF_SPECIAL_KEY_BASE + 105),
    };
    // This has to be a fatal check, since the loop indexes events by the size of wanted.
    ASSERT_EQ(events.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(ofFormatInputEvent(events[i]), ofFormatInputEvent(wanted[i])) << "event " << i;
        // The code itself is compared too, so a wrong key cannot hide behind a name that happens
        // to be written the same.
        EXPECT_EQ(events[i].key, wanted[i].key) << "event " << i;
    }
}

TEST(InputScript, EachMalformedLineNamesFileLineAndWhatWasExpected) {
    // Numeric cases sit just outside their range where there is one: button 32, size 16385,
    // char:256. 3000000000 is an integer but does not fit a 32-bit int. Most cases start with
    // frame 9, above the 5 of the line before them, so the frame passes and the field under test
    // is what fails; "4 keydown a" is there to break the frame order.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"x move 1 2", "expected a frame number (1 or more), got 'x'"},
        {"0 keydown a", "expected a frame number (1 or more), got '0'"},
        {"-2 keydown a", "expected a frame number (1 or more), got '-2'"},
        {"99999999999 keydown a", "expected a frame number (1 or more), got '99999999999'"},
        {"4 keydown a", "expected frame 5 or later (frames never go down), got '4'"},
        {"9",
         "expected an event (move, press, drag, release, keydown, keyup or resize), got the end of "
         "the line"},
        {"9 jump 1 2",
         "expected an event (move, press, drag, release, keydown, keyup or resize), got 'jump'"},
        {"9 move 1", "expected an integer y, got the end of the line"},
        {"9 move 1.5 2", "expected an integer x, got '1.5'"},
        {"9 drag 1 0x10", "expected an integer y, got '0x10'"},
        {"9 move 3000000000 2", "expected an integer x, got '3000000000'"},
        {"9 press 1 2",
         "expected a button (left, middle, right or 0..31), got the end of the line"},
        {"9 release 1 2 thumb", "expected a button (left, middle, right or 0..31), got 'thumb'"},
        {"9 press 1 2 32", "expected a button (left, middle, right or 0..31), got '32'"},
        {"9 keydown", "expected a key (a printable character"},
        {"9 keyup Esc", "Insert, char:N or special:N), got 'Esc'"},
        {"9 keydown char:256", "got 'char:256'"},
        {"9 keydown special:-1", "got 'special:-1'"},
        {"9 resize 800", "expected a height in 0..16384, got the end of the line"},
        {"9 resize 16385 600", "expected a width in 0..16384, got '16385'"},
        {"9 resize -1 600", "expected a width in 0..16384, got '-1'"},
        {"9 move 1 2 3",
         "expected the end of the line after 'move' and its 2 argument(s), got '3'"},
        {"9 keyup a b",
         "expected the end of the line after 'keyup' and its 1 argument(s), got 'b'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Two good lines first, so the error must name line 3 and nothing may be delivered.
        const std::string text = "5 keydown a\n# comment\n" + std::string(c.line) + "\n6 keyup a\n";
        std::vector<ofInputEvent> events;
        std::string error;
        EXPECT_FALSE(ofParseInputScript(text, "tests/bad.input", events, error));
        EXPECT_TRUE(events.empty());
        // Searching backwards from position 0 can match only at position 0, so this asks whether
        // the error starts with the file and line. The comment line before the bad one has to be
        // counted for the number to be 3.
        EXPECT_EQ(error.rfind("tests/bad.input:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(InputScript, HostileTextIsAnErrorNeverACrash) {
    std::string everyByte;
    // Byte 9 is a tab, which ends the first field. The field therefore holds bytes 0 to 8, and the
    // expected error shows those nine as escapes instead of raw control bytes.
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // The NUL case passes its length, 14, because a string built from a plain literal would stop
    // at the NUL and leave a valid "2 keydown a". In the million-digit case the expected error
    // quotes just the start of the field followed by dots, so the size of the input does not carry
    // over into the message.
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"every byte value", everyByte,
         "s:1: expected a frame number (1 or more), got "
         "'\\x00\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08'"},
        {"a NUL inside a line", std::string("2 keydown a\0b\n", 14), "s:1: expected a key"},
        {"a line of a million digits", "1" + std::string(1000000, '9') + " keydown a\n",
         "s:1: expected a frame number (1 or more), got "
         "'1999999999999999999999999999999999999999...'"},
        {"a key name of a million letters", "1 keydown " + std::string(1000000, 'x'),
         "s:1: expected a key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ofInputEvent> events;
        std::string error;
        EXPECT_FALSE(ofParseInputScript(c.text, "s", events, error));
        EXPECT_TRUE(events.empty());
        // The printed error is cut to 200 characters so that a failure on the huge inputs stays
        // readable.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error.substr(0, 200);
    }
    // A long session parses whole.
    std::string session;
    // Frames run from 2 to 100001, giving 100000 events. Starting at 1 would fail, as a move is
    // refused in frame 1.
    for (int frame = 2; frame < 100002; ++frame) session += std::to_string(frame) + " move 1 2\n";
    std::vector<ofInputEvent> events;
    std::string error;
    EXPECT_TRUE(ofParseInputScript(session, "s", events, error)) << error;
    EXPECT_EQ(events.size(), 100000u);
}

// Frame 1 is a valid frame for keys and resizes, so the refusal depends on the kind of event as
// well as on the number. The lines have no newline, which a last line does not need.
TEST(InputScript, MouseInputBeforeTheFirstFrameIsAnError) {
    // Every window drops it, so a script that asks for it would silently test nothing.
    for (const char* line : {"1 move 1 2", "1 press 1 2 left", "1 drag 1 2", "1 release 1 2 0"}) {
        std::vector<ofInputEvent> events;
        std::string error;
        EXPECT_FALSE(ofParseInputScript(line, "s", events, error)) << line;
        EXPECT_EQ(error,
                  "s:1: expected frame 2 or later for mouse input (it waits for the first "
                  "frame), got '1'");
    }
}

TEST(InputScript, EveryKeyCodeAndEventIsWrittenAsALineThatReadsBack) {
    // The range is 0 to 511: plain codes below 256, then the same count again with
    // OF_SPECIAL_KEY_BASE added. It includes codes without a friendly name, which still need a
    // written form that reads back to the same number.
    for (int code = 0; code < 2 * OF_SPECIAL_KEY_BASE; ++code) {
        const ofInputEvent key = keyEvent(3, ofInputKind::keyReleased, code);
        const std::string line = ofFormatInputEvent(key);
        std::vector<ofInputEvent> events;
        std::string error;
        ASSERT_TRUE(ofParseInputScript(line, "s", events, error)) << line << ": " << error;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].key, code) << line;
    }
    // The codes just outside the range on either side, -1 and 512, have no name and give an empty
    // string.
    EXPECT_EQ(ofInputKeyName(-1), "");
    EXPECT_EQ(ofInputKeyName(512), "");
    // Mouse events use frame 2, the earliest the parser accepts for them. The resize uses frame 1
    // and both ends of the size range, 0 and 16384.
    for (const ofInputEvent& e :
         {event(2, ofInputKind::mouseMoved, -3, 4), event(2, ofInputKind::mouseDragged, 5, 6),
          event(2, ofInputKind::mousePressed, 7, 8, 1),
          event(2, ofInputKind::mouseReleased, 9, 1, 4),
          event(1, ofInputKind::windowResized, 0, 16384)}) {
        std::vector<ofInputEvent> events;
        std::string error;
        const std::string line = ofFormatInputEvent(e);
        ASSERT_TRUE(ofParseInputScript(line, "s", events, error)) << line << ": " << error;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0] == e) << line;
        EXPECT_EQ(events[0].button, e.button) << line;
    }
}

TEST(InputScript, LoadingNamesAFileThatCannotBeRead) {
    std::vector<ofInputEvent> events;
    std::string error;
    EXPECT_FALSE(ofLoadInputScript("/nonexistent/session.input", events, error));
    EXPECT_EQ(error.rfind("/nonexistent/session.input: cannot read the input script", 0), 0u)
        << error;
    // On Linux a folder can be opened for reading and fails only when it is read, so checking the
    // open alone would not catch this.
    EXPECT_FALSE(ofLoadInputScript("/", events, error)) << "a folder is not a script";
}

// A line is limited to OF_INPUT_MAX_LINE bytes (without its newline) as the file is read: a
// line one byte over is refused naming its line and the limit, wherever it is, even a single
// line that fills 64 MiB; one exactly at the limit reads.
TEST(InputScript, LoadingRefusesALineOverTheLimitNamingItsLine) {
    TempFolder folder("inputScript");
    ASSERT_TRUE(folder.made());
    // "2 keydown a" and a comment that pads it to the given length.
    auto lineOf = [](size_t length) {
        // These 13 characters are the shortest line the helper can make: a smaller length would
        // wrap the unsigned subtraction below to a huge count. For 4096 it appends 4083 letters.
        std::string line = "2 keydown a #";
        line.append(length - line.size(), 'x');
        return line;
    };
    const std::string limitError =
        ": the line is longer than 4096 bytes, the most a line of a "
        "script may have";
    const struct {
        const char* name;
        std::string text;
        int badLine;  // 0: the script loads
    } cases[] = {
        {"a line at the limit", lineOf(4096) + "\n", 0},
        {"the last line at the limit, no newline", "1 keydown b\n" + lineOf(4096), 0},
        {"a line at the limit ending in CR LF", lineOf(4095) + "\r\n", 0},
        {"a line one byte over", lineOf(4097) + "\n", 1},
        {"the third line over", "1 keydown b\n\n" + lineOf(5000) + "\n2 keyup a\n", 3},
        {"the last line over, no newline", "1 keydown b\n" + lineOf(4097), 2},
        {"one 64 MiB line of fields", std::string(64 << 20, ' ') + "1 keydown a\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("script.input");
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before it is loaded. Opening truncates what the previous case wrote, and binary mode
        // keeps the bytes, and so the lengths, exact.
        std::ofstream(path, std::ios::binary) << c.text;
        std::vector<ofInputEvent> events;
        std::string error;
        if (c.badLine == 0) {
            EXPECT_TRUE(ofLoadInputScript(path, events, error)) << error;
            EXPECT_FALSE(events.empty());
        } else {
            EXPECT_FALSE(ofLoadInputScript(path, events, error));
            EXPECT_EQ(error, path + ":" + std::to_string(c.badLine) + limitError);
            EXPECT_TRUE(events.empty());
        }
    }
}

// ---- Recording ------------------------------------------------------------------------------

// A real headless window, whose frames move the frame loop's count that the recorder reads. One
// per process, as the window is; only the recording test draws frames.
class FrameWindow : public ofAppEGLWindow {
public:
    static FrameWindow& opened() {
        static FrameWindow window;
        // The comma expression runs the setup as part of initialising a static, so it happens on
        // the first call only. The window is declared first because the setup takes its address.
        static const bool once = (ofSetupOpenGL(&window, 64, 48, OF_WINDOWED), true);
        (void)once;
        return window;
    }
    // Draws frames until frameCount frames have been drawn.
    void drawUntil(int frameCount) {
        while (ofGetFrameNum() < frameCount) display();
    }
};

// Stands in for the window system: the helpers notify the hub's events directly, and the recorder,
// listening there, writes them with a frame taken from the shared window's count. Drawing frames
// between notifications is what moves the recorded frame on.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        file = folder.file("session.input");
    }
    // Runs even when a test stopped at a fatal check, and before the folder member is destroyed.
    // It also runs after a test that already stopped the recording or never managed to start one,
    // so stopping has to be harmless when nothing is being recorded.
    void TearDown() override { ofStopInputRecording(); }

    static void mouse(ofEvent<ofMouseEventArgs>& hubEvent, int x, int y, int button) {
        ofMouseEventArgs args;
        args.x = x;
        args.y = y;
        args.button = button;
        hubEvent.notify(nullptr, args);
    }
    static void key(ofEvent<ofKeyEventArgs>& hubEvent, int code) {
        ofKeyEventArgs args;
        args.key = code;
        hubEvent.notify(nullptr, args);
    }
    static void resize(int width, int height) {
        ofResizeEventArgs args;
        args.width = width;
        args.height = height;
        ofEvents.windowResized.notify(nullptr, args);
    }

    // The fixture is new for each test but the window is not, so its frame count carries over from
    // one test to the next.
    FrameWindow& window = FrameWindow::opened();
    TempFolder folder{"ofInputScript"};
    std::string file;
};

// An event is recorded in the frame after the last one drawn: with 0 drawn it is frame 1, with 1
// drawn frame 2, with 4 drawn frame 5. These numbers need a count of 0 at the start, so a test
// that draws frames before this one would break it.
TEST_F(RecorderTest, RecordsWhatTheHubHearsAtTheFrameItReachedTheSketchIn) {
    std::string error;
    ASSERT_TRUE(ofStartInputRecording(file, error)) << error;
    resize(640, 480);  // showing the window: before frame 1, left out
    key(ofEvents.keyPressed, 'q');
    window.drawUntil(1);
    mouse(ofEvents.mouseMoved, 10, 20, 0);
    mouse(ofEvents.mousePressed, 10, 20, 2);
    window.drawUntil(4);
    mouse(ofEvents.mouseDragged, 11, 21, 2);
    mouse(ofEvents.mouseReleased, 11, 21, 2);
    key(ofEvents.keyReleased, OF_SPECIAL_KEY_BASE + 100);
    resize(800, 600);
    key(ofEvents.keyPressed, OF_KEY_ESC);

    // The file is read while the recording is still running, so each line must have reached it by
    // the time the notification returns, not just when the recording stops.
    const std::string recorded = readFile(file);
    // The drag was sent with button 2, but its line has no button field, so the button is dropped.
    // Special key 100, sent as 356, is written by its name, Left.
    EXPECT_EQ(recorded,
              "# input recorded from a live run: FRAME EVENT ARGUMENTS (see ofInputScript.h)\n"
              "1 keydown q\n"
              "2 move 10 20\n"
              "2 press 10 20 right\n"
              "5 drag 11 21\n"
              "5 release 11 21 right\n"
              "5 keyup Left\n"
              "5 resize 800 600\n"
              "5 keydown Escape\n");
    std::vector<ofInputEvent> events;
    EXPECT_TRUE(ofParseInputScript(recorded, file, events, error)) << error;
    // Nine lines give eight events because the header is a comment to the parser. A recording can
    // therefore be played back as it is.
    EXPECT_EQ(events.size(), 8u);

    // Once stopped, nothing more is written.
    ofStopInputRecording();
    key(ofEvents.keyPressed, 'z');
    EXPECT_EQ(readFile(file), recorded);
}

TEST_F(RecorderTest, AFileThatCannotBeCreatedIsAnErrorNamingIt) {
    std::string error;
    // The parent folder does not exist and the recorder is expected to report that, not to create
    // it. The check below stops at the colon, as the reason after it comes from the system.
    EXPECT_FALSE(ofStartInputRecording(folder.file("missing/session.input"), error));
    EXPECT_EQ(
        error.rfind(folder.file("missing/session.input") + ": cannot record input there: ", 0), 0u)
        << error;
    key(ofEvents.keyPressed, 'q');  // not recording: nothing happens
}

}  // namespace
