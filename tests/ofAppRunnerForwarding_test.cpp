// The runner's conveniences over the window: each reaches the matching operation of whatever
// window was given to ofSetupOpenGL (a window of one's own as much as the GLUT one), with its
// arguments, and returns its answer; a window that overrides nothing answers with the interface's
// harmless defaults. No GL or X is involved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"

namespace {

// Writes down every operation the runner calls, and answers queries with values no default has.
class RecordingWindow : public ofAppBaseWindow {
public:
    std::vector<std::string> calls;

    void setupOpenGL(int, int, int) override { calls.push_back("setupOpenGL"); }
    void hideCursor() override { calls.push_back("hideCursor"); }
    void showCursor() override { calls.push_back("showCursor"); }
    void setWindowPosition(int x, int y) override { note("setWindowPosition", x, y); }
    void setWindowShape(int width, int height) override { note("setWindowShape", width, height); }
    int getFrameNum() override { return 41; }
    float getFrameRate() override { return 29.5f; }
    double getLastFrameTime() override { return 0.25; }
    ofPoint getWindowSize() override { return ofPoint(640.9f, 480.2f, 0.0f); }
    void setFrameRate(float rate) override { note("setFrameRate", static_cast<int>(rate), 0); }
    void setWindowTitle(std::string title) override { calls.push_back("setWindowTitle " + title); }
    int getWindowMode() override { return OF_FULL_SCREEN; }
    void setFullscreen(bool on) override { note("setFullscreen", on, 0); }
    void toggleFullscreen() override { calls.push_back("toggleFullscreen"); }

private:
    void note(const char* name, int a, int b) {
        calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

struct Forwarding {
    const char* name;
    std::function<void()> call;
    const char* recorded;
};

TEST(RunnerForwarding, EveryConvenienceReachesTheWindowItWasGiven) {
    RecordingWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    const Forwarding table[] = {
        {"ofSetFrameRate", [] { ofSetFrameRate(30.0f); }, "setFrameRate 30 0"},
        {"ofSetFullscreen", [] { ofSetFullscreen(true); }, "setFullscreen 1 0"},
        {"ofToggleFullscreen", [] { ofToggleFullscreen(); }, "toggleFullscreen"},
        {"ofSetWindowShape", [] { ofSetWindowShape(640, 480); }, "setWindowShape 640 480"},
        {"ofSetWindowPosition", [] { ofSetWindowPosition(-3, 7); }, "setWindowPosition -3 7"},
        {"ofSetWindowTitle", [] { ofSetWindowTitle("orbits"); }, "setWindowTitle orbits"},
        {"ofHideCursor", [] { ofHideCursor(); }, "hideCursor"},
        {"ofShowCursor", [] { ofShowCursor(); }, "showCursor"},
    };
    for (const Forwarding& row : table) {
        SCOPED_TRACE(row.name);
        window.calls.clear();
        row.call();
        EXPECT_EQ(window.calls, std::vector<std::string>{row.recorded});
    }
    EXPECT_EQ(ofGetFrameNum(), 41);
    EXPECT_EQ(ofGetFrameRate(), 29.5f);
    EXPECT_EQ(ofGetLastFrameTime(), 0.25);
    EXPECT_EQ(ofGetWindowMode(), OF_FULL_SCREEN);
    // The size is the window's float size truncated.
    EXPECT_EQ(ofGetWidth(), 640);
    EXPECT_EQ(ofGetHeight(), 480);
}

TEST(RunnerForwarding, AWindowThatOverridesNothingAnswersWithTheDefaults) {
    ofAppBaseWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    window.initializeWindow();
    window.enableSetupScreen();
    window.disableSetupScreen();
    ofSetFrameRate(30.0f);
    ofSetFullscreen(true);
    ofToggleFullscreen();
    ofSetWindowShape(640, 480);
    ofSetWindowPosition(1, 2);
    ofSetWindowTitle("nothing");
    ofHideCursor();
    ofShowCursor();
    EXPECT_EQ(ofGetFrameNum(), 0);
    EXPECT_EQ(ofGetFrameRate(), 0.0f);
    EXPECT_EQ(ofGetLastFrameTime(), 0.0);
    EXPECT_EQ(ofGetWindowMode(), OF_WINDOWED);
    EXPECT_EQ(ofGetWidth(), 0);
    EXPECT_EQ(ofGetHeight(), 0);
    const ofPoint position = window.getWindowPosition();
    const ofPoint screen = window.getScreenSize();
    EXPECT_EQ(position.x + position.y + screen.x + screen.y, 0.0f);
}

}  // namespace
