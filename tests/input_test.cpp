// Input, resize and window modes of the GLUT window, driven by calling its GLUT callbacks exactly
// as GLUT calls them, on this process's one real window (Mesa's GL under Xvfb).
//
// A recording sketch and listeners on the hub write into one log, so each case checks what was
// heard and in which order: the sketch first, then the hub. Window-mode cases look at what the
// window system did with the window after a frame, which shows whether a request was pending.

// freeglut's extensions build on its standard header.
#include <GL/glut.h>

#include <GL/freeglut_ext.h>
#include <Poco/Delegate.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "GlWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofExitPath.h"
#include "ofInputState.h"

namespace {

// ---- The log ---------------------------------------------------------------------------------

// What the sketch and the hub's listeners heard, in the order they heard it.
std::vector<std::string> heard;
// A death test's child process can only report through its standard error.
bool bEchoToStderr = false;

void hear(const std::string& entry) {
    heard.push_back(entry);
    if (bEchoToStderr) fprintf(stderr, "%s\n", entry.c_str());
}

std::string call(const char* name, std::initializer_list<int> args) {
    std::string text = std::string(name) + "(";
    const char* separator = "";
    for (int arg : args) {
        text += separator + std::to_string(arg);
        separator = ",";
    }
    return text + ")";
}

// A sketch that logs every callback with its arguments and the mouse position it finds on entry.
class RecordingApp : public ofBaseApp {
public:
    ~RecordingApp() override { hear("app deleted"); }

    void exit() override { note(call("exit", {})); }
    void windowResized(int width, int height) override {
        note(call("windowResized", {width, height}) +
             " size=" + call("", {ofGetWidth(), ofGetHeight()}));
    }
    void keyPressed(int key) override { note(call("keyPressed", {key})); }
    void keyReleased(int key) override { note(call("keyReleased", {key})); }
    void mouseMoved(int x, int y) override { note(call("mouseMoved", {x, y})); }
    void mouseDragged(int x, int y, int button) override {
        note(call("mouseDragged", {x, y, button}));
    }
    void mousePressed(int x, int y, int button) override {
        note(call("mousePressed", {x, y, button}));
    }
    void mouseReleased(int x, int y, int button) override {
        note(call("mouseReleased", {x, y, button}));
    }
    void mouseReleased() override { note(call("mouseReleased", {})); }

private:
    void note(const std::string& what) {
        hear("app " + what + " mouse=" + call("", {mouseX, mouseY}));
    }
};

// Listens to the hub's input, resize and exit events while it lives.
class HubListener {
public:
    HubListener() {
        ofEvents.exit += Poco::delegate(this, &HubListener::onExit);
        ofEvents.windowResized += Poco::delegate(this, &HubListener::onWindowResized);
        ofEvents.keyPressed += Poco::delegate(this, &HubListener::onKeyPressed);
        ofEvents.keyReleased += Poco::delegate(this, &HubListener::onKeyReleased);
        ofEvents.mouseMoved += Poco::delegate(this, &HubListener::onMouseMoved);
        ofEvents.mouseDragged += Poco::delegate(this, &HubListener::onMouseDragged);
        ofEvents.mousePressed += Poco::delegate(this, &HubListener::onMousePressed);
        ofEvents.mouseReleased += Poco::delegate(this, &HubListener::onMouseReleased);
    }
    ~HubListener() {
        ofEvents.exit -= Poco::delegate(this, &HubListener::onExit);
        ofEvents.windowResized -= Poco::delegate(this, &HubListener::onWindowResized);
        ofEvents.keyPressed -= Poco::delegate(this, &HubListener::onKeyPressed);
        ofEvents.keyReleased -= Poco::delegate(this, &HubListener::onKeyReleased);
        ofEvents.mouseMoved -= Poco::delegate(this, &HubListener::onMouseMoved);
        ofEvents.mouseDragged -= Poco::delegate(this, &HubListener::onMouseDragged);
        ofEvents.mousePressed -= Poco::delegate(this, &HubListener::onMousePressed);
        ofEvents.mouseReleased -= Poco::delegate(this, &HubListener::onMouseReleased);
    }
    HubListener(const HubListener&) = delete;
    HubListener& operator=(const HubListener&) = delete;

