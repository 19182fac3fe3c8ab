// feedback: paint with the pointer into a layer that fades each frame, so strokes leave trails;
// the layer is blurred into a glow added over it, and a shader lights the background around the
// pointer. Press and drag to paint wider. Escape quits.
#include <cmath>

#include "ofMain.h"

namespace {

// Light falling off with the distance to the pointer, in window pixels (y down, as mouseY is).
const char* kGlowShader = R"(#version 120
uniform vec2 pointer;
uniform vec2 size;
void main() {
    vec2 at = vec2(gl_FragCoord.x, size.y - gl_FragCoord.y);
    float light = 40.0 / (40.0 + distance(at, pointer));
    gl_FragColor = vec4(0.05 + 0.25 * light, 0.04 + 0.10 * light, 0.10 + 0.45 * light, 1.0);
}
)";

}  // namespace

class Feedback : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        trails.allocate(ofGetWidth(), ofGetHeight());
        glow.allocate(ofGetWidth() / 2, ofGetHeight() / 2);
        background.setupShaderFromSource(GL_FRAGMENT_SHADER, kGlowShader);
        background.linkProgram();
        lastX = ofGetWidth() / 2.0f + 80.0f;
        lastY = ofGetHeight() / 2.0f;
    }

    void update() override { angle += 0.05f; }

    void draw() override {
        // Until the pointer has moved into the window, paint around the centre.
        const float x = mouseX ? mouseX : ofGetWidth() / 2.0f + 80.0f * std::cos(angle);
        const float y = mouseY ? mouseY : ofGetHeight() / 2.0f + 80.0f * std::sin(angle);

        // The trails: fade what is there a little, then paint at the pointer.
        trails.begin();
        ofEnableAlphaBlending();
        ofSetColor(0, 0, 0, 24);
        ofRect(0, 0, trails.getWidth(), trails.getHeight());
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        ofSetColor(255, 140 + static_cast<int>(100 * std::sin(angle)), 60, 60);
        // Along the way from the last frame's point, so a quick stroke stays one stroke.
        for (int step = 1; step <= 8; ++step) {
            const float t = step / 8.0f;
            ofCircle(lastX + (x - lastX) * t, lastY + (y - lastY) * t, painting ? 22.0f : 10.0f);
        }
        lastX = x;
        lastY = y;
        ofDisableBlendMode();
        trails.end();

        // The glow: the trails blurred at half size.
        ofFilterBlur(trails, glow, 6.0f);

        // The background follows the pointer; the trails and their glow add light over it.
        background.begin();
        background.setUniform2f("pointer", x, y);
        background.setUniform2f("size", ofGetWidth(), ofGetHeight());
        ofRect(0, 0, ofGetWidth(), ofGetHeight());
        background.end();
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        ofSetColor(255, 255, 255);
        trails.draw(0, 0);
        glow.draw(0, 0, ofGetWidth(), ofGetHeight());
        ofDisableBlendMode();
        ofDrawBitmapString("drag to paint", 20, 20);
    }

    void mousePressed(int, int, int) override { painting = true; }
    using ofBaseApp::mouseReleased;
    void mouseReleased(int, int, int) override { painting = false; }

private:
    ofFbo trails;
    ofFbo glow;
    ofShader background;
    float angle = 0.0f;
    float lastX = 0.0f;  // the point painted last frame
    float lastY = 0.0f;
    bool painting = false;
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOWED);
    ofRunApp(new Feedback());
}
