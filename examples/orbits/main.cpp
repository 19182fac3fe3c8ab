// orbits: circles circling the pointer, with the frame rate in the corner. Escape quits; F1 shows
// and hides a panel of its parameters (speed, count, spacing, tint), whose "save" and "load"
// buttons keep them in orbits.json. The parameters are registered for renders too, so a series
// of variations can set them (ofseries --params); their defaults draw the pictures in
// references/, where the panel is hidden.
#include <cmath>

#include "ofMain.h"

class Orbits : public ofBaseApp {
public:
    void setup() override {
        ofBackground(20, 24, 32);
        ofSetFrameRate(60);
        parameters.add(speed);
        parameters.add(count);
        parameters.add(spacing);
        parameters.add(tint);
        ofSetRenderParameters(parameters);
        panel.setup(parameters, "orbits.json");
        panel.setVisible(false);
    }
    void update() override { angle += speed; }
    void draw() override {
        // Until the pointer has moved into the window, orbit the centre.
        const float cx = mouseX ? mouseX : ofGetWidth() / 2.0f;
        const float cy = mouseY ? mouseY : ofGetHeight() / 2.0f;
        for (int i = 0; i < count; ++i) {
            const float a = angle * (1 + i % 3) + i * 0.5236f;
            const float r = 60.0f + spacing * i;
            ofSetColor(tint->r + 14 * i, tint->g, tint->b - 12 * i);
            ofCircle(cx + r * std::cos(a), cy + r * std::sin(a), 6.0f + i);
        }
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("fps " + ofToString(static_cast<int>(ofGetFrameRate())), 20, 20);
    }

private:
    float angle = 0.0f;
    ofParameter<float> speed{"speed", 0.02f, 0.0f, 0.2f};
    ofParameter<int> count{"count", 12, 1, 24};
    ofParameter<float> spacing{"spacing", 15.0f, 0.0f, 40.0f};
    ofParameter<ofColor> tint{"tint", ofColor(80, 160, 255)};
    ofParameterGroup parameters{"orbits"};
    ofPanel panel;
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOWED);
    ofRunApp(new Orbits());
}
