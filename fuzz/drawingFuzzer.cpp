// drawing_fuzzer: libFuzzer calls the drawing functions (drawing state, circles, bitmap text,
// shapes and polygons, curves, polylines, paths and meshes, line width and blending, the style and matrix stacks, transforms) with
// hostile arguments (NaN, infinities, the int and float extremes, raw bytes as text, unbalanced
// pushes, pops and shapes) on a real GL context (a GLUT window on Xvfb, Mesa). After every call
// it checks what every drawing call promises: no GL error is left behind; the projection,
// server attribute and client attribute stack depths are what they were, and the modelview
// depth is what the pushes and pops so far allow (a push below GL's limit saves, a pop above the
// base restores, anything else does nothing); the current colour stays within 0..1 and the line
// width is positive and finite. Every input is recorded as an SVG too (into /dev/null, through
// the cairo recorder), which must still be recording after every call and end cleanly. A broken
// promise prints what happened and aborts.
//
// Input: a sequence of operations, an opcode byte (taken modulo 34) and its arguments:
//   0 ofSetColor(r, g, b)             14 ofTriangle(x1, y1, x2, y2, x3, y3)
//   1 ofSetColor(r, g, b, a)          15 ofEllipse(x, y, w, h)
//   2 ofBackground(r, g, b)           16 ofBeginShape()
//   3 ofFill / ofNoFill (bit 0)       17 ofVertex(x, y), 1..8 times (u8 % 8 + 1)
//   4 ofEnable / ofDisableSmoothing   18 ofEndShape(bit 0)
//   5 ofSetCircleResolution(n)        19 ofSetRectMode(n)
//   6 ofCircle(x, y, radius)          20 ofSetPolyMode(n)
//   7 ofDrawBitmapString(text, x, y)  21 ofSetLineWidth(w)
//   8 ofDrawBitmapCharacter(code),    22 ofEnable / ofDisableAlphaBlending (bit 0)
//     raster position at (x, y)       23 ofPushStyle / ofPopStyle (bit 0)
//   9 ofSetupScreen()                 24 ofPushMatrix / ofPopMatrix (bit 0)
//  10 ofSetBackgroundAuto(bit 0)      25 ofTranslate / ofRotate / ofRotate(axis) / ofScale (u8 % 4)
//  11 glFinish                        26 ofSetColor(grey) / ofSetHexColor(hex) (bit 0)
//  12 ofRect(x, y, w, h)
//  13 ofLine(x1, y1, x2, y2)
//  27 ofBezierVertex / ofQuadBezierVertex / ofCurveVertex (u8 % 3), six coordinates
//  28 ofNextContour(bit 0)
//  29 ofBezier / ofCurve (bit 0), eight coordinates
//  30 ofArc(x, y, rx, ry, start, end)
//  31 ofRectRounded(x, y, w, h, radius)
//  32 ofSetCurveResolution(n)
//  33 an ofPolyline, ofPath and ofMesh of 1..8 points (u8 % 8 + 1), a mesh mode and 0..7 indices
//     (any int), each drawn, the mesh also as wireframe and vertices
// Ints and floats are drawn mostly from the edge values (FuzzInput.h); text is up to 200 raw
// bytes; modes are mostly the named ones. Every input starts from the graphic defaults and a
// fresh ofSetupScreen and ends by popping what it pushed; nothing is swapped, so the window's
// contents never matter. Warnings of the stacks go to the log: standard output is discarded.
#include <GL/freeglut.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofConstants.h"
#include "ofCurves.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofPath.h"
#include "ofPolyline.h"
#include "ofShapes.h"
#include "ofTransforms.h"
#include "ofVectorOutput.h"

namespace {

constexpr int kMaxOperations = 256;
constexpr const char* kTarget = "drawing_fuzzer";

GLint maxModelviewDepth = 0;  // GL's limit, read once the context exists
GLint expectedModelview = 1;  // what the pushes and pops so far leave
int savedStyles = 0;          // styles pushed and not yet popped, as the fuzzer counts them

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
    fuzz::require(after.modelview == expectedModelview, kTarget, "the modelview stack depth",
                  after.modelview, expectedModelview);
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
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    fuzz::require(std::isfinite(width) && width > 0.0f, kTarget,
                  "the line width is positive and finite", static_cast<long>(width), 1);
}

// Mostly a named mode, sometimes any int.
int mode(fuzz::Input& input, const int* named, int count) {
    const uint8_t pick = input.u8();
    return pick < 200 ? named[pick % count] : input.hostileInt();
}

