// flowfield: particles drift through a noise field and leave smoothed trails, while the outline
// of a word, resampled into evenly spaced points, breathes in the same field. Move the pointer
// to stir the field near it. Escape quits.
#include <cmath>
#include <vector>

#include "ofMain.h"

namespace {

constexpr int kParticles = 160;
constexpr size_t kTrail = 48;          // points a trail keeps
constexpr float kFieldScale = 0.006f;  // noise coordinates a pixel

struct Particle {
    ofPoint position;
    std::vector<ofPoint> trail;  // the last kTrail positions, oldest first
};

}  // namespace

class FlowField : public ofBaseApp {
public:
    void setup() override {
        ofSetFrameRate(60);
        ofBackground(12, 14, 24);
        particles.resize(kParticles);
        for (Particle& p : particles) respawn(p);
        loadWord();
    }

    void update() override {
        time += 0.01f;
        for (Particle& p : particles) {
            p.position += flow(p.position) * 2.0f;
            if (p.trail.size() == kTrail) p.trail.erase(p.trail.begin());
            p.trail.push_back(p.position);
            if (!ofRectangle(-20, -20, ofGetWidth() + 40.0f, ofGetHeight() + 40.0f)
                     .inside(p.position.x, p.position.y))
                respawn(p);
        }
        // The word's points sway round their places on the outline.
        std::vector<ofPoint>& moving = dots.getVertices();
        for (size_t i = 0; i < moving.size(); ++i) moving[i] = home[i] + flow(home[i]) * 3.0f;
    }

    void draw() override {
        ofEnableAlphaBlending();
        ofEnableSmoothing();
        ofSetLineWidth(1.5f);
        for (const Particle& p : particles) {
            line.clear();
            line.addVertices(p.trail);
            ofSetColor(90, 170, 255, 150);
            line.getSmoothed(3).draw();
        }
        ofDisableSmoothing();
        ofSetColor(255, 210, 120);
        glPointSize(3.0f);
        dots.draw();
        glPointSize(1.0f);
        ofSetColor(255, 120, 80, 200);
        ofNoFill();
        ofRectRounded(8, 8, ofGetWidth() - 16.0f, ofGetHeight() - 16.0f, 18);
        ofFill();
    }

private:
    // The direction of the field at a point: an angle from the noise, turning with time.
    ofPoint flow(const ofPoint& at) const {
        const float angle =
            ofNoise(at.x * kFieldScale, at.y * kFieldScale, time) * 4.0f * 3.14159265f;
        ofPoint direction(std::cos(angle), std::sin(angle));
        // Near the pointer the field swirls round it.
        const ofPoint away = at - ofPoint(static_cast<float>(mouseX), static_cast<float>(mouseY));
        const float d = away.length();
        if ((mouseX || mouseY) && d < 80.0f && d > 0.0f)
            direction += ofPoint(-away.y, away.x) / d * (1.0f - d / 80.0f) * 2.0f;
        return direction;
    }

    void respawn(Particle& p) {
        p.position.set(ofRandom(0, static_cast<float>(ofGetWidth())),
                       ofRandom(0, static_cast<float>(ofGetHeight())));
        p.trail.clear();
    }

    // The word's outline as points 4 pixels apart, centred in the window.
    void loadWord() {
        ofTrueTypeFont font;
        if (!font.loadFont("DejaVu Sans:bold", ofGetHeight() / 3)) return;
        const char* word = "FLOW";
        const ofRectangle box = font.getStringBoundingBox(word, 0, 0);
        const float x = (ofGetWidth() - box.width) / 2 - box.x;
        const float y = (ofGetHeight() - box.height) / 2 - box.y;
        dots.setMode(OF_PRIMITIVE_POINTS);
        for (const ofPath& letter : font.getStringAsPoints(word, x, y))
            for (const ofPolyline& contour : letter.getOutline()) {
                const ofPolyline spaced = contour.getResampledBySpacing(4.0f);
                for (const ofPoint& p : spaced.getVertices()) {
                    home.push_back(p);
                    dots.addVertex(p);
                }
            }
    }

    std::vector<Particle> particles;
    ofPolyline line;            // a trail being drawn, its storage kept from trail to trail
    ofMesh dots;                // the word's moving points
    std::vector<ofPoint> home;  // where each of them belongs
    float time = 0.0f;
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOWED);
    ofRunApp(new FlowField());
}
