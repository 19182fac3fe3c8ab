// lifecycleSketch: a 320x240 sketch that shows how a program ends and what it keeps while it
// runs, one line per happening on standard output, flushed at once so a test reading the pipe
// sees each line as soon as it has been written:
//
//     setup                  the sketch's setup
//     first frame            the first draw: the frame loop runs
//     keyPressed 27          a key callback, with its code
//     exit                   the sketch's exit()
//     event exit             the exit event, heard by a listener that setup creates as a
//                            function-local static (so it is destroyed before any handler that
//                            was registered before setup runs)
//     deleted                the sketch's destructor
//     listener destroyed     that listener's destructor, when static objects are destroyed
//
// The first argument chooses what the sketch does (the second, where there is one, a number):
//     plain                  nothing more: ends by Escape or a signal
//     exit-in-update N       ofExit(N) from the third update
//     throw-in-setup         setup throws std::runtime_error("setup failed")
//     throw-in-update        the third update throws "update failed"
//     throw-in-draw          the third draw throws "draw failed"
//     throw-in-key           keyPressed('k') throws "key failed"
//     slow-exit              exit() takes 30 seconds (a signal arrives meanwhile)
//     slow-rate              a frame rate of 0.01 (a 100-second frame wait)
//     escape-off             ofSetEscapeQuitsApp(false); 'q' calls ofExit(0)
//     held                   each update reports changes of ofGetKeyPressed('a'),
//                            ofGetKeyPressed(), ofGetMousePressed(0) and ofGetMousePressed()
//                            as "held a=1 any=1 left=0 anybutton=0"
//     toggle N               't' toggles full screen on each of the next N frames, then
//                            reports "toggled"; 'm' reports "mode M"
//     exit-in-draw           the first draw calls ofExit(0), then reports "draw goes on";
//                            exit() first reports "frames N", the frames counted by then
//     no-window              ofRunApp without ofSetupOpenGL
//     unique, shared         as plain, handed over as std::make_unique / std::make_shared
//     shared-kept            as plain, handed over as a share of one that main keeps in a static

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <Poco/Delegate.h>

#include "SketchOutput.h"
#include "ofMain.h"

namespace {

std::string mode;
int number = 0;

// Holds heap memory, so a notification that reaches it after its destruction is a use after
// free that the sanitizers report, not only a wrong line.
struct ExitListener {
    std::string line = "event exit";
    ExitListener() { ofEvents.exit += Poco::delegate(this, &ExitListener::onExit); }
    ~ExitListener() {
        line = "the exit event reached a destroyed listener";
        say("listener destroyed");
    }
    void onExit(const void*, ofEventArgs&) { say("%s", line.c_str()); }
};

class lifecycleSketch : public ofBaseApp {
public:
    ~lifecycleSketch() override { say("deleted"); }

    void setup() override {
        say("setup");
        static ExitListener listener;
        if (mode == "throw-in-setup") throw std::runtime_error("setup failed");
        if (mode == "slow-rate") ofSetFrameRate(0.01f);
        if (mode == "escape-off") ofSetEscapeQuitsApp(false);
    }

    void update() override {
        ++updates;
        if (mode == "exit-in-update" && updates == 3) ofExit(number);
        if (mode == "throw-in-update" && updates == 3) throw std::runtime_error("update failed");
        if (mode == "held") reportHeld();
        if (togglesLeft > 0) {
            ofToggleFullscreen();
            if (--togglesLeft == 0) say("toggled");
        }
    }

    void draw() override {
        ++draws;
        if (draws == 1) say("first frame");
        if (mode == "exit-in-draw" && draws == 1) {
            ofExit(0);
            say("draw goes on");
        }
        if (mode == "throw-in-draw" && draws == 3) throw std::runtime_error("draw failed");
    }

    void exit() override {
        if (mode == "exit-in-draw") say("frames %d", ofGetFrameNum());
        say("exit");
        if (mode == "slow-exit") {
            for (int i = 0; i < 300; ++i) usleep(100 * 1000);
        }
    }

    void keyPressed(int key) override {
        say("keyPressed %d", key);
        if (mode == "throw-in-key" && key == 'k') throw std::runtime_error("key failed");
        if (mode == "escape-off" && key == 'q') ofExit(0);
        if (mode == "toggle" && key == 't') togglesLeft = number;
        if (key == 'm') say("mode %d", ofGetWindowMode());
    }

    void keyReleased(int key) override { say("keyReleased %d", key); }

private:
    void reportHeld() {
        const std::string now = "held a=" + std::to_string(ofGetKeyPressed('a')) +
                                " any=" + std::to_string(ofGetKeyPressed()) +
                                " left=" + std::to_string(ofGetMousePressed(0)) +
                                " anybutton=" + std::to_string(ofGetMousePressed());
        if (now != held) say("%s", now.c_str());
        held = now;
    }

    int updates = 0;
    int draws = 0;
    int togglesLeft = 0;
    std::string held = "held a=0 any=0 left=0 anybutton=0";
};

}  // namespace

int main(int argc, char** argv) {
    mode = argc > 1 ? argv[1] : "plain";
    number = argc > 2 ? atoi(argv[2]) : 0;
    if (mode == "no-window") {
        ofRunApp(new lifecycleSketch());
        return 0;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    if (mode == "unique") {
        ofRunApp(std::make_unique<lifecycleSketch>());
    } else if (mode == "shared") {
        ofRunApp(std::make_shared<lifecycleSketch>());
    } else if (mode == "shared-kept") {
        static std::shared_ptr<lifecycleSketch> kept = std::make_shared<lifecycleSketch>();
        ofRunApp(kept);
    } else {
        ofRunApp(new lifecycleSketch());
    }
    return 0;
}