// Operation 33: the value types, built from hostile points and drawn.
void runValueTypes(fuzz::Input& input) {
    fuzz::stepName = "ofPolyline / ofPath / ofMesh";
    const int count = input.u8() % 8 + 1;
    ofPolyline line;
    ofPath path;
    ofMesh mesh(static_cast<ofPrimitiveMode>(input.u8() % 7));
    for (int i = 0; i < count; ++i) {
        const float x = input.hostileFloat(), y = input.hostileFloat();
        line.curveTo(x, y);
        line.addVertex(x, y);
        i == 0 ? path.moveTo(x, y) : path.bezierTo(y, x, x, y, y, x);
        mesh.addVertex(ofPoint(x, y));
        mesh.addColor(ofFloatColor(x, y, 0.5f, 1.0f));
    }
    const int indices = input.u8() % 8;
    for (int i = 0; i < indices; ++i) mesh.addIndex(static_cast<ofIndexType>(input.hostileInt()));
    if (input.u8() & 1) line.close();
    line.draw();
    line.getResampledBySpacing(input.hostileFloat()).draw();
    line.getSimplified(input.hostileFloat()).getSmoothed(input.u8()).draw();
    path.setFilled(input.u8() & 1);
    path.setStrokeWidth(input.hostileFloat());
    path.draw(input.hostileFloat(), input.hostileFloat());
    mesh.draw();
    mesh.drawWireframe();
    mesh.drawVertices();
}

