// The frame path allocates nothing: idle passes and frames with a sketch that draws nothing,
// driven directly and by GLUT's own loop, and drawing images and cached text, counted by the
// replaced allocator.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "AllocCounter.h"
#include "FakeClock.h"
#include "GlWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofDrawingStyle.h"
#include "ofEvents.h"
#include "ofFbo.h"
#include "ofFilters.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofShader.h"
#include "ofShapes.h"
#include "ofTransforms.h"
#include "ofTrueTypeFont.h"
#include "testApp.h"

namespace {

class FramePath : public ::testing::Test {
protected:
    void SetUp() override {
        window = &glwindow::open();
        window->initializeWindow();
        ofAppGlutWindow::startApp(&app);
        // Let the driver settle: the first frames compile its pipelines.
        for (int i = 0; i < 10; ++i) frame();
    }
    static void frame() {
        ofAppGlutWindow::idle_cb();
        ofAppGlutWindow::display();
    }
    ofAppGlutWindow* window = nullptr;
    ofBaseApp app;
};

TEST_F(FramePath, AThousandIdlePassesAndFramesAllocateNothing) {
    allocs::Scope scope;
    for (int i = 0; i < 1000; ++i) frame();
    EXPECT_EQ(scope.made(), 0);
}

TEST_F(FramePath, FrameRateLimitingAllocatesNothing) {
    fakeclock::enable();
    window->setFrameRate(60);
    allocs::Scope scope;
    for (int i = 0; i < 1000; ++i) {
        fakeclock::advanceMillis(3);
        frame();
    }
    EXPECT_EQ(scope.made(), 0);
    EXPECT_GT(fakeclock::sleepCount(), 0);
    fakeclock::disable();
}

TEST_F(FramePath, GlutsOwnEventDispatchAllocatesNothingInTheRuntime) {
    // GLUT draws only a window that is mapped and not fully covered; other tests' windows on the
    // same display may cover this one, so it is raised until GLUT has drawn it.
    const int mapped = window->getFrameNum();
    for (int i = 0; i < 20000 && window->getFrameNum() == mapped; ++i) {
        glutPopWindow();
        ofAppGlutWindow::idle_cb();
        glutMainLoopEvent();
        if (i % 100 == 99) usleep(10000);
    }
    ASSERT_GT(window->getFrameNum(), mapped) << "GLUT never drew the window";
    const int before = window->getFrameNum();
    allocs::Scope scope;
    // What GLUT's main loop does: the idle pass when no event is pending (it posts a
    // redisplay), then one round of event dispatch, which runs the frame.
    for (int i = 0; i < 1000; ++i) {
        ofAppGlutWindow::idle_cb();
        glutMainLoopEvent();
    }
    EXPECT_EQ(scope.made(), 0);
    EXPECT_GT(window->getFrameNum(), before) << "GLUT ran frames";
}

}  // namespace

namespace {

TEST(HubWithoutListeners, NotifyingEveryEventAllocatesNothing) {
    ofEventArgs none;
    ofKeyEventArgs key;
    ofMouseEventArgs mouse;
    ofResizeEventArgs size;
    ofAudioEventArgs audio;
    allocs::Scope scope;
    for (int i = 0; i < 1000; ++i) {
        ofEvents.setup.notify(nullptr, none);
        ofEvents.update.notify(nullptr, none);
        ofEvents.draw.notify(nullptr, none);
        ofEvents.exit.notify(nullptr, none);
        ofEvents.windowResized.notify(nullptr, size);
        ofEvents.keyPressed.notify(nullptr, key);
        ofEvents.keyReleased.notify(nullptr, key);
        ofEvents.mouseMoved.notify(nullptr, mouse);
        ofEvents.mouseDragged.notify(nullptr, mouse);
        ofEvents.mousePressed.notify(nullptr, mouse);
        ofEvents.mouseReleased.notify(nullptr, mouse);
        ofEvents.audioReceived.notify(nullptr, audio);
        ofEvents.audioRequested.notify(nullptr, audio);
    }
    EXPECT_EQ(scope.made(), 0);
}

TEST(AllocationCounter, SeesTheRuntimesAllocations) {
    // The counter itself works: a string handed to the runtime by value is a heap copy.
    glwindow::open();
    allocs::Scope scope;
    ofDrawBitmapString(std::string(64, 'x'), 0, 0);
    EXPECT_GE(scope.made(), 1);
}

}  // namespace

