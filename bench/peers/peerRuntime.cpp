// peer_runtime: the peers' work (peerScene.h) drawn by a sketch on the runtime's headless
// window, ended after FRAMES frames through the normal exit path. With OF_PEER_BATCH=1 in the
// environment the image and text draws of a frame run in one texture batch
// (ofBeginTextureBatch), as the direct program sets the texture state once.
//
//     peer_runtime scene|image|text FRAMES
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "ofMain.h"
#include "peerRuntimeScene.h"
#include "peerScene.h"

namespace {

peer::Work work = peer::Work::Scene;
int frames = 0;
bool batched = false;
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
        if (batched) ofBeginTextureBatch();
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
        if (batched) ofEndTextureBatch();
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
    const char* batch = std::getenv("OF_PEER_BATCH");
    batched = batch && std::strcmp(batch, "1") == 0;
    ofAppEGLWindow window;
    window.setFrameLimit(frames);
    ofSetupOpenGL(&window, peer::kWidth, peer::kHeight, OF_WINDOWED);
    ofRunApp(new PeerSketch());
}
