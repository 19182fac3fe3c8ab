// endingSketch: a 320x240 sketch that ends the program by itself in the update before frame 5,
// the way its argument says: "exit" calls exit(3), "throw" throws out of update. Each frame
// fills the window with a grey of its own, so saved frames can be told apart.
// With "own-window" it constructs the headless window itself, limited to 3 frames at 10 frames
// per second, prints "draw N at T" (frame number, elapsed seconds) in every draw and "exit" in
// its exit callback, and never ends by itself.
// With "exit-in-draw" the first draw fills the window and then calls ofExit(0); exit() prints
// "exit after N frames". With "rate" every draw prints "draw N rate R last L", the frame rate and
// the last frame's time as ofGetFrameRate and ofGetLastFrameTime give them (%.9g and %.17g, so
// every bit shows); neither ends by itself.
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
        if (!endsInUpdate() || ofGetFrameNum() + 1 < 5) return;
        if (std::strcmp(howToEnd, "throw") == 0) throw std::runtime_error("the sketch gives up");
        std::exit(3);
    }
    void exit() override {
        if (is("exit-in-draw")) {
            std::printf("exit after %d frames\n", ofGetFrameNum());
        } else {
            std::printf("exit\n");
        }
    }
    void draw() override {
        if (is("rate")) {
            std::printf("draw %d rate %.9g last %.17g\n", ofGetFrameNum() + 1, ofGetFrameRate(),
                        ofGetLastFrameTime());
        } else {
            std::printf("draw %d at %g\n", ofGetFrameNum() + 1, ofGetElapsedTimef());
        }
        ofSetColor(ofGetFrameNum() * 40, ofGetFrameNum() * 40, ofGetFrameNum() * 40);
        glRectf(0, 0, 320, 240);
        if (is("exit-in-draw")) ofExit(0);
    }

private:
    static bool is(const char* mode) { return std::strcmp(howToEnd, mode) == 0; }
    static bool endsInUpdate() { return is("exit") || is("throw"); }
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