    // The records the latest press and release notifications passed.
    const ofMouseEventArgs* pressedRecord = nullptr;
    const ofMouseEventArgs* releasedRecord = nullptr;

private:
    void onExit(const void*, ofEventArgs&) { hear("hub exit"); }
    void onWindowResized(const void*, ofResizeEventArgs& args) {
        hear("hub " + call("windowResized", {args.width, args.height}));
    }
    void onKeyPressed(const void*, ofKeyEventArgs& args) {
        hear("hub " + call("keyPressed", {args.key}));
    }
    void onKeyReleased(const void*, ofKeyEventArgs& args) {
        hear("hub " + call("keyReleased", {args.key}));
    }
    void onMouseMoved(const void*, ofMouseEventArgs& args) { hearMouse("mouseMoved", args); }
    void onMouseDragged(const void*, ofMouseEventArgs& args) { hearMouse("mouseDragged", args); }
    void onMousePressed(const void*, ofMouseEventArgs& args) {
        pressedRecord = &args;
        hearMouse("mousePressed", args);
    }
    void onMouseReleased(const void*, ofMouseEventArgs& args) {
        releasedRecord = &args;
        hearMouse("mouseReleased", args);
    }
    static void hearMouse(const char* name, const ofMouseEventArgs& args) {
        hear("hub " + call(name, {args.x, args.y, args.button}));
    }
};

// A pattern that matches these lines, one after the other.
std::string consecutiveLines(const std::vector<std::string>& lines) {
    std::string pattern;
    for (const std::string& line : lines) {
        for (char c : line) {
            if (std::string("()[]{}.*+?^$|\\").find(c) != std::string::npos) pattern += '\\';
            pattern += c;
        }
        pattern += '\n';
    }
    return pattern;
}

// A pattern that matches exactly these lines and nothing else.
std::string exactLines(const std::vector<std::string>& lines) {
    return "^" + consecutiveLines(lines) + "$";
}

// ---- The window --------------------------------------------------------------------------------

using Size = std::pair<int, int>;

Size windowSize() { return {glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)}; }
Size screenSize() { return {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)}; }
Size windowPosition() { return {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y)}; }

// Lets GLUT carry out the window changes asked of it and take in the results. freeglut acts on
// reshape, position and full-screen requests inside glutMainLoopEvent, and the X server answers
// with the new geometry; glutGet(GLUT_WINDOW_X) is a round trip to the server, so the answer is
// queued by the time the second glutMainLoopEvent reads the events. This runs the window's own
// callbacks (resize_cb, and display when part of the window needs redrawing).
void settle() {
    glutMainLoopEvent();
    glutGet(GLUT_WINDOW_X);
    glutMainLoopEvent();
}

// Resizes the window behind the runtime's back, as a user dragging its border would. freeglut
// answers a reshape of a full-screen window by restoring the size it had before, so it may take a
// second one.
void resizeFromOutside(Size size) {
    for (int attempt = 0; attempt < 2 && windowSize() != size; ++attempt) {
        glutReshapeWindow(size.first, size.second);
        settle();
    }
    ASSERT_EQ(windowSize(), size);
}

// Puts the process's one window where a sketch's first frame finds it: created at 1024x768, its
// callbacks registered, its size reported, no frame completed, windowed with the first frame's
// mode change pending. Constructing a window object resets the shared window state, so this holds
// however many cases this process has run before.
ofAppGlutWindow& restartWindow() {
    ofAppGlutWindow& window = glwindow::open();
    window.initializeWindow();  // as ofRunApp does before the loop: GLUT now calls the window
    resizeFromOutside({1024, 768});

    ofAppGlutWindow restart;
    window.setWindowShape(1024, 768);  // the created size, which setupOpenGL records
    // GLUT reports a new window's size right before its first frame.
    ofAppGlutWindow::resize_cb(1024, 768);
    return window;
}

// ---- Input -------------------------------------------------------------------------------------

