// ofGraphics: the immediate-mode drawing layer over OpenGL 1.x and GLU.
//
// Holds the process-wide drawing state (current colour, background, fill mode, smoothing) and
// the operations on it; the pixel projection that the frame loop sets up before every draw;
// circles (drawn by the shapes unit, from the table ellipses share); and bitmap strings. Colours
// are given as ints on the 0..255 scale and reach GL on the 0..1 scale. After ofSetupScreen,
// coordinates are window pixels from the top-left corner, y downwards. Call everything on the
// thread that owns the GL context.
#pragma once

#include <string>

#include "ofConstants.h"

// ---- Records --------------------------------------------------------------------------------

// A colour on the 0..255 scale.
class ofColor {
public:
    ofColor(float r = 0.0f, float g = 0.0f, float b = 0.0f, float a = 255.0f)
        : r(r), g(g), b(b), a(a) {}
    virtual ~ofColor() {}

    // The colour of this hue, saturation and brightness, each on the 0..255 scale. The hue runs
    // once round the colour circle from 0 (red) through 85 (green) and 170 (blue); 255 is red
    // again, and values outside 0..255 wrap (a NaN or infinite hue counts as 0). Saturation,
    // brightness and alpha are clamped to 0..255; NaN counts as 0.
    static ofColor fromHsb(float hue, float saturation, float brightness, float alpha = 255.0f);

    float r;
    float g;
    float b;
    float a;
};

// The drawing style as the setters last applied it. The fill mode, rect mode and winding rule
// are kept only here and drawing reads them from here; the colour, blending, smoothing and line
// width mirror what the setters sent to GL. ofPushStyle/ofPopStyle (ofDrawingStyle.h) save it and
// re-apply it through the setters.
class ofStyle {
public:
    virtual ~ofStyle() {}

    ofColor color{255.0f, 255.0f, 255.0f, 255.0f};  // clamped, 0..255
    int windingMode = 100130;  // GLU_TESS_WINDING_ODD; ofSetPolyMode (ofShapes.h)
    int rectMode = 0;          // OF_RECTMODE_CORNER; ofSetRectMode (ofShapes.h)
    bool bFill = true;         // ofFill / ofNoFill
    bool bBlending = false;    // ofEnableAlphaBlending (ofDrawingStyle.h)
    int blendMode = 0;         // an ofBlendMode (ofDrawingStyle.h), 0 while blending is off
    bool bSmoothing = false;
    int circleResolution = 20;  // the table built by ofSetCircleResolution; 22 after the first
                                // circle drawn without an explicit resolution
    float lineWidth = 1.0f;     // as clamped by ofSetLineWidth (ofDrawingStyle.h)
    int curveResolution = 20;   // pieces a curve is made of; ofSetCurveResolution (ofCurves.h)
};

// ---- Drawing state --------------------------------------------------------------------------
// Mutable, exported globals, part of the runtime's named interface: a sketch may read them and
// write them directly (a write takes effect at the next draw that reads it, without the GL call
// a setter makes). One set for the process, on the GL thread.

extern float bgColor[4];      // background r, g, b, a on the 0..1 scale, not clamped
extern bool bSmoothHinted;    // outline shapes are drawn with smoothed lines
extern bool bBakgroundAuto;   // the frame loop clears to bgColor before every draw
extern ofStyle currentStyle;  // the style in force: bFill, rectMode and windingMode are read
                              // when drawing

// Current colour, opaque. Each component is clamped to 0..255.
void ofSetColor(int r, int g, int b);
// Current colour with alpha. Each component is clamped to 0..255.
void ofSetColor(int r, int g, int b, int a);
// Current colour from a record, alpha included. Each component is clamped to 0..255; NaN
// counts as 0.
void ofSetColor(const ofColor& color);
// Current colour, an opaque grey: ofSetColor(grey, grey, grey).
void ofSetColor(int grey);
// Current colour from 0xRRGGBB (bits above the low 24 are ignored), opaque.
void ofSetHexColor(int hex);