namespace {

// The demo's frame: its particles are held by value in a vector reserved up front, so the only
// allocation left is the status text it builds ("Particle Size: N" is longer than a string's
// inline buffer), which it hands on to the drawing call without a copy.
TEST(DemoFrame, AllocatesAtMostItsStatusText) {
    ofAppGlutWindow& window = glwindow::open();
    window.initializeWindow();
    testApp demo;
    ofAppGlutWindow::startApp(&demo);
    for (int i = 0; i < 300; ++i) {  // past the first deaths, into the steady population
        ofAppGlutWindow::idle_cb();
        ofAppGlutWindow::display();
    }
    allocs::Scope idle;
    for (int i = 0; i < 1000; ++i) ofAppGlutWindow::idle_cb();
    EXPECT_EQ(idle.made(), 0) << "updates: spawn, step and removal";
    allocs::Scope frames;
    for (int i = 0; i < 1000; ++i) ofAppGlutWindow::display();
    EXPECT_LE(frames.made(), 1000) << "at most one allocation a frame";
    ofAppGlutWindow::startApp(nullptr);
}

}  // namespace

namespace {

// A sketch that draws every kind of shape, filled and outlined, a 100-vertex polygon and a
// concave one, inside pushed and popped matrices and styles.
class ShapesSketch : public ofBaseApp {
public:
    void draw() override {
        ofPushStyle();
        ofPushMatrix();
        ofTranslate(100, 100);
        ofRotate(static_cast<float>(ofGetFrameNum()));
        ofScale(1.5f, 1.5f);
        ofEnableAlphaBlending();
        ofSetColor(ofColor::fromHsb(static_cast<float>(ofGetFrameNum() % 255), 200, 200, 128));
        for (const bool fill : {true, false}) {
            fill ? ofFill() : ofNoFill();
            ofSetRectMode(fill ? OF_RECTMODE_CENTER : OF_RECTMODE_CORNER);
            ofSetLineWidth(fill ? 1.0f : 3.0f);
            ofRect(10, 10, 40, 30);
            ofLine(0, 0, 80, 60);
            ofTriangle(0, 0, 50, 10, 20, 40);
            ofEllipse(60, 60, 50, 30);
            ofBeginShape();
            for (int i = 0; i < 100; ++i) {
                const float angle = 6.2831853f * static_cast<float>(i) / 100.0f;
                ofVertex(200 + 50 * std::cos(angle), 200 + 50 * std::sin(angle));
            }
            ofEndShape(true);
            ofBeginShape();  // concave: tessellated
            ofVertex(300, 300);
            ofVertex(400, 340);
            ofVertex(300, 380);
            ofVertex(330, 340);
            ofEndShape(true);
        }
        ofPopMatrix();
        ofPopStyle();
        ofSetHexColor(0x000000);
    }
};

// The tessellator's own mesh lives inside libGLU, whose allocations the counter does not see
// (it counts the runtime's and the C++ library's); everything the runtime keeps for shapes,
// the tessellated triangles included, is counted.
TEST(ShapesFrame, DrawingEveryShapeAndBothStacksAllocatesNothingOnceWarm) {
    ofAppGlutWindow& window = glwindow::open();
    window.initializeWindow();
    ShapesSketch sketch;
    ofAppGlutWindow::startApp(&sketch);
    for (int i = 0; i < 10; ++i) ofAppGlutWindow::display();
    allocs::Scope scope;
    for (int i = 0; i < 1000; ++i) ofAppGlutWindow::display();
    EXPECT_EQ(scope.made(), 0);
    ofAppGlutWindow::startApp(nullptr);
}

// Once an image's texture is uploaded and a string's glyphs are in the atlas, drawing them again
// is GL calls only: the texture is not sent again and the string's quads reuse their buffer.
TEST(MediaFrame, DrawingAnImageAndACachedStringAllocatesNothing) {
    glwindow::open();
    ofImage image;
    ASSERT_TRUE(image.allocate(64, 48, OF_IMAGE_COLOR_ALPHA));
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20));
    const std::string status =
        "Particle Size: 200 \xE2\x82\xAC";  // one glyph beyond the first fill
    const auto frame = [&] {
        image.draw(10, 10);
        image.draw(100, 10, 128, 96);
        font.drawString(status, 20, 20);
        font.drawString("literal text", 20, 60);
        // As a frame's swap does: the driver's command store is emptied, not left to grow.
        glFinish();
    };
    for (int i = 0; i < 10; ++i) frame();  // the driver compiles its pipelines
    allocs::Scope scope;
    for (int i = 0; i < 1000; ++i) frame();
    EXPECT_EQ(scope.made(), 0);
}

