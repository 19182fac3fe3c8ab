#include "ofGraphics.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "ofBitmapFont.h"
#include "ofClearWindow.h"
#include "ofDrawingRecorder.h"
#include "ofSurface.h"
#include "ofVertexArray.h"

// ---- State ----------------------------------------------------------------------------------
// The drawing state is the exported globals the header names, each kept here once: the setters
// below and in the shapes and style units write them, and drawing reads them.

float bgColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // 0..1 scale, as glClearColor takes it
bool bSmoothHinted = false;
bool bBakgroundAuto = true;
ofStyle currentStyle;

namespace {

// One 0..255 component on the 0..1 scale, clamped; single precision throughout.
float unitComponent(int component) {
    const float v = static_cast<float>(component) / 255.0f;
    return v >= 1.0f ? 1.0f : std::max(0.0f, v);
}

// A float component on the 0..255 scale, clamped, on the 0..1 scale. NaN becomes 0 (neither
// comparison holds for it), so GL never receives it.
float unitComponent(float component) {
    const float v = component / 255.0f;
    return v >= 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
}

// Hue on the 0..255 scale, wrapped into 0..255 (255 is the same hue as 0); NaN and inf give 0.
float wrappedHue(float hue) {
    if (!std::isfinite(hue)) return 0.0f;
    const float wrapped = std::fmod(hue, 255.0f);
    return wrapped < 0.0f ? wrapped + 255.0f : wrapped;
}

}  // namespace

// ---- Colour and background ------------------------------------------------------------------

ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha) {
    const float s = unitComponent(saturation);
    const float v = unitComponent(brightness) * 255.0f;
    // Six sectors of the colour circle; within each one component rises or falls linearly.
    const float sector = wrappedHue(hue) / 255.0f * 6.0f;
    const int i = std::min(5, static_cast<int>(sector));
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    const float a = unitComponent(alpha) * 255.0f;
    switch (i) {
        case 0:
            return ofColor(v, t, p, a);
        case 1:
            return ofColor(q, v, p, a);
        case 2:
            return ofColor(p, v, t, a);
        case 3:
            return ofColor(p, q, v, a);
        case 4:
            return ofColor(t, p, v, a);
        default:
            return ofColor(v, p, q, a);
    }
}

void ofSetColor(int r, int g, int b) {
    // The three-component form is opaque, whatever alpha was set before.
    ofSetColor(r, g, b, 255);
}

void ofSetColor(int r, int g, int b, int a) {
    const float vr = unitComponent(r);
    const float vg = unitComponent(g);
    const float vb = unitComponent(b);
    const float va = unitComponent(a);
    currentStyle.color = ofColor(vr * 255.0f, vg * 255.0f, vb * 255.0f, va * 255.0f);
    glColor4f(vr, vg, vb, va);
}

void ofSetColor(const ofColor& color) {
    const float vr = unitComponent(color.r);
    const float vg = unitComponent(color.g);
    const float vb = unitComponent(color.b);
    const float va = unitComponent(color.a);
    currentStyle.color = ofColor(vr * 255.0f, vg * 255.0f, vb * 255.0f, va * 255.0f);
    glColor4f(vr, vg, vb, va);
}

void ofSetColor(int grey) { ofSetColor(grey, grey, grey, 255); }

void ofSetHexColor(int hex) { ofSetColor((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, 255); }

void ofBackground(int r, int g, int b) {
    // Unclamped on purpose: GL clamps when it clears.
    bgColor[0] = static_cast<float>(r) / 255.0f;
    bgColor[1] = static_cast<float>(g) / 255.0f;
    bgColor[2] = static_cast<float>(b) / 255.0f;
    bgColor[3] = 1.0f;
    // With automatic clearing on, the frame loop shows the colour from its next clear; it never
    // clears a framebuffer, so one being drawn into is cleared now.
    if (!bBakgroundAuto || ofGetSurfaceState().framebuffer) ofClearWindow(bgColor);
}

void ofBackground(const ofColor& color) {
    bgColor[0] = unitComponent(color.r);
    bgColor[1] = unitComponent(color.g);
    bgColor[2] = unitComponent(color.b);
    bgColor[3] = unitComponent(color.a);
    if (!bBakgroundAuto || ofGetSurfaceState().framebuffer) ofClearWindow(bgColor);
}

void ofClear(float r, float g, float b, float a) {
    const float colour[4] = {unitComponent(r), unitComponent(g), unitComponent(b),
                             unitComponent(a)};
    ofClearWindow(colour);
}

void ofSetBackgroundAuto(bool automatic) { bBakgroundAuto = automatic; }

bool ofbClearBg() { return bBakgroundAuto; }

void ofClearWindow(const float* colour) {
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder()) recorder->clear(colour);
}

