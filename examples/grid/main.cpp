// grid: a grid of translucent squares, each turning towards the pointer at its own pace and
// tied to it by a line; the pointer itself is a ring. Escape quits.
#include <cmath>

#include "ofMain.h"

// One clock, advanced in update, and the pointer position decide everything draw puts on screen.
// Each cell works out its size, hue and angle afresh from these two, so no per-cell state is kept
// between frames.
class Grid : public ofBaseApp {
public:
    void setup() override {
        ofBackground(ofColor(16, 18, 28));
        ofSetFrameRate(60);
        // Centre mode lets ofRect(0, 0, ...) straddle the translated origin, so the squares spin
        // about their middles.
        ofSetRectMode(OF_RECTMODE_CENTER);
    }
    // A fixed step, so time counts seconds only while updates run at 60 a second.
    void update() override { time += 1.0f / 60.0f; }
    void draw() override {
        // Until the pointer has moved into the window, follow a point circling the centre.
        const float cx = ofGetWidth() / 2.0f, cy = ofGetHeight() / 2.0f;
        const float px = mouseX ? mouseX : cx + 150.0f * std::cos(time);
        const float py = mouseY ? mouseY : cy + 100.0f * std::sin(time);

        ofEnableAlphaBlending();
        constexpr int kColumns = 10, kRows = 7;
        const float cellW = ofGetWidth() / static_cast<float>(kColumns);
        const float cellH = ofGetHeight() / static_cast<float>(kRows);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const float x = (column + 0.5f) * cellW, y = (row + 0.5f) * cellH;
                const float distance = std::hypot(px - x, py - y);
                // Grows near the pointer: with 80-pixel cells, from about 28 pixels far away to 52
                // at distance 0.
                const float size = 0.35f * cellW + 0.3f * cellW * std::exp(-distance / 150.0f);
                const float hue = std::fmod(column * 20.0f + row * 9.0f + time * 30.0f, 255.0f);

                ofSetLineWidth(1.0f);
                ofSetColor(ofColor::fromHsb(hue, 160, 255, 70));
                ofLine(x, y, px, py);

                // Without the push and pop, each cell's translation and rotation would add to the
                // next one's.
                ofPushMatrix();
                ofTranslate(x, y);
                // Pace runs from 20 to 48 degrees per unit of time; distance adds a lead, 30
                // degrees at 150 pixels.
                ofRotate(time * (20.0f + 7.0f * ((row + column) % 5)) + distance * 0.2f);
                ofFill();
                ofSetColor(ofColor::fromHsb(hue, 200, 230, 110));
                ofRect(0, 0, size, size);
                ofPushStyle();
                ofNoFill();
                ofSetLineWidth(2.0f);
                ofSetColor(ofColor::fromHsb(hue, 120, 255, 200));
                ofRect(0, 0, size, size);
                ofPopStyle();
                ofPopMatrix();
            }
        }
        ofNoFill();
        ofSetLineWidth(3.0f);
        ofSetHexColor(0xFFFFFF);
        ofEllipse(px, py, 30, 30);
        ofFill();
        ofDisableAlphaBlending();
        ofSetColor(255);
        // The cast drops the fraction: 59.9 shows as 59.
        ofDrawBitmapString("fps " + ofToString(static_cast<int>(ofGetFrameRate())), 20, 20);
    }

private:
    float time = 0.0f;
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 800, 600, OF_WINDOWED);
    ofRunApp(new Grid());
}
