// screenSketch: a 320x240 sketch that saves its screen from every place a sketch may call
// ofSaveScreen (setup, update, a key callback, draw) into the folder its argument names, as
// <place>.png, and prints what each call gave: "<place>: saved|refused WxH". In every draw it
// paints a red square at the window's top-left corner and a blue one at its bottom-left
// corner, saves as frameN.png, and grabs the whole window into frameN-grab.png.
// With "record" as its second argument it does nothing but draw (OF_RECORD_INPUT records it).
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ofMain.h"

namespace {

std::string folder;
bool bOnlyDraw = false;

class ScreenSketch : public ofBaseApp {
public:
    void setup() override { save("setup"); }
    void update() override {
        if (ofGetFrameNum() == 1) save("update");
    }
    void keyPressed(int) override { save("keyPressed"); }
    void draw() override {
        ofSetColor(255, 0, 0);
        glRectf(0, 0, 10, 10);
        ofSetColor(0, 0, 255);
        const float h = static_cast<float>(ofGetHeight());
        glRectf(0, h - 10, 10, h);
        if (bOnlyDraw) return;
        const std::string name = "frame" + ofToString(ofGetFrameNum() + 1);
        save(name);
        ofImage grabbed;
        const bool ok = grabbed.grabScreen(0, 0, ofGetWidth(), ofGetHeight()) &&
                        grabbed.saveImage(folder + "/" + name + "-grab.png");
        std::printf("%s grab: %s %dx%d\n", name.c_str(), ok ? "saved" : "refused",
                    grabbed.getWidth(), grabbed.getHeight());
        std::fflush(stdout);
    }

private:
    void save(const std::string& place) {
        if (bOnlyDraw) return;
        const bool ok = ofSaveScreen(folder + "/" + place + ".png");
        std::printf("%s: %s %dx%d\n", place.c_str(), ok ? "saved" : "refused", ofGetWidth(),
                    ofGetHeight());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    folder = argc > 1 ? argv[1] : ".";
    bOnlyDraw = argc > 2 && std::strcmp(argv[2], "record") == 0;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    ofRunApp(new ScreenSketch());
    return 0;
}