// Operations 27 to 32: curves and their resolution.
void runCurves(uint8_t opcode, fuzz::Input& input) {
    float p[8];
    switch (opcode) {
        case 27: {
            const uint8_t which = input.u8() % 3;
            for (int i = 0; i < 6; ++i) p[i] = input.hostileFloat();
            fuzz::stepName = which == 0 ? "ofBezierVertex" : which == 1 ? "ofQuadBezierVertex"
                                                                        : "ofCurveVertex";
            if (which == 0)
                ofBezierVertex(p[0], p[1], p[2], p[3], p[4], p[5]);
            else if (which == 1)
                ofQuadBezierVertex(p[0], p[1], p[2], p[3]);
            else
                ofCurveVertex(p[0], p[1]);
            break;
        }
        case 28:
            fuzz::stepName = "ofNextContour";
            ofNextContour(input.u8() & 1);
            break;
        case 29: {
            const bool bezier = input.u8() & 1;
            for (float& value : p) value = input.hostileFloat();
            fuzz::stepName = bezier ? "ofBezier" : "ofCurve";
            if (bezier)
                ofBezier(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            else
                ofCurve(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            break;
        }
        case 30:
            fuzz::stepName = "ofArc";
            for (int i = 0; i < 6; ++i) p[i] = input.hostileFloat();
            ofArc(p[0], p[1], p[2], p[3], p[4], p[5]);
            break;
        case 31:
            fuzz::stepName = "ofRectRounded";
            for (int i = 0; i < 5; ++i) p[i] = input.hostileFloat();
            ofRectRounded(p[0], p[1], p[2], p[3], p[4]);
            break;
        case 32:
            fuzz::stepName = "ofSetCurveResolution";
            ofSetCurveResolution(input.hostileInt());
            break;
        default:
            runValueTypes(input);
            break;
    }
}

// Operations 12 to 26: shapes, styles, stacks and transforms.
void runShapes(uint8_t opcode, fuzz::Input& input) {
    switch (opcode) {
        case 12: {
            fuzz::stepName = "ofRect";
            const float x = input.hostileFloat(), y = input.hostileFloat();
            const float w = input.hostileFloat();
            ofRect(x, y, w, input.hostileFloat());
            break;
        }
        case 13: {
            fuzz::stepName = "ofLine";
            const float x1 = input.hostileFloat(), y1 = input.hostileFloat();
            const float x2 = input.hostileFloat();
            ofLine(x1, y1, x2, input.hostileFloat());
            break;
        }
        case 14: {
            fuzz::stepName = "ofTriangle";
            float p[6];
            for (float& value : p) value = input.hostileFloat();
            ofTriangle(p[0], p[1], p[2], p[3], p[4], p[5]);
            break;
        }
        case 15: {
            fuzz::stepName = "ofEllipse";
            const float x = input.hostileFloat(), y = input.hostileFloat();
            const float w = input.hostileFloat();
            ofEllipse(x, y, w, input.hostileFloat());
            break;
        }
        case 16:
            fuzz::stepName = "ofBeginShape";
            ofBeginShape();
            break;
        case 17: {
            fuzz::stepName = "ofVertex";
            const int count = input.u8() % 8 + 1;
            for (int i = 0; i < count; ++i) {
                const float x = input.hostileFloat();
                ofVertex(x, input.hostileFloat());
            }
            break;
        }
        case 18:
            fuzz::stepName = "ofEndShape";
            ofEndShape(input.u8() & 1);
            break;
        case 19: {
            fuzz::stepName = "ofSetRectMode";
            static const int modes[] = {OF_RECTMODE_CORNER, OF_RECTMODE_CENTER};
            ofSetRectMode(mode(input, modes, 2));
            break;
        }
        case 20: {
            fuzz::stepName = "ofSetPolyMode";
            static const int rules[] = {OF_POLY_WINDING_ODD, OF_POLY_WINDING_NONZERO,
                                        OF_POLY_WINDING_POSITIVE, OF_POLY_WINDING_NEGATIVE,
                                        OF_POLY_WINDING_ABS_GEQ_TWO};
            ofSetPolyMode(mode(input, rules, 5));
            break;
        }
        case 21:
            fuzz::stepName = "ofSetLineWidth";
            ofSetLineWidth(input.hostileFloat());
            break;
        case 22:
            fuzz::stepName = "ofEnable / ofDisableAlphaBlending";
            if (input.u8() & 1)
                ofEnableAlphaBlending();
            else
                ofDisableAlphaBlending();
            break;
        case 23:
            if (input.u8() & 1) {
                fuzz::stepName = "ofPushStyle";
                ofPushStyle();
                if (savedStyles < OF_MAX_STYLE_HISTORY) ++savedStyles;
            } else {
                fuzz::stepName = "ofPopStyle";
                ofPopStyle();
                if (savedStyles > 0) --savedStyles;
            }
            break;
        case 24:
            if (input.u8() & 1) {
                fuzz::stepName = "ofPushMatrix";
                ofPushMatrix();
                if (expectedModelview < maxModelviewDepth) ++expectedModelview;
            } else {
                fuzz::stepName = "ofPopMatrix";
                ofPopMatrix();
                if (expectedModelview > 1) --expectedModelview;
            }
            break;
        case 25: {
            fuzz::stepName = "ofTranslate / ofRotate / ofScale";
            const uint8_t which = input.u8() % 4;
            const float a = input.hostileFloat(), b = input.hostileFloat();
            const float c = input.hostileFloat();
            if (which == 0)
                ofTranslate(a, b, c);
            else if (which == 1)
                ofRotate(a);
            else if (which == 2)
                ofRotate(a, b, c, input.hostileFloat());
            else
                ofScale(a, b, c);
            break;
        }
        case 26:
            fuzz::stepName = "ofSetColor(grey) / ofSetHexColor";
            if (input.u8() & 1)
                ofSetColor(input.hostileInt());
            else
                ofSetHexColor(input.hostileInt());
            break;
        default:
            runCurves(opcode, input);
            break;
    }
}

void run(fuzz::Input& input) {
    const uint8_t opcode = input.u8() % 34;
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
        default:
            runShapes(opcode, input);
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
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxModelviewDepth);
    // The stacks' warnings are expected here by the thousand.
    if (!freopen("/dev/null", "w", stdout)) {
        perror("drawing_fuzzer: cannot discard standard output");
        exit(1);
    }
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
    expectedModelview = start.modelview;
    ofBeginSaveScreenAsSVG("/dev/null");
    for (fuzz::step = 1; fuzz::step <= kMaxOperations && !input.done(); ++fuzz::step) {
        run(input);
        checkAfterCall(start);
        fuzz::require(ofIsSavingScreenAsVector(), kTarget, "the recording goes on");
    }
    // Leave nothing pushed and no mode set for the next input.
    fuzz::stepName = "cleanup";
    for (; savedStyles > 0; --savedStyles) ofPopStyle();
    for (; expectedModelview > start.modelview; --expectedModelview) ofPopMatrix();
    ofEndShape();
    ofSetLineWidth(1.0f);
    ofDisableAlphaBlending();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetPolyMode(OF_POLY_WINDING_ODD);
    ofSetCurveResolution(20);
    ofEndSaveScreenAsSVG();
    fuzz::require(!ofIsSavingScreenAsVector(), kTarget, "the recording has ended");
    checkAfterCall(start);
    return 0;
}