// The real window at the start of a sketch, the recording sketch attached to its callbacks and a
// listener on the hub.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        restartWindow();
        ofAppGlutWindow::startApp(&app);
        heard.clear();
    }
    void TearDown() override { ofAppGlutWindow::startApp(nullptr); }

    HubListener hub;
    RecordingApp app;
};

// The same, once the first frame has been completed: mouse input is accepted from here on.
class WindowInputAfterFirstFrame : public WindowInput {
protected:
    void SetUp() override {
        WindowInput::SetUp();
        ofAppGlutWindow::display();
        ASSERT_TRUE(heard.empty());
    }
};

TEST_F(WindowInput, BeforeTheFirstFrameKeysAndResizesArriveButMouseInputIsDropped) {
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 20);
    ofAppGlutWindow::motion_cb(11, 21);
    ofAppGlutWindow::passive_motion_cb(12, 22);
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_UP, 13, 23);
    EXPECT_EQ(heard, std::vector<std::string>{});
    EXPECT_EQ(app.mouseX, 0);
    EXPECT_EQ(app.mouseY, 0);

    ofAppGlutWindow::keyboard_cb('k', 14, 24);
    ofAppGlutWindow::special_key_up_cb(GLUT_KEY_F1, 15, 25);
    ofAppGlutWindow::resize_cb(640, 480);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "app keyPressed(107) mouse=(0,0)",
                         "hub keyPressed(107)",
                         "app keyReleased(257) mouse=(0,0)",
                         "hub keyReleased(257)",
                         "app windowResized(640,480) size=(640,480) mouse=(0,0)",
                         "hub windowResized(640,480)",
                     }));

    // The dropped press of the right button did not become the button that drags report.
    ofAppGlutWindow::display();
    heard.clear();
    ofAppGlutWindow::motion_cb(30, 40);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "app mouseDragged(30,40,0) mouse=(30,40)",
                         "hub mouseDragged(30,40,0)",
                     }));
}

