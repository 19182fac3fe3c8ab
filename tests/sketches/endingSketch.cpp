// endingSketch: a 320x240 sketch that ends the program by itself in the update before frame 5,
// the way its argument says: "exit" calls exit(3), "throw" throws out of update. Each frame
// fills the window with a grey of its own, so saved frames can be told apart.
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ofMain.h"

namespace {

const char* howToEnd = "exit";

class EndingSketch : public ofBaseApp {
public:
    void update() override {
        if (ofGetFrameNum() + 1 < 5) return;
        if (std::strcmp(howToEnd, "throw") == 0) throw std::runtime_error("the sketch gives up");
        std::exit(3);
    }
    void draw() override {
        ofSetColor(ofGetFrameNum() * 40, ofGetFrameNum() * 40, ofGetFrameNum() * 40);
        glRectf(0, 0, 320, 240);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) howToEnd = argv[1];
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    ofRunApp(new EndingSketch());
    return 0;
}
