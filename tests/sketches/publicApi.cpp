// publicApi: a sketch that includes only ofMain.h and uses something of every public header, so
// that building it against the installed runtime shows the installed headers declare, and the
// installed library defines, what a sketch may call. tests/installedHeaders.sh builds it through
// pkg-config and through the CMake package and runs it headless (OF_HEADLESS=1 OF_FRAMES=2).
//
//     publicApi SHOT.png [FONT]
//
// Every frame it draws shapes, text, an image and transformed shapes, saves the screen to SHOT.png
// and grabs it into an image; at exit it loads SHOT.png back and compares it with the last grab:
// the same back buffer read twice must give the same pixels. With FONT (a TrueType file) it also
// draws TrueType text. Prints "publicApi: N frames drawn" at exit. A failed check prints
// "publicApi: FAILED ..." and ends the program with status 1.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ofMain.h"

namespace {

std::string shotPath;
std::string fontPath;

// Where the program is: how a failed check ends it.
enum class Stage { BeforeRun, Running, Exiting };
Stage stage = Stage::BeforeRun;

// Ends the program with status 1 unless ok, naming what failed: before ofRunApp directly, while
// the sketch runs through the runtime's exit path (ofExit), and from the sketch's own exit()
// (where ofExit does nothing, the program being on its way out already) at once.
void check(bool ok, const char* what) {
    if (ok) return;
    std::printf("publicApi: FAILED %s\n", what);
    std::fflush(stdout);
    if (stage == Stage::Running) ofExit(1);
    if (stage == Stage::Exiting) std::_Exit(1);
    std::exit(1);
}

ofPixels pixelsOf(const ofImage& image) {
    ofPixels pixels;
    pixels.width = image.getWidth();
    pixels.height = image.getHeight();
    pixels.channels = static_cast<int>(image.getType());
    const unsigned char* data = image.getPixels();
    pixels.data.assign(
        data, data + static_cast<std::size_t>(pixels.width) * pixels.height * pixels.channels);
    return pixels;
}

// The calls that need no window: utils, the event records, pixels and their comparison.
void checkWithoutWindow() {
    // ofParameter.h: a nested group through its JSON text and back.
    ofParameter<float> speed("speed", 1.5f, 0.0f, 4.0f);
    ofParameterGroup look("look"), all("all");
    look.add(ofParameter<ofColor>("tint", ofColor(10, 20, 30)));
    all.add(speed);
    all.add(look);
    const std::string text = ofParametersToJson(all);
    std::string error;
    speed = 3.0f;
    check(ofParametersFromJson(all, text, error) && speed.get() == 1.5f, "ofParameter JSON");
    check(!ofParametersFromJson(all, "{\"speed\": \"x\"}", error) && speed.get() == 1.5f,
          "ofParameter refuses a wrong type");
    // ofConstants.h, ofTypes.h
    check(OF_KEY_LEFT == (OF_SPECIAL_KEY_BASE | 100), "OF_KEY_LEFT");
    ofPoint p(3.0f, 4.0f);
    check(p.length() == 5.0f && (p + ofPoint(1.0f, 1.0f)) == ofPoint(4.0f, 5.0f), "ofPoint");
    // ofRectangle.h
    const ofRectangle box(10.0f, 20.0f, 30.0f, 40.0f);
    check(box.inside(25.0f, 40.0f) && box.getCenter() == ofPoint(25.0f, 40.0f) &&
              box.intersects(ofRectangle(35.0f, 55.0f, 10.0f, 10.0f)),
          "ofRectangle");
    // ofPolyline.h, ofPath.h, ofMesh.h
    ofPolyline square;
    square.addVertex(0.0f, 0.0f);
    square.lineTo(10.0f, 0.0f);
    square.lineTo(10.0f, 10.0f);
    square.lineTo(0.0f, 10.0f);
    square.close();
    check(square.getPerimeter() == 40.0f && square.getArea() == 100.0f && square.inside(5, 5),
          "ofPolyline");
    ofPath ring;
    ring.arc(0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 360.0f);
    check(ring.getTessellation().getNumVertices() >= 3, "ofPath");
    ofMesh triangle(OF_PRIMITIVE_TRIANGLES);
    triangle.addVertex(ofPoint(0, 0));
    triangle.addVertex(ofPoint(1, 0));
    triangle.addVertex(ofPoint(0, 1));
    triangle.addTriangle(0, 1, 2);
    check(triangle.getNumIndices() == 3, "ofMesh");
    // ofMath.h
    check(ofMap(5.0f, 0.0f, 10.0f, 0.0f, 100.0f) == 50.0f, "ofMap");
    check(ofClamp(7.0f, 0.0f, 1.0f) == 1.0f, "ofClamp");
    ofSeedRandom(7);
    const float r = ofRandom(2.0f, 3.0f);
    check(r >= 2.0f && r <= 3.0f, "ofRandom");
    check(HALF_PI * 2.0 == PI && 180.0 * DEG_TO_RAD == PI, "PI, HALF_PI, DEG_TO_RAD");
    // ofFileUtils.h: an absolute name passes the data path unchanged.
    check(ofToDataPath("/tmp") == "/tmp" && ofDirectory::doesDirectoryExist("/tmp") &&
              !ofFile::doesFileExist("/tmp"),
          "ofToDataPath, ofDirectory, ofFile");
    // ofNoise.h
    ofSeedNoise(3);
    const float n = ofNoise(0.25f, 0.5f);
    check(n >= 0.0f && n <= 1.0f && ofSignedNoise(1.0f) == 0.0f, "ofNoise");
    // ofUtf8.h: U+00E9 is two bytes.
    const std::string e = "\xC3\xA9!";
    std::size_t offset = 0;
    bool valid = true;
    check(ofUtf8Next(e, offset, valid) == U'\u00E9' && offset == 2 && valid, "ofUtf8Next");
    // ofUtils.h
    check(ofToString(3.7f) == "3.7" && ofToInt(" 42 ") == 42, "ofToString, ofToInt");
    check(ofJoinString(ofSplitString("a,b", ","), "+") == "a+b", "ofSplitString, ofJoinString");
    ofSetLogLevel(OF_WARNING);
    check(ofGetLogLevel() == OF_WARNING, "ofGetLogLevel");
    // ofEvents.h
    check(ofCoreEventsExist(), "ofCoreEventsExist");
    ofKeyEventArgs key;
    check(key.key == 0, "ofKeyEventArgs");
    // ofInputState.h: nothing held before any input.
    check(!ofGetKeyPressed() && !ofGetMousePressed(OF_MOUSE_BUTTON_LEFT), "ofGetKeyPressed");
    // ofPixels.h, ofImageCompare.h
    ofPixels a;
    a.width = 2;
    a.height = 1;
    a.channels = 3;
    a.data = {0, 0, 0, 255, 255, 255};
    ofPixels b = a;
    check(ofCompareImages(a, b).passed, "ofCompareImages, equal");
    b.data[0] = 9;
    const ofImageComparison differing = ofCompareImages(a, b);
    check(!differing.passed && differing.differing == 1, "ofCompareImages, one pixel differs");
    check(!ofDescribeComparison(differing, a, b).empty(), "ofDescribeComparison");
    // ofAppBaseWindow.h: every operation has a harmless default.
    ofAppBaseWindow plain;
    check(plain.getFrameNum() == 0 && plain.getWindowSize() == ofPoint(), "ofAppBaseWindow");
    // ofSoundShared.h, ofSoundAnalysis.h: values across threads, and a transform.
    ofAudioValue<float> shared(2.0f);
    shared.set(3.0f);
    ofAudioRing samples(4);
    const float pushed[3] = {1.0f, 2.0f, 3.0f};
    float popped[3] = {};
    check(shared.get() == 3.0f && samples.push(pushed, 3) == 3 && samples.pop(popped, 3) == 3 &&
              popped[2] == 3.0f,
          "ofAudioValue, ofAudioRing");
    ofFft fft(8);
    const float constant[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    check(fft.amplitudes(constant, 8)[0] == 2.0f && fft.amplitudes(constant, 8)[1] == 0.0f, "ofFft");
    // ofExit.h: Escape ends the sketch unless told otherwise.
    check(ofGetEscapeQuitsApp(), "ofGetEscapeQuitsApp");
}

class PublicApiSketch : public ofBaseApp {
public:
    void setup() override {
        ofSetWindowTitle("publicApi");
        // ofRenderParameters.h and ofPanel.h: the sketch's parameters for renders and a panel,
        // hidden so the pictures stay the sketch's.
        parameters.add(level);
        ofSetRenderParameters(parameters);
        panel.setup(parameters, "publicApi.json");
        panel.setVisible(false);
        check(panel.isSetup() && !panel.isVisible(), "ofPanel");
        // ofImage.h: a 4x4 picture made in memory.
        check(picture.allocate(4, 4, OF_IMAGE_COLOR_ALPHA), "ofImage::allocate");
        unsigned char* pixels = picture.getPixels();
        for (int i = 0; i < 4 * 4 * 4; ++i) pixels[i] = static_cast<unsigned char>(i * 4);
        picture.update();
        // ofFbo.h, ofShader.h and ofFilters.h: a layer, a shader and a filter.
        check(layer.allocate(32, 32), "ofFbo::allocate");
        check(tint.setupShaderFromSource(GL_FRAGMENT_SHADER,
                                         "#version 120\nuniform vec4 colour;\n"
                                         "void main() { gl_FragColor = colour; }\n") &&
                  tint.linkProgram(),
              "ofShader");
        // ofSoundStream.h, ofSoundPlayer.h: a render drives the stream by its frames.
        ofSoundStreamSetup(2, 0, this, 44100, 256, 4);
        check(ofSoundStreamGetInfo().open, "ofSoundStreamSetup");
        check(!player.isLoaded() && player.getDuration() == 0.0f, "ofSoundPlayer");
        check(ofSoundGetSpectrum(8) != nullptr, "ofSoundGetSpectrum");
        // ofTrueTypeFont.h
        if (!fontPath.empty()) {
            check(font.loadFont(fontPath, 14), "ofTrueTypeFont::loadFont");
            check(font.stringWidth("Public") > 0.0f, "ofTrueTypeFont::stringWidth");
            check(font.getAscent() > 0.0f && font.getDescent() < 0.0f &&
                      font.getStringBoundingBox("Public", 0.0f, 20.0f).width > 0.0f,
                  "ofTrueTypeFont metrics");
        } else {
            check(!font.isLoaded() && font.stringWidth("Public") == 0.0f, "ofTrueTypeFont");
        }
    }

    void update() override { hue = ofLerp(hue, 255.0f, 0.5f); }

    void audioRequested(float* output, int bufferSize, int nChannels) override {
        for (int i = 0; i < bufferSize * nChannels; ++i) output[i] = 0.0f;
    }

    void draw() override {
        ++framesDrawn;
        // ofGraphics.h
        ofBackground(ofColor::fromHsb(hue, 128.0f, 200.0f));
        ofSetColor(40, 40, 160);
        ofFill();
        ofCircle(40.0f, 40.0f, 20.0f);
        // ofShapes.h
        ofRect(70.0f, 20.0f, 30.0f, 20.0f);
        ofTriangle(110.0f, 40.0f, 130.0f, 10.0f, 150.0f, 40.0f);
        ofBeginShape();
        ofVertex(10.0f, 100.0f);
        ofVertex(30.0f, 80.0f);
        ofVertex(50.0f, 100.0f);
        ofEndShape(true);
        // ofCurves.h
        ofSetCurveResolution(16);
        ofBezier(10.0f, 130.0f, 20.0f, 110.0f, 40.0f, 150.0f, 50.0f, 130.0f);
        ofArc(80.0f, 130.0f, 10.0f, 10.0f, 0.0f, 270.0f);
        ofRectRounded(100.0f, 120.0f, 30.0f, 20.0f, 5.0f);
        // ofDrawingStyle.h
        ofPushStyle();
        ofNoFill();
        ofSetLineWidth(2.0f);
        ofEnableAlphaBlending();
        ofSetColor(200, 30, 30, 128);
        ofLine(0.0f, 0.0f, static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
        ofEllipse(80.0f, 80.0f, 40.0f, 20.0f);
        ofPopStyle();
        check(ofGetFill(), "ofPopStyle restores the fill");
        layer.begin();
        ofClear(0, 0, 0, 0);
        tint.begin();
        tint.setUniform4f("colour", 0.2f, 0.8f, 0.2f, 1.0f);
        ofRect(4.0f, 4.0f, 24.0f, 24.0f);
        tint.end();
        layer.end();
        ofFilterInvert(layer, inverted);
        ofPushStyle();
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        layer.draw(160.0f, 10.0f);
        inverted.draw(200.0f, 10.0f, 16.0f, 16.0f);
        ofPopStyle();
        // ofTransforms.h
        ofPushMatrix();
        ofTranslate(120.0f, 80.0f);
        ofRotate(30.0f);
        ofScale(2.0f, 1.0f);
        ofRect(-5.0f, -5.0f, 10.0f, 10.0f);
        ofPopMatrix();
        // ofBitmapFont.h (the glyph record's first byte is its width) and bitmap strings
        check(bmpChar_8x13_Map['A'][0] == 8, "bmpChar_8x13_Map");
        ofSetColor(255);
        ofDrawBitmapString("of", 10.0f, 115.0f);
        picture.draw(140.0f, 100.0f, 16.0f, 16.0f);
        if (font.isLoaded()) font.drawString("Public", 60.0f, 115.0f);
        // ofVectorOutput.h: the frame so far is not recorded; a recording begun and ended now
        // holds what is drawn in between, written beside the shot.
        ofSetVectorHairlines(false);
        ofSetVectorScale(1.0f);
        ofBeginSaveScreenAsSVG(shotPath + ".svg");
        check(ofIsSavingScreenAsVector(), "ofBeginSaveScreenAsSVG");
        ofRect(1.0f, 1.0f, 4.0f, 4.0f);
        ofEndSaveScreenAsSVG();
        ofBeginSaveScreenAsPDF(shotPath + ".pdf", false);
        ofEndSaveScreenAsPDF();
        check(!ofIsSavingScreenAsVector() && ofFile::doesFileExist(shotPath + ".svg") &&
                  ofFile::doesFileExist(shotPath + ".pdf"),
              "ofEndSaveScreenAsSVG, ofEndSaveScreenAsPDF");
        // ofSaveScreen.h, and the same pixels through ofImage::grabScreen.
        check(ofSaveScreen(shotPath), "ofSaveScreen");
        check(grabbed.grabScreen(0, 0, ofGetWidth(), ofGetHeight()), "ofImage::grabScreen");
    }

    void exit() override {
        stage = Stage::Exiting;
        std::printf("publicApi: %d frames drawn\n", framesDrawn);
        check(drawsHeard == framesDrawn, "the draw listener heard every draw");
        ofImage saved;
        check(saved.loadImage(shotPath), "ofImage::loadImage of the saved screen");
        check(saved.getWidth() == ofGetWidth() && saved.getHeight() == ofGetHeight(),
              "the saved screen has the window's size");
        const ofImageComparison same = ofCompareImages(pixelsOf(saved), pixelsOf(grabbed));
        check(same.passed, "the saved screen is the grabbed one");
    }

private:
    ofImage picture;
    ofImage grabbed;
    ofFbo layer;
    ofFbo inverted;
    ofShader tint;
    ofTrueTypeFont font;
    ofSoundPlayer player;
    ofParameter<int> level{"level", 3, 0, 10};
    ofParameterGroup parameters{"publicApi"};
    ofPanel panel;
    float hue = 0.0f;
    int framesDrawn = 0;
    // ofEventListener.h: hears every draw for as long as the sketch lives.
    int drawsHeard = 0;
    ofEventListener onDraw{ofEvents.draw, [this](ofEventArgs&) { ++drawsHeard; }};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: publicApi SHOT.png [FONT]\n");
        return 2;
    }
    shotPath = argv[1];
    if (argc > 2) fontPath = argv[2];
    checkWithoutWindow();

    // ofAppEGLWindow.h: the headless window's settings before it opens (its default rate).
    ofAppEGLWindow headless;
    check(headless.getVirtualFrameRate() == 60.0, "ofAppEGLWindow::getVirtualFrameRate");
    // ofAppLoopWindow.h: the frame loop's answers, before any frame.
    ofAppLoopWindow& loopWindow = headless;
    check(loopWindow.getFrameNum() == 0, "ofAppLoopWindow::getFrameNum");
    ofKeepAllocator(false);  // the default: opening the window tunes the allocator for GL
    // ofAppGlutWindow.h, ofAppRunner.h: the window a sketch on screen uses; OF_HEADLESS=1 has the
    // runner render through its own headless window instead.
    ofAppGlutWindow window;
    ofSetFrameRate(60.0f);
    ofSetupOpenGL(&window, 160, 120, OF_WINDOWED);
    check(ofGetWidth() == 160 && ofGetHeight() == 120, "ofGetWidth, ofGetHeight");
    stage = Stage::Running;
    // The ownership said by the type: the unique_ptr form of ofRunApp, from ofMain.h alone.
    ofRunApp(std::make_unique<PublicApiSketch>());
    return 0;
}