struct InputCase {
    const char* name;
    void (*input)();
    std::vector<std::string> heard;
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class InputCallbacks : public WindowInputAfterFirstFrame,
                       public ::testing::WithParamInterface<InputCase> {};

// Each callback as GLUT makes it, on a sketch whose mouse is still at (0, 0): the sketch hears it
// first, with the mouse position already updated, then the hub. The pointer position GLUT passes
// with a key is not the mouse position.
TEST_P(InputCallbacks, ReachTheSketchThenTheHub) {
    GetParam().input();
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Window, InputCallbacks,
    ::testing::Values(
        InputCase{"Resize",
                  [] { ofAppGlutWindow::resize_cb(800, 600); },
                  {"app windowResized(800,600) size=(800,600) mouse=(0,0)",
                   "hub windowResized(800,600)"}},
        InputCase{"KeyDown",
                  [] { ofAppGlutWindow::keyboard_cb('a', 5, 6); },
                  {"app keyPressed(97) mouse=(0,0)", "hub keyPressed(97)"}},
        InputCase{"KeyUp",
                  [] { ofAppGlutWindow::keyboard_up_cb('a', 5, 6); },
                  {"app keyReleased(97) mouse=(0,0)", "hub keyReleased(97)"}},
        InputCase{"HighKeyByteDownIsUnsigned",
                  [] { ofAppGlutWindow::keyboard_cb(200, 5, 6); },
                  {"app keyPressed(200) mouse=(0,0)", "hub keyPressed(200)"}},
        InputCase{"HighKeyByteUpIsUnsigned",
                  [] { ofAppGlutWindow::keyboard_up_cb(255, 5, 6); },
                  {"app keyReleased(255) mouse=(0,0)", "hub keyReleased(255)"}},
        InputCase{"F1Down",
                  [] { ofAppGlutWindow::special_key_cb(GLUT_KEY_F1, 5, 6); },
                  {"app keyPressed(257) mouse=(0,0)", "hub keyPressed(257)"}},
        InputCase{"F1Up",
                  [] { ofAppGlutWindow::special_key_up_cb(GLUT_KEY_F1, 5, 6); },
                  {"app keyReleased(257) mouse=(0,0)", "hub keyReleased(257)"}},
        InputCase{"LeftArrowDown",
                  [] { ofAppGlutWindow::special_key_cb(GLUT_KEY_LEFT, 5, 6); },
                  {"app keyPressed(356) mouse=(0,0)", "hub keyPressed(356)"}},
        InputCase{"LeftArrowUp",
                  [] { ofAppGlutWindow::special_key_up_cb(GLUT_KEY_LEFT, 5, 6); },
                  {"app keyReleased(356) mouse=(0,0)", "hub keyReleased(356)"}},
        InputCase{"PassiveMotion",
                  [] { ofAppGlutWindow::passive_motion_cb(10, 20); },
                  {"app mouseMoved(10,20) mouse=(10,20)", "hub mouseMoved(10,20,0)"}},
        InputCase{"MotionBeforeAnyButton",
                  [] { ofAppGlutWindow::motion_cb(30, 40); },
                  {"app mouseDragged(30,40,0) mouse=(30,40)", "hub mouseDragged(30,40,0)"}},
        InputCase{"ButtonDown",
                  [] { ofAppGlutWindow::mouse_cb(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 50, 60); },
                  {"app mousePressed(50,60,1) mouse=(50,60)", "hub mousePressed(50,60,1)"}},
        InputCase{"ButtonUp",
                  [] { ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_UP, 70, 80); },
                  {"app mouseReleased(70,80,2) mouse=(70,80)", "app mouseReleased() mouse=(70,80)",
                   "hub mouseReleased(70,80,2)"}}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// A button state that is neither down nor up moves the mouse and becomes the drag button, and
// nothing else.
TEST_F(WindowInputAfterFirstFrame, AnOddButtonStateOnlyMovesTheMouseAndSetsTheDragButton) {
    const struct { int button, state; } odd[] = {{GLUT_MIDDLE_BUTTON, 7}, {5, -1}, {-3, 2}};
    for (const auto& change : odd) {
        SCOPED_TRACE("button " + std::to_string(change.button) + ", state " +
                     std::to_string(change.state));
        heard.clear();
        ofAppGlutWindow::mouse_cb(change.button, change.state, 90, 100);
        EXPECT_EQ(heard, std::vector<std::string>{});
        EXPECT_EQ(app.mouseX, 90);
        EXPECT_EQ(app.mouseY, 100);

        ofAppGlutWindow::motion_cb(91, 101);
        EXPECT_EQ(heard,
                  (std::vector<std::string>{
                      "app " + call("mouseDragged", {91, 101, change.button}) + " mouse=(91,101)",
                      "hub " + call("mouseDragged", {91, 101, change.button}),
                  }));
    }
}

// A drag reports the button of the latest button change, pressed or released; a move never
// reports a button.
TEST_F(WindowInputAfterFirstFrame, DragsReportTheLatestButtonChangeAndMovesReportNone) {
    const struct {
        int button, state, dragButton;
    } changes[] = {
        {GLUT_MIDDLE_BUTTON, GLUT_DOWN, 1},
        {GLUT_RIGHT_BUTTON, GLUT_DOWN, 2},
        {GLUT_RIGHT_BUTTON, GLUT_UP, 2},  // the middle button is still held
        {GLUT_MIDDLE_BUTTON, GLUT_UP, 1},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE("button " + std::to_string(change.button) + ", state " +
                     std::to_string(change.state));
        ofAppGlutWindow::mouse_cb(change.button, change.state, 1, 2);
        heard.clear();
        ofAppGlutWindow::motion_cb(3, 4);
        ofAppGlutWindow::passive_motion_cb(5, 6);
        EXPECT_EQ(heard,
                  (std::vector<std::string>{
                      "app " + call("mouseDragged", {3, 4, change.dragButton}) + " mouse=(3,4)",
                      "hub " + call("mouseDragged", {3, 4, change.dragButton}),
                      "app mouseMoved(5,6) mouse=(5,6)",
                      "hub mouseMoved(5,6,0)",
                  }));
    }
}

// Presses and releases share one record, so a press listener that keeps the reference sees it
// overwritten by the release.
TEST_F(WindowInputAfterFirstFrame, PressAndReleaseListenersGetTheSameRecord) {
    ofAppGlutWindow::mouse_cb(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 6);
    const ofMouseEventArgs* pressed = hub.pressedRecord;
    ASSERT_NE(pressed, nullptr);
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_UP, 7, 8);
    EXPECT_EQ(hub.releasedRecord, pressed);
    EXPECT_EQ(pressed->x, 7);
    EXPECT_EQ(pressed->y, 8);
    EXPECT_EQ(pressed->button, GLUT_RIGHT_BUTTON);
}

// Escape is delivered like any key, then ends the process with status 0 through the process's
// exit handlers: the sketch's exit, the exit event and the sketch's deletion, and nothing after.
// The child starts from scratch ("threadsafe"), with no window: it hands the sketch to the exit
// path and registers the exit hook as ofRunApp does, without entering a frame loop.
TEST(InputEscapeKey, IsDeliveredThenEndsTheProcessWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bEchoToStderr = true;
            static HubListener* listener = new HubListener;  // on the hub until the process ends
            (void)listener;
            auto* app = new RecordingApp;
            ofAdoptSketch(app);
            atexit(ofExitCallback);
            ofAppGlutWindow::startApp(app);
            ofAppGlutWindow::keyboard_cb(OF_KEY_ESC, 0, 0);
            hear("keyboard_cb returned");
        },
        ::testing::ExitedWithCode(0),
        exactLines({
            "app keyPressed(27) mouse=(0,0)",
            "hub keyPressed(27)",
            "app exit() mouse=(0,0)",
            "hub exit",
            "app deleted",
        }));
}

