// glBlendEquation (GL 1.4), through the entry point Mesa's libGL exports.
#define GL_GLEXT_PROTOTYPES 1
#include "ofDrawingStyle.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// A saved style, with the colour and blend function GL held: the style's colour is on the 0..255
// scale, and taking it back to 0..1 need not give the very float GL had; and the blend function
// set while blending was on stays in GL after it is switched off.
struct SavedStyle {
    ofStyle style;
    float glColor[4];
    GLint blendSource;
    GLint blendDestination;
    GLint blendEquation;
};

// The GL settings of each blend mode, at its index.
struct BlendSettings {
    GLenum equation;
    GLenum source;
    GLenum destination;
};
constexpr BlendSettings kBlendModes[] = {
    {GL_FUNC_ADD, GL_ONE, GL_ZERO},
    {GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE},
    {GL_FUNC_ADD, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
    {GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE},
    {GL_FUNC_REVERSE_SUBTRACT, GL_SRC_ALPHA, GL_ONE},
};

// The unit's state, in one record whose initialisers are its start-up state.
struct StyleState {
    // The line widths GL accepts, asked once: the lowest and highest of its aliased and smoothed
    // ranges.
    bool bLineWidthRangeKnown = false;
    float minLineWidth = 1.0f;
    float maxLineWidth = 1.0f;
    // The styles ofPushStyle saved, the latest at nSavedStyles - 1.
    SavedStyle styleHistory[OF_MAX_STYLE_HISTORY];
    int nSavedStyles = 0;
};
StyleState styles;

void askLineWidthRange() {
    GLfloat aliased[2] = {1.0f, 1.0f}, smooth[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, aliased);
    glGetFloatv(GL_SMOOTH_LINE_WIDTH_RANGE, smooth);
    styles.minLineWidth = std::fmin(aliased[0], smooth[0]);
    styles.maxLineWidth = std::fmax(aliased[1], smooth[1]);
    // glLineWidth rejects widths of 0 or less, whatever a range says.
    if (!(styles.minLineWidth > 0.0f)) styles.minLineWidth = 1.0f;
    if (!(styles.maxLineWidth >= styles.minLineWidth)) styles.maxLineWidth = styles.minLineWidth;
    styles.bLineWidthRangeKnown = true;
}

}  // namespace

// ---- Line width and blending ----------------------------------------------------------------

void ofSetLineWidth(float width) {
    if (std::isnan(width)) return;
    if (!styles.bLineWidthRangeKnown) askLineWidthRange();
    const float clamped = std::fmin(std::fmax(width, styles.minLineWidth), styles.maxLineWidth);
    glLineWidth(clamped);
    currentStyle.lineWidth = clamped;
}

void ofEnableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }

void ofDisableAlphaBlending() {
    glDisable(GL_BLEND);
    currentStyle.bBlending = false;
    currentStyle.blendMode = OF_BLENDMODE_DISABLED;
}

void ofEnableBlendMode(ofBlendMode mode) {
    if (mode == OF_BLENDMODE_DISABLED) {
        ofDisableAlphaBlending();
        return;
    }
    if (mode < OF_BLENDMODE_ALPHA || mode > OF_BLENDMODE_SUBTRACT) return;
    const BlendSettings& settings = kBlendModes[mode];
    glEnable(GL_BLEND);
    glBlendEquation(settings.equation);
    glBlendFunc(settings.source, settings.destination);
    currentStyle.bBlending = true;
    currentStyle.blendMode = mode;
}

void ofDisableBlendMode() { ofDisableAlphaBlending(); }

// ---- The style stack ------------------------------------------------------------------------

void ofPushStyle() {
    if (styles.nSavedStyles >= OF_MAX_STYLE_HISTORY) {
        ofLog(OF_WARNING, "ofPushStyle: %d styles are saved already; this one is not",
              OF_MAX_STYLE_HISTORY);
        return;
    }
    SavedStyle& saved = styles.styleHistory[styles.nSavedStyles++];
    saved.style = currentStyle;
    glGetFloatv(GL_CURRENT_COLOR, saved.glColor);
    glGetIntegerv(GL_BLEND_SRC, &saved.blendSource);
    glGetIntegerv(GL_BLEND_DST, &saved.blendDestination);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &saved.blendEquation);
}

void ofPopStyle() {
    if (styles.nSavedStyles == 0) {
        ofLog(OF_WARNING, "ofPopStyle: no style was saved by ofPushStyle; the style is unchanged");
        return;
    }
    const SavedStyle& saved = styles.styleHistory[--styles.nSavedStyles];
    const ofStyle& style = saved.style;
    glColor4fv(saved.glColor);
    currentStyle.color = style.color;
    style.bFill ? ofFill() : ofNoFill();
    ofSetLineWidth(style.lineWidth);
    currentStyle.curveResolution = style.curveResolution;
    ofSetRectMode(style.rectMode);
    ofSetPolyMode(style.windingMode);
    style.bSmoothing ? ofEnableSmoothing() : ofDisableSmoothing();
    if (style.bBlending && style.blendMode != OF_BLENDMODE_DISABLED) {
        ofEnableBlendMode(static_cast<ofBlendMode>(style.blendMode));
    } else {
        style.bBlending ? ofEnableAlphaBlending() : ofDisableAlphaBlending();
    }
    // What GL held exactly, a sketch's own glBlendFunc included.
    currentStyle.blendMode = style.blendMode;
    glBlendEquation(static_cast<GLenum>(saved.blendEquation));
    glBlendFunc(static_cast<GLenum>(saved.blendSource),
                static_cast<GLenum>(saved.blendDestination));
    // Rebuilding the table costs trigonometry: only when the resolution differs.
    if (style.circleResolution != currentStyle.circleResolution) {
        ofSetCircleResolution(style.circleResolution);
    }
}
