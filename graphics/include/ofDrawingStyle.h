// ofDrawingStyle: line width, alpha blending, and the stack that saves and restores the whole
// drawing style.
//
// The style is what currentStyle (ofGraphics.h) mirrors: colour, fill mode, line width, rect
// mode, winding rule, smoothing, blending and circle resolution. Each setter keeps currentStyle
// true to what it sent to GL. Call on the GL thread.
#pragma once

// How many styles ofPushStyle can hold at once.
constexpr int OF_MAX_STYLE_HISTORY = 32;

// ---- Line width and blending ----------------------------------------------------------------

// The width in pixels of the lines drawn from now on (ofLine, outlines), clamped to the range
// the GL implementation reports for its lines (aliased and smoothed together); 0, negative and
// huge widths become the ends of that range. NaN is ignored. Kept in currentStyle.lineWidth.
void ofSetLineWidth(float width);

// Normal alpha blending: what is drawn is mixed with what is there by its alpha,
// glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA): ofEnableBlendMode(OF_BLENDMODE_ALPHA).
// Kept in currentStyle.bBlending.
void ofEnableAlphaBlending();
// Blending off: what is drawn replaces what is there.
void ofDisableAlphaBlending();

// How what is drawn combines with what is there, per channel on the 0..1 scale, src the colour
// drawn (its alpha a), dst what is there:
enum ofBlendMode {
    OF_BLENDMODE_DISABLED = 0,  // src replaces dst
    OF_BLENDMODE_ALPHA = 1,     // src * a + dst * (1 - a)
    OF_BLENDMODE_ADD = 2,       // src * a + dst, clamped to 1
    OF_BLENDMODE_MULTIPLY = 3,  // src * dst + dst * (1 - a): src * dst when opaque
    OF_BLENDMODE_SCREEN = 4,    // src * (1 - dst) + dst: 1 - (1 - src)(1 - dst)
    OF_BLENDMODE_SUBTRACT = 5,  // dst - src * a, clamped to 0
};

// Blending on in the mode; OF_BLENDMODE_DISABLED turns it off. Another value is ignored. Kept in
// currentStyle.blendMode (and bBlending), saved and restored by the style stack.
void ofEnableBlendMode(ofBlendMode mode);
// Blending off, as ofDisableAlphaBlending.
void ofDisableBlendMode();

// ---- The style stack ------------------------------------------------------------------------

// Saves the whole current style, with the exact colour and the blend function GL holds. Past
// OF_MAX_STYLE_HISTORY saved styles the call does nothing but log one OF_WARNING.
void ofPushStyle();

// Re-applies the style saved by the matching ofPushStyle, through the setters, so GL and
// currentStyle both return to it exactly. Without a saved style the call does nothing but log
// one OF_WARNING.
void ofPopStyle();
