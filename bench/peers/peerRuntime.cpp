// peer_runtime: the peers' work (peerScene.h) drawn by a sketch on the runtime's headless
// window, ended after FRAMES frames through the normal exit path.
//
//     peer_runtime scene|image|text FRAMES
#include <GL/gl.h>

#include "ofMain.h"
#include "peerRuntimeScene.h"
#include "peerScene.h"

namespace {

peer::Work work = peer::Work::Scene;
int frames = 0;
peer::Timer timer;

class PeerSketch : public ofBaseApp {
public:
    void setup() override {
        scene = peer::makeScene();
        ofBackground(255, 255, 255);
        ofSetCircleResolution(peer::kCirclePoints);
        ofEnableAlphaBlending();  // on for everything, as SFML and SDL blend every draw
        font.loadFont(peer::kFont, peer::kFontSize);
        image.setFromPixels(scene.picture.data(), peer::kImageSide, peer::kImageSide,
                            OF_IMAGE_COLOR_ALPHA);
    }
    void draw() override {
        if (ofGetFrameNum() == 0) timer.start();
        switch (work) {
            case peer::Work::Scene:
                peer::drawWithRuntime(scene, font);
                break;
            case peer::Work::Image:
                ofSetColor(255, 255, 255);
                for (const peer::Place& p : scene.images) image.draw(p.x, p.y);
                break;
            case peer::Work::Text:
                ofSetColor(0, 0, 0);
                for (const peer::Place& p : scene.texts) font.drawString(peer::kText, p.x, p.y);
                break;
        }
    }
    void exit() override {
        glFinish();  // as the other peers finish their last frame before the report
        timer.report(frames);
    }

private:
    peer::Scene scene;
    ofTrueTypeFont font;
    ofImage image;
};

}  // namespace

int main(int argc, char** argv) {
    peer::parseArgs(argc, argv, work, frames);
    ofAppEGLWindow window;
    window.setFrameLimit(frames);
    ofSetupOpenGL(&window, peer::kWidth, peer::kHeight, OF_WINDOWED);
    ofRunApp(new PeerSketch());
}
