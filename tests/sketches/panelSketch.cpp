// panelSketch: a panel over a sketch that shows what the panel and the sketch received.
//
//     panelSketch FILE [--hidden]
//
// One parameter, "width" (0 to 100, 10 at first), drawn as a white bar 3 x width pixels long
// along the bottom of its 320x240 window; the panel at (10, 10) saves to and loads from FILE.
// Every mouseDragged the sketch gets prints "sketch drag X Y"; at frame 3 it prints where the
// panel drew its widgets ("rect NAME X Y W H" for width, save, load and the panel); at exit
// "width V". With --hidden the panel starts hidden.
#include <cstdio>
#include <cstring>
#include <string>

#include "ofMain.h"

namespace {
std::string file;
bool hidden = false;
}  // namespace

class PanelSketch : public ofBaseApp {
public:
    void setup() override {
        ofBackground(0, 0, 0);
        parameters.add(width);
        panel.setup(parameters, file, 10, 10);
        panel.setVisible(!hidden);
    }
    void draw() override {
        ofSetColor(255, 255, 255);
        ofRect(0, 220, width * 3.0f, 20);
        if (ofGetFrameNum() == 3) {
            for (const char* name : {"width", "save", "load", ""}) {
                const ofRectangle r = panel.widgetRect(name);
                std::printf("rect %s %g %g %g %g\n", *name ? name : "panel", r.x, r.y, r.width,
                            r.height);
            }
        }
    }
    void mouseDragged(int x, int y, int) override { std::printf("sketch drag %d %d\n", x, y); }
    void exit() override { std::printf("width %.6g\n", width.get()); }

private:
    ofParameter<float> width{"width", 10.0f, 0.0f, 100.0f};
    ofParameterGroup parameters{"panel"};
    ofPanel panel;
};

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    file = argv[1];
    hidden = argc > 2 && std::strcmp(argv[2], "--hidden") == 0;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    ofRunApp(new PanelSketch());
}