// ---- Held keys and buttons --------------------------------------------------------------------

// What a sketch sees of ofGetKeyPressed and ofGetMousePressed inside its own callbacks.
struct HeldApp : ofBaseApp {
    std::vector<std::string> seen;
    void keyPressed(int key) override { note("pressed", key, ofGetKeyPressed(key)); }
    void keyReleased(int key) override { note("released", key, ofGetKeyPressed(key)); }
    void mousePressed(int, int, int button) override {
        note("mousePressed", button, ofGetMousePressed(button));
    }
    void mouseReleased(int, int, int button) override {
        note("mouseReleased", button, ofGetMousePressed(button));
    }
    void note(const char* what, int code, bool held) {
        seen.push_back(std::string(what) + " " + std::to_string(code) + (held ? " held" : " free"));
    }
};

TEST(InputHeld, KeysAndButtonsAreHeldFromPressToReleaseAndStrangeCodesNever) {
    restartWindow();
    HeldApp app;
    ofAppGlutWindow::startApp(&app);
    // Mouse input before the first frame is dropped, so it holds nothing either.
    ofAppGlutWindow::mouse_cb(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 1);
    EXPECT_FALSE(ofGetMousePressed());
    ofAppGlutWindow::display();

    ofAppGlutWindow::keyboard_cb('a', 0, 0);
    EXPECT_TRUE(ofGetKeyPressed('a'));
    EXPECT_TRUE(ofGetKeyPressed());
    ofAppGlutWindow::special_key_cb(GLUT_KEY_LEFT, 0, 0);
    ofAppGlutWindow::keyboard_up_cb('a', 0, 0);
    EXPECT_FALSE(ofGetKeyPressed('a'));
    EXPECT_TRUE(ofGetKeyPressed()) << "the left arrow is still held";
    EXPECT_TRUE(ofGetKeyPressed(OF_SPECIAL_KEY_BASE + GLUT_KEY_LEFT));
    ofAppGlutWindow::special_key_up_cb(GLUT_KEY_LEFT, 0, 0);
    EXPECT_FALSE(ofGetKeyPressed());

    // Shift let go before the letter: pressed as 'A', released as 'a'; neither stays held.
    ofAppGlutWindow::keyboard_cb('A', 0, 0);
    ofAppGlutWindow::keyboard_up_cb('a', 0, 0);
    EXPECT_FALSE(ofGetKeyPressed('A'));
    EXPECT_FALSE(ofGetKeyPressed());

    // Codes no key has are never held, whatever arrives.
    for (const int code : {-1, INT_MAX, INT_MIN, 1000}) ofAppGlutWindow::special_key_cb(code, 0, 0);
    for (const int code : {-2, -1, 512, INT_MAX, INT_MIN}) EXPECT_FALSE(ofGetKeyPressed(code));
    EXPECT_FALSE(ofGetKeyPressed()) << "only out-of-range codes arrived";

    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_DOWN, 5, 5);
    EXPECT_TRUE(ofGetMousePressed(GLUT_RIGHT_BUTTON));
    EXPECT_FALSE(ofGetMousePressed(GLUT_LEFT_BUTTON));
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, 7, 5, 5);  // neither down nor up: no change
    EXPECT_TRUE(ofGetMousePressed());
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_UP, 5, 5);
    ofAppGlutWindow::mouse_cb(INT_MAX, GLUT_DOWN, 5, 5);
    ofAppGlutWindow::mouse_cb(-1, GLUT_DOWN, 5, 5);
    EXPECT_FALSE(ofGetMousePressed());
    EXPECT_FALSE(ofGetMousePressed(INT_MAX));

    // Inside its callbacks a sketch already sees the new state.
    EXPECT_EQ(
        app.seen,
        (std::vector<std::string>{
            "pressed 97 held", "pressed 356 held", "released 97 free", "released 356 free",
            "pressed 65 held", "released 97 free", "pressed -1 free", "pressed 2147483647 free",
            "pressed -2147483392 free", "pressed 1000 free", "mousePressed 2 held",
            "mouseReleased 2 free", "mousePressed 2147483647 free", "mousePressed -1 free"}));
    ofAppGlutWindow::startApp(nullptr);
}