// A counter drawn as a new string every frame, once the font's string cache is at its bound:
// each new string takes over the storage of the one it evicts, of the same length.
TEST(MediaFrame, ANewStringOfAKnownLengthAllocatesNothingAtTheCacheBound) {
    glwindow::open();
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20));
    char text[32];
    const auto frame = [&](int i) {
        std::snprintf(text, sizeof text, "Frame %d", i);
        font.drawString(text, 20, 20);
        glFinish();
    };
    for (int i = 1000; i < 1000 + OF_TTF_STRING_CACHE_STRINGS + 10; ++i) frame(i);
    allocs::Scope scope;
    for (int i = 2000; i < 3000; ++i) frame(i);
    EXPECT_EQ(scope.made(), 0);
}

// Framebuffers, shaders and filters, once their storage exists and their uniforms were looked up:
// drawing into and from framebuffers, a shader with a texture and four uniforms, a blur and a
// grey filter, the blend modes and the style stack make GL calls only.
TEST(LayersFrame, DrawingIntoAndFromFramebuffersAndThroughShadersAllocatesNothing) {
    glwindow::open();
    ofFbo layer, glow, plain;
    ASSERT_TRUE(layer.allocate(256, 128));
    ASSERT_TRUE(plain.allocate(64, 64, GL_RGBA8, 4, true));
    ofShader shader;
    ASSERT_TRUE(shader.setupShaderFromSource(
        GL_FRAGMENT_SHADER,
        "#version 120\nuniform sampler2D picture;\nuniform float a;\nuniform vec2 b;\n"
        "uniform vec4 c;\nvoid main() { gl_FragColor = texture2D(picture, b) * c * a; }\n"));
    ASSERT_TRUE(shader.linkProgram());
    const auto frame = [&] {
        glwindow::startFrame();
        layer.begin();
        ofClear(0, 0, 0, 0);
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        for (int i = 0; i < 50; ++i) ofCircle(i * 5.0f, 64.0f, 10.0f);
        plain.begin();
        ofBackground(10, 20, 30);
        ofRect(4, 4, 20, 20);
        plain.end();
        ofDisableBlendMode();
        layer.end();
        ofFilterBlur(layer, glow, 3.0f);
        ofFilterGrey(glow, layer);
        ofPushStyle();
        ofEnableBlendMode(OF_BLENDMODE_SCREEN);
        shader.begin();
        shader.setUniformTexture("picture", plain, 1);
        shader.setUniform1f("a", 0.5f);
        shader.setUniform2f("b", 0.5f, 0.5f);
        shader.setUniform4f("c", 1.0f, 0.5f, 0.25f, 1.0f);
        layer.draw(0, 0);
        shader.end();
        glow.draw(300, 0, 512, 256);
        ofPopStyle();
        glFinish();
    };
    for (int i = 0; i < 10; ++i) frame();  // the driver compiles its pipelines
    allocs::Scope scope;
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_EQ(scope.made(), 0);
}

}  // namespace
