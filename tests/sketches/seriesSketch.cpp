// seriesSketch: a sketch with parameters and randomness, for the series tests.
//
//     seriesSketch [--fail-seed S | --hang-seed S]
//
// Draws `count` squares at random places (from the seed) in the colour `tint`, moving by `speed`
// each update, so that both the seed and every parameter show in its pictures. With
// --fail-seed S a render with OF_SEED=S ends with status 3 after its first frame: a variation
// made to fail, the way a crashing sketch would. With --hang-seed S such a render stops in its
// second frame until it is killed, after writing its first: a series to interrupt there.
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "ofMain.h"

namespace {
int failSeed = -1;
int hangSeed = -1;
bool seedIs(int wanted) {
    const char* seed = std::getenv("OF_SEED");
    return wanted >= 0 && seed && std::atoi(seed) == wanted;
}
}  // namespace

class SeriesSketch : public ofBaseApp {
public:
    void setup() override {
        parameters.add(count);
        parameters.add(speed);
        parameters.add(tint);
        ofSetRenderParameters(parameters);
        ofBackground(0, 0, 0);
        failing = seedIs(failSeed);
        hanging = seedIs(hangSeed);
        for (int i = 0; i < 64; ++i) places.push_back(ofPoint(ofRandom(0, 1), ofRandom(0, 1)));
    }
    void update() override { shift += speed; }
    void draw() override {
        ofSetColor(tint->r, tint->g, tint->b);
        for (int i = 0; i < count && i < static_cast<int>(places.size()); ++i) {
            const float x = places[i].x * ofGetWidth() + shift;
            ofRect(x - 3 * ofGetWidth() * (x > ofGetWidth()), places[i].y * ofGetHeight(), 6, 6);
        }
        if (failing && ofGetFrameNum() >= 1) ofExit(3);
        while (hanging && ofGetFrameNum() >= 1) pause();
    }

private:
    ofParameter<int> count{"count", 8, 0, 64};
    ofParameter<float> speed{"speed", 0.5f, 0.0f, 8.0f};
    ofParameter<ofColor> tint{"tint", ofColor(255, 255, 255)};
    ofParameterGroup parameters{"series"};
    std::vector<ofPoint> places;
    float shift = 0.0f;
    bool failing = false;
    bool hanging = false;
};

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--fail-seed") == 0) failSeed = std::atoi(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--hang-seed") == 0) hangSeed = std::atoi(argv[2]);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 160, 120, OF_WINDOWED);
    ofRunApp(new SeriesSketch());
}