// ---- Resize and the viewport -----------------------------------------------------------------

TEST_F(WindowInput, EveryResizeOfALongRunIsDeliveredAndTheLastOneSetsTheViewport) {
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        const int width = 100 + i, height = 1020 - i;  // all within the 1280x1024 screen
        ofAppGlutWindow::resize_cb(width, height);
        expected.push_back("app " + call("windowResized", {width, height}) +
                           " size=" + call("", {width, height}) + " mouse=(0,0)");
        expected.push_back("hub " + call("windowResized", {width, height}));
    }
    EXPECT_EQ(heard, expected);

    ofAppGlutWindow::display();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 1099, 21}));
}

// A window with no height (minimised) still gets a viewport one pixel high; the width is passed
// on as it is.
TEST_F(WindowInput, AWindowWithNoHeightGetsAViewportOnePixelHigh) {
    const struct {
        int width, height;
        std::vector<GLint> viewport;
    } sizes[] = {
        {640, 0, {0, 0, 640, 1}},
        {0, 0, {0, 0, 0, 1}},
        {300, -20, {0, 0, 300, 1}},
        {1, 1, {0, 0, 1, 1}},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(call("resize_cb", {size.width, size.height}));
        ofAppGlutWindow::resize_cb(size.width, size.height);
        ofAppGlutWindow::display();
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), size.viewport);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// ---- Window modes ------------------------------------------------------------------------------

