// endingSketch: a 320x240 sketch that ends the program by itself in the update before frame 5,
// the way its argument says: "exit" calls exit(3), "throw" throws out of update. Each frame
// fills the window with a grey of its own, so saved frames can be told apart.
// With "own-window" it constructs the headless window itself, limited to 3 frames at 10 frames
// per second, prints "draw N at T" (frame number, elapsed seconds) in every draw and "exit" in
// its exit callback, and never ends by itself.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ofMain.h"

namespace {

const char* howToEnd = "exit";

class EndingSketch : public ofBaseApp {
public:
    void update() override {
        if (std::strcmp(howToEnd, "own-window") == 0 || ofGetFrameNum() + 1 < 5) return;
        if (std::strcmp(howToEnd, "throw") == 0) throw std::runtime_error("the sketch gives up");
        std::exit(3);
    }
    void exit() override { std::printf("exit\n"); }
    void draw() override {
        std::printf("draw %d at %g\n", ofGetFrameNum() + 1, ofGetElapsedTimef());
        ofSetColor(ofGetFrameNum() * 40, ofGetFrameNum() * 40, ofGetFrameNum() * 40);
        glRectf(0, 0, 320, 240);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) howToEnd = argv[1];
    ofAppGlutWindow glutWindow;
    ofAppEGLWindow headlessWindow;
    ofAppBaseWindow* window = &glutWindow;
    if (std::strcmp(howToEnd, "own-window") == 0) {
        headlessWindow.setFrameLimit(3);
        headlessWindow.setVirtualFrameRate(10);
        window = &headlessWindow;
    }
    ofSetupOpenGL(window, 320, 240, OF_WINDOWED);
    ofRunApp(new EndingSketch());
    return 0;
}
