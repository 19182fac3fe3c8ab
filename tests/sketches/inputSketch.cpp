// inputSketch: a 640x480 sketch that reports every input callback it receives, and every core
// event a listener on the hub hears, as one line each on standard output, flushed at once so a
// test reading the pipe sees each line as soon as the callback has run.
//
//     keyPressed 97              the sketch's callback, with its arguments
//     event keyPressed 97        the hub's event, with its record's fields
//     first frame                the first draw: mouse input is accepted once it has finished
//     deleted                    the sketch's destructor, at process exit
//
// The 'f' key toggles full screen. A callback that finds the sketch's mouseX / mouseY or the
// window size not yet updated reports it with a line containing "stale". With
// INPUT_SKETCH_FRAMES=1 in the environment every line ends in " @N", N being the frame the
// line belongs to (ofGetFrameNum() + 1: frame N is the next to be drawn), so two runs can be
// compared frame by frame.

#include <Poco/Delegate.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ofMain.h"

namespace {

const bool bFrameNumbers = [] {
    const char* value = getenv("INPUT_SKETCH_FRAMES");
    return value && std::string(value) == "1";
}();

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    if (bFrameNumbers) printf(" @%d", ofGetFrameNum() + 1);
    putchar('\n');
    fflush(stdout);
}

class inputSketch : public ofBaseApp {
public:
    ~inputSketch() override { say("deleted"); }

    void setup() override { say("setup"); }

    void draw() override {
        if (ofGetFrameNum() == 0) say("first frame");
    }

    void exit() override { say("exit"); }

    void windowResized(int width, int height) override {
        say("windowResized %d %d", width, height);
        if (ofGetWidth() != width || ofGetHeight() != height)
            say("stale size in windowResized: %d %d", ofGetWidth(), ofGetHeight());
    }

    void keyPressed(int key) override {
        say("keyPressed %d", key);
        if (key == 'f') ofToggleFullscreen();
    }

    void keyReleased(int key) override { say("keyReleased %d", key); }

    void mouseMoved(int x, int y) override {
        say("mouseMoved %d %d", x, y);
        checkMouse("mouseMoved", x, y);
    }

    void mouseDragged(int x, int y, int button) override {
        say("mouseDragged %d %d %d", x, y, button);
        checkMouse("mouseDragged", x, y);
    }

    void mousePressed(int x, int y, int button) override {
        say("mousePressed %d %d %d", x, y, button);
        checkMouse("mousePressed", x, y);
    }

    void mouseReleased(int x, int y, int button) override {
        say("mouseReleased %d %d %d", x, y, button);
        checkMouse("mouseReleased", x, y);
    }

    void mouseReleased() override { say("mouseReleased"); }

private:
    void checkMouse(const char* callback, int x, int y) {
        if (mouseX != x || mouseY != y) say("stale mouse in %s: %d %d", callback, mouseX, mouseY);
    }
};

// Listens on the hub. A file-level object: constructed before main, so it outlives the exit
// notification, which the exit hook sends before static objects are destroyed.
struct HubListener {
    void onSetup(const void*, ofEventArgs&) { say("event setup"); }
    void onExit(const void*, ofEventArgs&) { say("event exit"); }
    void onWindowResized(const void*, ofResizeEventArgs& args) {
        say("event windowResized %d %d", args.width, args.height);
    }
    void onKeyPressed(const void*, ofKeyEventArgs& args) { say("event keyPressed %d", args.key); }
    void onKeyReleased(const void*, ofKeyEventArgs& args) { say("event keyReleased %d", args.key); }
    void onMouseMoved(const void*, ofMouseEventArgs& args) { mouse("mouseMoved", args); }
    void onMouseDragged(const void*, ofMouseEventArgs& args) { mouse("mouseDragged", args); }
    void onMousePressed(const void*, ofMouseEventArgs& args) { mouse("mousePressed", args); }
    void onMouseReleased(const void*, ofMouseEventArgs& args) { mouse("mouseReleased", args); }

    static void mouse(const char* name, const ofMouseEventArgs& args) {
        say("event %s %d %d %d", name, args.x, args.y, args.button);
    }
} hubListener;

}  // namespace

int main() {
    ofEvents.setup += Poco::delegate(&hubListener, &HubListener::onSetup);
    ofEvents.exit += Poco::delegate(&hubListener, &HubListener::onExit);
    ofEvents.windowResized += Poco::delegate(&hubListener, &HubListener::onWindowResized);
    ofEvents.keyPressed += Poco::delegate(&hubListener, &HubListener::onKeyPressed);
    ofEvents.keyReleased += Poco::delegate(&hubListener, &HubListener::onKeyReleased);
    ofEvents.mouseMoved += Poco::delegate(&hubListener, &HubListener::onMouseMoved);
    ofEvents.mouseDragged += Poco::delegate(&hubListener, &HubListener::onMouseDragged);
    ofEvents.mousePressed += Poco::delegate(&hubListener, &HubListener::onMousePressed);
    ofEvents.mouseReleased += Poco::delegate(&hubListener, &HubListener::onMouseReleased);

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOWED);
    ofRunApp(new inputSketch());
    return 0;
}