struct ModeCase {
    const char* name;
    int from;                                  // the mode a frame has applied before the request
    void (*request)(ofAppGlutWindow& window);  // one or more requests between two frames
    int mode;                                  // getWindowMode() after the request
    bool bPending;                             // whether the next frame applies a mode
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class InputWindowModes : public ::testing::TestWithParam<ModeCase> {};

// The window is first given a size that neither mode would give it, from outside; the frame after
// the request then shows what was pending: the screen's size when it entered full screen, the
// created size when it returned to windowed, the outside size when nothing was pending. The frame
// after that finds nothing pending.
TEST_P(InputWindowModes, SetTheModeAndRaiseARequestOnlyWhenTheyShould) {
    const ModeCase& c = GetParam();
    ofAppGlutWindow& window = restartWindow();
    ofAppGlutWindow::display();  // the first frame applies the windowed start
    if (c.from == OF_FULL_SCREEN) {
        window.setFullscreen(true);
        ofAppGlutWindow::display();
    }
    settle();
    ASSERT_EQ(window.getWindowMode(), c.from);

    const Size outside{600, 500};
    ASSERT_NO_FATAL_FAILURE(resizeFromOutside(outside));
    c.request(window);
    EXPECT_EQ(window.getWindowMode(), c.mode);
    ofAppGlutWindow::display();
    settle();
    const Size applied = c.mode == OF_FULL_SCREEN ? screenSize() : Size{1024, 768};
    EXPECT_EQ(windowSize(), c.bPending ? applied : outside) << "after the request's frame";

    ASSERT_NO_FATAL_FAILURE(resizeFromOutside(outside));
    ofAppGlutWindow::display();
    settle();
    EXPECT_EQ(windowSize(), outside) << "after the next frame";
    EXPECT_EQ(window.getWindowMode(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Window, InputWindowModes,
    ::testing::Values(
        ModeCase{"WindowedFullscreenOn", OF_WINDOWED,
                 [](ofAppGlutWindow& w) { w.setFullscreen(true); }, OF_FULL_SCREEN, true},
        ModeCase{"WindowedFullscreenOff", OF_WINDOWED,
                 [](ofAppGlutWindow& w) { w.setFullscreen(false); }, OF_WINDOWED, false},
        ModeCase{"WindowedToggle", OF_WINDOWED, [](ofAppGlutWindow& w) { w.toggleFullscreen(); },
                 OF_FULL_SCREEN, true},
        ModeCase{"FullScreenFullscreenOn", OF_FULL_SCREEN,
                 [](ofAppGlutWindow& w) { w.setFullscreen(true); }, OF_FULL_SCREEN, false},
        ModeCase{"FullScreenFullscreenOff", OF_FULL_SCREEN,
                 [](ofAppGlutWindow& w) { w.setFullscreen(false); }, OF_WINDOWED, true},
        ModeCase{"FullScreenToggle", OF_FULL_SCREEN,
                 [](ofAppGlutWindow& w) { w.toggleFullscreen(); }, OF_WINDOWED, true},
        // Requests between two frames collapse into the last mode, which the frame applies even
        // though the window is already in it.
        ModeCase{"WindowedToggleTwice", OF_WINDOWED,
                 [](ofAppGlutWindow& w) {
                     w.toggleFullscreen();
                     w.toggleFullscreen();
                 },
                 OF_WINDOWED, true},
        ModeCase{"WindowedFullscreenOnThenOff", OF_WINDOWED,
                 [](ofAppGlutWindow& w) {
                     w.setFullscreen(true);
                     w.setFullscreen(false);
                 },
                 OF_WINDOWED, true},
        ModeCase{"FullScreenToggleThenFullscreenOn", OF_FULL_SCREEN,
                 [](ofAppGlutWindow& w) {
                     w.toggleFullscreen();
                     w.setFullscreen(true);
                 },
                 OF_FULL_SCREEN, true}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// The shape set while full screen is the size that leaving full screen restores; the position
// restored is the one the window had when it entered full screen.
TEST(InputWindowShape, SetWhileFullScreenIsTheSizeLeavingFullScreenRestores) {
    ofAppGlutWindow& window = restartWindow();
    ofAppGlutWindow::display();
    window.setWindowPosition(100, 50);
    settle();
    ASSERT_EQ(windowPosition(), Size(100, 50));

    window.setFullscreen(true);
    ofAppGlutWindow::display();
    settle();
    ASSERT_EQ(windowSize(), screenSize());

    window.setWindowShape(640, 480);
    settle();
    EXPECT_EQ(window.getWindowMode(), OF_FULL_SCREEN);
    window.setFullscreen(false);
    ofAppGlutWindow::display();
    settle();
    EXPECT_EQ(windowSize(), Size(640, 480));
    EXPECT_EQ(windowPosition(), Size(100, 50));
}

// A shape the display cannot have is clamped to the screen and to 2 pixels, with one warning;
// the clamped size is the one the window gets and the one leaving full screen restores.
TEST(InputWindowShape, AShapeBeyondTheDisplayIsClampedWithOneWarning) {
    ofAppGlutWindow& window = restartWindow();
    ofAppGlutWindow::display();
    const Size screen = screenSize();
    ::testing::internal::CaptureStdout();
    window.setWindowShape(100000, -3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "OF_WARNING: ofSetWindowShape: a window of 100000x-3 is beyond what this display "
              "allows; it is " +
                  std::to_string(screen.first) + "x2\n");
    settle();
    EXPECT_EQ(windowSize(), Size(screen.first, 2));
    window.setWindowShape(1024, 768);
    settle();
    EXPECT_EQ(windowSize(), Size(1024, 768));
}

// Game mode is chosen at set-up and never left. Xvfb cannot switch its screen's video mode, so
// glutEnterGameMode fails there and leaves no window (the set-up logs its error and carries on);
// what can be seen without a window is the mode, which every request leaves alone. A frame, which
// needs a window to swap, cannot run in that state. GLUT is initialised once per process, so this
// runs in a fresh child process.
TEST(InputGameMode, IgnoresEveryWindowModeRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ofAppGlutWindow window;
            ofSetupOpenGL(&window, 1024, 768, OF_GAME_SCREEN);
            fprintf(stderr, "set up: %d\n", window.getWindowMode());
            window.setFullscreen(true);
            fprintf(stderr, "setFullscreen(true): %d\n", window.getWindowMode());
            window.setFullscreen(false);
            fprintf(stderr, "setFullscreen(false): %d\n", window.getWindowMode());
            window.toggleFullscreen();
            fprintf(stderr, "toggleFullscreen(): %d\n", window.getWindowMode());
            exit(0);
        },
        ::testing::ExitedWithCode(0),
        consecutiveLines({
            "set up: 2",
            "setFullscreen(true): 2",
            "setFullscreen(false): 2",
            "toggleFullscreen(): 2",
        }));
}

// Full screen covers the whole screen from the origin, wherever the window was.
TEST(InputWindowShape, FullScreenCoversTheScreenFromTheOrigin) {
    ofAppGlutWindow& window = restartWindow();
    ofAppGlutWindow::display();
    window.setWindowPosition(200, 150);
    settle();
    window.setFullscreen(true);
    ofAppGlutWindow::display();
    settle();
    EXPECT_EQ(windowSize(), screenSize());
    EXPECT_EQ(windowPosition(), Size(0, 0));
}

// A window resized from outside and then made full screen still returns to the size the
// sketch asked for, not the one it had on entering full screen. Leaving takes GLUT one round of
// its loop before the windowed shape can be set, so the request is applied over two frames.
TEST(InputWindowShape, LeavingFullScreenRestoresTheRequestedSizeAfterAnOutsideResize) {
    ofAppGlutWindow& window = restartWindow();
    ofAppGlutWindow::display();
    window.setWindowPosition(120, 80);
    settle();
    ASSERT_NO_FATAL_FAILURE(resizeFromOutside({600, 500}));
    window.setFullscreen(true);
    ofAppGlutWindow::display();
    settle();
    ASSERT_EQ(windowSize(), screenSize());

    window.setFullscreen(false);
    for (int frame = 0; frame < 3; ++frame) {
        ofAppGlutWindow::display();
        settle();
    }
    EXPECT_EQ(window.getWindowMode(), OF_WINDOWED);
    EXPECT_EQ(windowSize(), Size(1024, 768));
    EXPECT_EQ(windowPosition(), Size(120, 80));
}

// ---- Cursor ------------------------------------------------------------------------------------

TEST(InputCursor, HideThenShowLeavesTheLeftArrowWhateverCursorTheWindowHad) {
    ofAppGlutWindow& window = restartWindow();
    for (int before :
         {GLUT_CURSOR_INHERIT, GLUT_CURSOR_CROSSHAIR, GLUT_CURSOR_NONE, GLUT_CURSOR_LEFT_ARROW}) {
        SCOPED_TRACE("cursor before: " + std::to_string(before));
        glutSetCursor(before);
        window.hideCursor();
        EXPECT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_NONE);
        window.showCursor();
        EXPECT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_LEFT_ARROW);
    }
}

}  // namespace
