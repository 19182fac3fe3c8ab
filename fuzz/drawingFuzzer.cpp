// drawing_fuzzer: libFuzzer calls the drawing-state, circle and bitmap-text functions with
// hostile arguments (NaN, infinities, the int and float extremes, raw bytes as text) on a real GL
// context (a GLUT window on Xvfb, Mesa). After every call it checks what every drawing call
// promises: no GL error is left behind, and the modelview, projection, server attribute and
// client attribute stack depths are what they were; the current colour stays within 0..1 (it is
// clamped to 0..255 before it reaches GL). A broken promise prints what happened and aborts.
//
// Input: a sequence of operations, an opcode byte (taken modulo 12) and its arguments:
//   0 ofSetColor(r, g, b)            6 ofCircle(x, y, radius)
//   1 ofSetColor(r, g, b, a)         7 ofDrawBitmapString(text, x, y)
//   2 ofBackground(r, g, b)          8 ofDrawBitmapCharacter(code), raster position at (x, y)
//   3 ofFill / ofNoFill (bit 0)      9 ofSetupScreen()
//   4 ofEnable / ofDisableSmoothing 10 ofSetBackgroundAuto(bit 0)
//   5 ofSetCircleResolution(n)      11 glFinish, so the rasteriser meets what was drawn
// Ints and floats are drawn mostly from the edge values (FuzzInput.h); text is up to 200 raw
// bytes. Every input starts from the graphic defaults and a fresh ofSetupScreen; nothing is
// swapped, so the window's contents never matter.
#include <GL/freeglut.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofConstants.h"
#include "ofGraphics.h"

namespace {

constexpr int kMaxOperations = 256;
constexpr const char* kTarget = "drawing_fuzzer";

// The stack depths that no drawing call may change.
struct Depths {
    GLint modelview = 0, projection = 0, attrib = 0, clientAttrib = 0;
};

Depths depths() {
    Depths d;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &d.modelview);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &d.projection);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &d.attrib);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &d.clientAttrib);
    return d;
}

void checkAfterCall(const Depths& before) {
    const GLenum error = glGetError();
    fuzz::require(error == GL_NO_ERROR, kTarget, "no GL error is left", static_cast<long>(error),
                  GL_NO_ERROR);
    const Depths after = depths();
    fuzz::require(after.modelview == before.modelview, kTarget, "the modelview stack depth",
                  after.modelview, before.modelview);
    fuzz::require(after.projection == before.projection, kTarget, "the projection stack depth",
                  after.projection, before.projection);
    fuzz::require(after.attrib == before.attrib, kTarget, "the attribute stack depth", after.attrib,
                  before.attrib);
    fuzz::require(after.clientAttrib == before.clientAttrib, kTarget,
                  "the client attribute stack depth", after.clientAttrib, before.clientAttrib);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (float component : colour) {
        fuzz::require(component >= 0.0f && component <= 1.0f, kTarget,
                      "the current colour is within 0..1", static_cast<long>(component * 1000), 0);
    }
}

void run(fuzz::Input& input) {
    const uint8_t opcode = input.u8() % 12;
    switch (opcode) {
        case 0: {
            fuzz::stepName = "ofSetColor(r, g, b)";
            const int r = input.hostileInt(), g = input.hostileInt(), b = input.hostileInt();
            ofSetColor(r, g, b);
            break;
        }
        case 1: {
            fuzz::stepName = "ofSetColor(r, g, b, a)";
            const int r = input.hostileInt(), g = input.hostileInt(), b = input.hostileInt();
            ofSetColor(r, g, b, input.hostileInt());
            break;
        }
        case 2: {
            fuzz::stepName = "ofBackground";
            const int r = input.hostileInt(), g = input.hostileInt(), b = input.hostileInt();
            ofBackground(r, g, b);
            break;
        }
        case 3:
            fuzz::stepName = "ofFill / ofNoFill";
            if (input.u8() & 1)
                ofFill();
            else
                ofNoFill();
            break;
        case 4:
            fuzz::stepName = "ofEnableSmoothing / ofDisableSmoothing";
            if (input.u8() & 1)
                ofEnableSmoothing();
            else
                ofDisableSmoothing();
            break;
        case 5:
            fuzz::stepName = "ofSetCircleResolution";
            ofSetCircleResolution(input.hostileInt());
            break;
        case 6: {
            fuzz::stepName = "ofCircle";
            const float x = input.hostileFloat(), y = input.hostileFloat();
            ofCircle(x, y, input.hostileFloat());
            break;
        }
        case 7: {
            fuzz::stepName = "ofDrawBitmapString";
            const std::string text = input.bytes(200);
            const float x = input.hostileFloat();
            ofDrawBitmapString(text, x, input.hostileFloat());
            break;
        }
        case 8: {
            fuzz::stepName = "ofDrawBitmapCharacter";
            glRasterPos2i(input.i16(), input.i16());
            // Called directly, the glyph routine needs the unpack modes ofDrawBitmapString sets.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            ofDrawBitmapCharacter(input.hostileInt());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            break;
        }
        case 9:
            fuzz::stepName = "ofSetupScreen";
            ofSetupScreen();
            break;
        case 10:
            fuzz::stepName = "ofSetBackgroundAuto";
            ofSetBackgroundAuto(input.u8() & 1);
            break;
        case 11:
            fuzz::stepName = "glFinish";
            glFinish();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!getenv("DISPLAY")) {
        fprintf(stderr, "%s: needs an X display (run it through scripts/with-xvfb)\n", kTarget);
        exit(1);
    }
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOWED);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::step = 0;
    fuzz::stepName = "start";
    ofSetupGraphicDefaults();
    ofSetBackgroundAuto(true);
    ofDisableSmoothing();
    ofFill();
    ofSetupScreen();
    while (glGetError() != GL_NO_ERROR) {
    }
    const Depths start = depths();
    fuzz::Input input(data, size);
    for (fuzz::step = 1; fuzz::step <= kMaxOperations && !input.done(); ++fuzz::step) {
        run(input);
        checkAfterCall(start);
    }
    return 0;
}
