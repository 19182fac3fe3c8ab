// pictures: a picture the sketch paints itself, saved to PNG and loaded back, drawn as it is and
// again tinted and turning, with captions in a TrueType font; at the tenth frame it saves what
// the window shows. Escape quits.
//
//   pictures [FONT.ttf [SHOT.png]]
// FONT.ttf defaults to DejaVu Sans where Debian's fonts-dejavu-core puts it; SHOT.png to
// pictures-shot.png. Relative names are the data folder's (ofToDataPath): data/ beside the
// executable when that folder exists, else the current folder; "pictures shots/one.png" saves
// into a shots/ folder there, made if missing.
#include <cmath>
#include <string>
#include <vector>

#include "ofMain.h"

namespace {

// Rings around a warm centre fading into a cool corner: a picture of our own, 240 x 180.
std::vector<unsigned char> paint(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = x - width * 0.4f, dy = y - height * 0.45f;
            const float ring = 0.5f + 0.5f * std::cos(std::sqrt(dx * dx + dy * dy) * 0.25f);
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(255 * ring);
            p[1] = static_cast<unsigned char>(90 + 120 * ring * y / height);
            p[2] = static_cast<unsigned char>(255 * x / width);
        }
    return rgb;
}

}  // namespace

class Pictures : public ofBaseApp {
public:
    Pictures(std::string fontPath, std::string shotPath)
        : fontPath(std::move(fontPath)), shotPath(std::move(shotPath)) {}

    void setup() override {
        ofBackground(24, 26, 34);
        ofSetFrameRate(60);
        const std::vector<unsigned char> rgb = paint(240, 180);
        ofImage painted;
        painted.setFromPixels(rgb.data(), 240, 180, OF_IMAGE_COLOR);
        // Through a file and back, as a picture from disk would come.
        const std::string file = "pictures-painted.png";
        if (painted.saveImage(file)) picture.loadImage(file);
        title.loadFont(fontPath, 28);
        caption.loadFont(fontPath, 15);
    }
    void update() override { angle += 0.6f; }
    void draw() override {
        ofSetColor(255, 255, 255);
        picture.draw(40, 90);
        title.drawString("Pictures and type", 40, 60);
        caption.drawString("as painted", 40, 300);

        ofPushMatrix();
        ofTranslate(470, 190);
        ofRotate(angle);
        ofSetColor(120, 200, 255);  // tinted
        ofSetRectMode(OF_RECTMODE_CENTER);
        picture.draw(0, 0);
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofPopMatrix();
        ofSetColor(255, 230, 160);
        caption.drawString("tinted, turning \xE2\x80\x94 " +
                               ofToString(static_cast<int>(angle) % 360) + "\xC2\xB0",
                           360, 370);
        ofSetColor(200, 200, 210);
        caption.drawString("frame " + ofToString(ofGetFrameNum()), 40, 440);

        // The frame as drawn so far, read back before the swap.
        if (ofGetFrameNum() == 10) {
            ofImage shot;
            if (shot.grabScreen(0, 0, ofGetWidth(), ofGetHeight()) && shot.saveImage(shotPath))
                ofLog(OF_NOTICE, "pictures: saved %s", shotPath.c_str());
        }
    }

private:
    std::string fontPath;
    std::string shotPath;
    ofImage picture;
    ofTrueTypeFont title;
    ofTrueTypeFont caption;
    float angle = 0.0f;
};

int main(int argc, char** argv) {
    const std::string font = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::string shot = argc > 2 ? argv[2] : "pictures-shot.png";
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOWED);
    ofRunApp(new Pictures(font, shot));
}
