// orbits: circles circling the pointer, with the frame rate in the corner. Escape quits.
#include <cmath>

#include "ofMain.h"

class Orbits : public ofBaseApp {
public:
    void setup() override {
        ofBackground(20, 24, 32);
        ofSetFrameRate(60);
    }
    void update() override { angle += 0.02f; }
    void draw() override {
        // Until the pointer has moved into the window, orbit the centre.
        const float cx = mouseX ? mouseX : ofGetWidth() / 2.0f;
        const float cy = mouseY ? mouseY : ofGetHeight() / 2.0f;
        for (int i = 0; i < 12; ++i) {
            const float a = angle * (1 + i % 3) + i * 0.5236f;
            const float r = 60.0f + 15.0f * i;
            ofSetColor(80 + 14 * i, 160, 255 - 12 * i);
            ofCircle(cx + r * std::cos(a), cy + r * std::sin(a), 6.0f + i);
        }
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("fps " + ofToString(static_cast<int>(ofGetFrameRate())), 20, 20);
    }

private:
    float angle = 0.0f;
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOWED);
    ofRunApp(new Orbits());
}
