// vectorSketch: a small sketch for the vector output's render tests. Every frame: a grey
// background, a square that moves right 4 pixels a frame, a circle outline and the frame number
// in the bitmap font.
//
//     vectorSketch                 only that (OF_SVG, OF_PDF, OF_OUT record it)
//     vectorSketch exit FILE       begins a multipage PDF into FILE in the first frame's draw
//                                  and calls ofExit(0) in the third: the exit sequence finishes
//                                  the file
//     vectorSketch setup-exit FILE begins an SVG into FILE in setup and exits there, before any
//                                  frame: nothing is written
#include <cstring>
#include <string>

#include "ofMain.h"

namespace {

std::string mode;
std::string file;

class VectorSketch : public ofBaseApp {
public:
    void setup() override {
        ofBackground(200, 200, 200);
        if (mode == "setup-exit") {
            ofBeginSaveScreenAsSVG(file);
            ofExit(0);
        }
    }
    void draw() override {
        const int frame = ofGetFrameNum();
        if (mode == "exit" && frame == 0) ofBeginSaveScreenAsPDF(file, true);
        ofFill();
        ofSetColor(200, 0, 0);
        ofRect(2.0f + 4.0f * static_cast<float>(frame), 2, 10, 10);
        ofNoFill();
        ofSetColor(0, 0, 160);
        ofCircle(32, 40, 12);
        ofSetColor(0, 0, 0);
        ofDrawBitmapString(ofToString(frame + 1), 2, 60);
        if (mode == "exit" && frame == 2) ofExit(0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        mode = argv[1];
        file = argv[2];
    }
    ofAppGlutWindow window;  // OF_HEADLESS=1 renders it without a display
    ofSetupOpenGL(&window, 64, 64, OF_WINDOWED);
    ofRunApp(new VectorSketch());
}
