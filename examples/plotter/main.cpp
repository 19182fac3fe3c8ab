// plotter: a drawing for a pen plotter. Outlines only (ofNoFill): a rose of rotated ellipses,
// each one path of its points, in two pens, and a caption in the bitmap font. Press s to save
// the frame as plot.svg and plot.pdf beside the screen; Escape quits.
//
//   plotter                                       on screen
//   ofrender --frames 1 --svg plot.svg plotter    headless, straight to the file
#include <cmath>

#include "ofMain.h"

namespace {

class Plotter : public ofBaseApp {
public:
    void setup() override { ofBackground(250, 248, 240); }

    void keyPressed(int key) override {
        if (key == 's') bSave = true;
    }

    void draw() override {
        const bool saving = bSave;
        bSave = false;
        if (saving) ofBeginSaveScreenAsSVG("plot.svg");
        drawPlot();
        if (saving) ofEndSaveScreenAsSVG();
        if (saving) {
            ofBeginSaveScreenAsPDF("plot.pdf");
            drawPlot();
            ofEndSaveScreenAsPDF();
        }
    }

private:
    static void drawPlot() {
        ofNoFill();
        ofSetLineWidth(1.0f);
        const float cx = ofGetWidth() * 0.5f, cy = ofGetHeight() * 0.47f;
        const float radius = std::fmin(cx, cy) * 0.8f;
        ofSetCircleResolution(120);
        for (int i = 0; i < 36; ++i) {
            ofPushMatrix();
            ofTranslate(cx, cy);
            ofRotate(i * 5.0f);
            ofSetColor(i % 2 ? 30 : 200, 40, i % 2 ? 140 : 40);
            ofEllipse(0, 0, 2.0f * radius, 0.45f * radius);
            ofPopMatrix();
        }
        // A spiral as one polyline: a single stroke for the pen.
        ofSetColor(20, 20, 20);
        ofBeginShape();
        for (int k = 0; k < 400; ++k) {
            const float a = k * 0.12f, r = radius * 0.05f + k * radius * 0.0006f;
            ofVertex(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        ofEndShape(false);
        ofSetColor(60, 60, 60);
        ofDrawBitmapString("36 ellipses, one spiral", 12, ofGetHeight() - 12.0f);
    }

    bool bSave = false;
};

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOWED);
    ofRunApp(new Plotter());
}