float* ofBgColorPtr() { return bgColor; }

void ofFill() { currentStyle.bFill = true; }

void ofNoFill() { currentStyle.bFill = false; }

bool ofGetFill() { return currentStyle.bFill; }

void ofEnableSmoothing() {
    bSmoothHinted = true;
    currentStyle.bSmoothing = true;
}

void ofDisableSmoothing() {
    bSmoothHinted = false;
    currentStyle.bSmoothing = false;
}

// ---- Screen set-up --------------------------------------------------------------------------

void ofSetupGraphicDefaults() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ofForgetVertexArrayState();
    bSmoothHinted = false;
    currentStyle.bSmoothing = false;
    glDisable(GL_BLEND);
    currentStyle.bBlending = false;
    currentStyle.blendMode = 0;
    ofBackground(200, 200, 200);
    ofSetColor(255, 255, 255, 255);
}

void ofSetupScreen() {
    // A frame starts here: the shapes check the vertex array again before their first draw, so
    // one a sketch's own GL turned off in an earlier frame is turned back on.
    ofForgetVertexArrayState();
    // A minimised or zero-sized window would give an aspect or eye distance of 0, inf or NaN;
    // one pixel keeps every matrix finite, and nothing is visible in such a window anyway.
    const int w = std::max(1, ofGetSurfaceWidth());
    const int h = std::max(1, ofGetSurfaceHeight());

    const float halfWidth = 0.5f * static_cast<float>(w);
    const float halfHeight = 0.5f * static_cast<float>(h);
    // At this distance a 60-degree vertical field of view spans exactly h units at z = 0.
    const float eyeDistance = halfHeight / tanf(0.5235988f);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float nearDistance = eyeDistance / 10.0f;
    const float farDistance = eyeDistance * 10.0f;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, aspect, nearDistance, farDistance);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(halfWidth, halfHeight, eyeDistance, halfWidth, halfHeight, 0.0, 0.0, 1.0, 0.0);
    // Flip y and move the origin to the top-left corner: model (x, y) lands at (x, h - y).
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-h), 0.0f);
}

// ---- Smoothing ------------------------------------------------------------------------------

void startSmoothing() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// ---- Bitmap text ----------------------------------------------------------------------------

namespace {

// Hands a recording the string's lines where GL places them: each line's raster position as GL
// computed it (so the glyphs land on the very pixels they do on screen), and its drawable codes.
// A line whose start GL found outside the window is not handed over, as it draws nothing.
void recordBitmapString(ofDrawingRecorder& recorder, const std::string& text, float x, float y) {
    std::string codes;
    float lineOffset = 0.0f;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        codes.clear();
        for (size_t i = start; i < end; ++i)
            if (static_cast<signed char>(text[i]) > 31) codes += text[i];
        glRasterPos2f(x, static_cast<float>(static_cast<int>(lineOffset)) + y);
        GLboolean valid = GL_FALSE;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (valid && !codes.empty()) {
            GLfloat position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
            recorder.bitmapText(reinterpret_cast<const unsigned char*>(codes.data()), codes.size(),
                                position[0], position[1]);
        }
        lineOffset = static_cast<float>(static_cast<double>(lineOffset) + 13.6);
        start = end + 1;
    }
}

}  // namespace

void ofDrawBitmapString(std::string text, float x, float y) {
    if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder())
        recordBitmapString(*recorder, text, x, y);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The glyph rows are single bytes, most significant bit first, with no padding.
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const size_t length = text.length();
    // The raster position takes over the current colour, so the text is drawn in the colour
    // current at this call.
    glRasterPos2f(x, y);
    // A running single-precision sum of 13.6, truncated per line: 13, 27, 40, ... and 679 (not
    // 680) at the 50th line. Past 2^28 the sum stops growing, so it always fits an int.
    float lineOffset = 0.0f;
    for (size_t i = 0; i < length; ++i) {
        const char byte = text[i];
        if (byte == '\n') {
            lineOffset = static_cast<float>(static_cast<double>(lineOffset) + 13.6);
            glRasterPos2f(x, static_cast<float>(static_cast<int>(lineOffset)) + y);
        } else if (static_cast<signed char>(byte) > 31) {
            // 32..127 only: other control bytes and the high half (UTF-8 among them) are
            // skipped without moving.
            ofDrawBitmapCharacter(static_cast<unsigned char>(byte));
        }
    }
    glPopClientAttrib();
}