// Background colour, opaque; components are stored unclamped (GL clamps when it clears).
// With automatic clearing off the window is cleared to it at once; inside a framebuffer's
// begin/end (ofFbo.h) the framebuffer is, always.
void ofBackground(int r, int g, int b);
// Background colour from a record, alpha included. Unlike the int form the components are
// clamped to 0..255 (NaN counts as 0), so the stored colour is always on the 0..1 scale.
void ofBackground(const ofColor& color);

// Clears what is being drawn on (the window, or the framebuffer begun) to the colour, each
// component on the 0..255 scale, clamped (NaN counts as 0), and its depth buffer. The background
// colour is left as it was.
void ofClear(float r, float g, float b, float a = 0.0f);

// Automatic clearing: true (the default) clears the window before every frame's draw; false
// keeps what earlier frames drew, with one exception: in the three frames after the window's
// initialisation or a resize, the frame loop clears the window again after the sketch's draw,
// so those frames show the background alone (what was drawn for new buffers, or for the old
// size, is not worth keeping); the first three frames are cleared before drawing too. A sketch
// that accumulates its drawing therefore starts it from the fourth frame, ofGetFrameNum() >= 3
// in draw (the count starts at 0), and again three frames after a resize: what it draws in
// the frames before is cleared away.
void ofSetBackgroundAuto(bool automatic);
bool ofbClearBg();

// The four floats of the background colour, for glClearColor.
float* ofBgColorPtr();

// Shapes drawn after ofFill are filled (the default); after ofNoFill they are outlines.
void ofFill();
void ofNoFill();
// True while shapes are filled.
bool ofGetFill();

// Outlines drawn while smoothing is on use smoothed, alpha-blended lines.
void ofEnableSmoothing();
void ofDisableSmoothing();

// ---- Screen set-up --------------------------------------------------------------------------

// The GL client state and drawing defaults: vertex arrays only, no blending or smoothing,
// grey background (200, 200, 200), opaque white colour. Run once after the window exists.
void ofSetupGraphicDefaults();

// Loads the projection and modelview matrices for window pixels, y down, from the size the
// window last reported (what a sketch reads as ofGetWidth() by ofGetHeight()): a 60-degree
// perspective whose plane z = 0 fills the window one unit per pixel.
// A width or height of 0 or less is treated as 1, so no degenerate matrix ever reaches GL.
void ofSetupScreen();

// ---- Circles --------------------------------------------------------------------------------

// Number of points of the circle table: above 1023 it becomes 1024; below 2 the call is
// ignored. The table is rebuilt only when the number changes. The first circle drawn without
// an explicit resolution uses 22 points.
void ofSetCircleResolution(int resolution);

// One circle of the given radius centred at (x, y), filled or outlined, in the current colour:
// a single client-array draw of the scaled table. Allocates nothing.
void ofCircle(float x, float y, float radius);

// The unit-circle table that circles and ellipses are drawn from: count points, x then y each,
// the first at angle 0. Builds the 22-point table first when none exists yet, as the first circle
// does. The points stay valid until the next ofSetCircleResolution that changes the number.
const float* ofGetCirclePoints(int& count);

// Saves the colour-buffer and enable attributes, then turns on smoothed, blended lines. ofCircle
// pairs it with glPopAttrib when it draws a smoothed outline.
void startSmoothing();

// ---- Bitmap text ----------------------------------------------------------------------------

// Draws text in the 8x13 bitmap font with the left end of its first baseline at (x, y), in the
// colour current at the call. A line feed starts a new line at x, 13.6 pixels lower (truncated).
// Bytes 32..127 are drawn; other bytes are skipped without moving. The caller's pixel-store
// modes are restored. A line whose start lies outside the window draws nothing.
void ofDrawBitmapString(std::string text, float x, float y);
