/*
 * Runs each GPU filter as shader passes over a textured quad. The public overloads reduce their
 * source to a texture plus, for a framebuffer, its pointer, and hand them to simple (one pass) or
 * blur (two passes). Both call ready first, which settles the target's storage and compiles the
 * shader, then set uniforms and let drawPass draw. Shaders and the blur's intermediate framebuffer
 * live in one shared state object, so later calls reuse them.
 */
#include "ofFilters.h"

#include <GL/gl.h>

#include <cmath>

#include "ofShader.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// The values index the shader, source and name arrays, so a new filter goes before kFilters, which
// is their length, with its entries at the same position in each.
enum Filter { kGrey, kInvert, kThreshold, kBlur, kFilters };

// The shaders, compiled at their first use, and the blur's horizontal pass. Held through
// pointers never freed: a static ofFbo or ofShader would reach GL after the context is gone.
struct FilterState {
    ofShader* shaders[kFilters] = {};
    // Holds one size at a time: blurring into targets of different sizes in turn allocates it
    // again at each change.
    ofFbo* blurPass = nullptr;
};
FilterState filters;

// ---- The shaders ----------------------------------------------------------------------------

const char* kVertex = R"(#version 120
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
)";

// In the order of Filter. The blur's 33 weights and its loop limit of 32 restate
// OF_FILTER_MAX_BLUR_RADIUS + 1 and OF_FILTER_MAX_BLUR_RADIUS, so they must change together with
// that constant.
const char* kFragments[kFilters] = {
    R"(#version 120
uniform sampler2D source;
void main() {
    vec4 c = texture2D(source, gl_TexCoord[0].st);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)",
    R"(#version 120
uniform sampler2D source;
void main() {
    vec4 c = texture2D(source, gl_TexCoord[0].st);
    gl_FragColor = vec4(1.0 - c.rgb, c.a);
}
)",
    R"(#version 120
uniform sampler2D source;
uniform float level;
void main() {
    vec4 c = texture2D(source, gl_TexCoord[0].st);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(grey >= level ? 1.0 : 0.0), c.a);
}
)",
    R"(#version 120
uniform sampler2D source;
uniform vec2 texel;
uniform float weights[33];
uniform int taps;
void main() {
    vec2 at = gl_TexCoord[0].st;
    vec4 sum = texture2D(source, at) * weights[0];
    for (int i = 1; i <= 32; ++i) {
        if (i > taps) break;
        vec2 offset = texel * float(i);
        sum += (texture2D(source, at + offset) + texture2D(source, at - offset)) * weights[i];
    }
    gl_FragColor = sum;
}
)",
};

const char* kNames[kFilters] = {"ofFilterGrey", "ofFilterInvert", "ofFilterThreshold",
                                "ofFilterBlur"};

// Compiles on the first request and returns null when the program did not load.
ofShader* shaderFor(Filter filter) {
    if (!filters.shaders[filter]) {
        ofShader* shader = new ofShader;
        shader->setupShaderFromSource(GL_VERTEX_SHADER, kVertex);
        shader->setupShaderFromSource(GL_FRAGMENT_SHADER, kFragments[filter]);
        shader->linkProgram();
        // Stored even when linking failed, so a broken shader is built once and not again at every
        // call.
        filters.shaders[filter] = shader;
    }
    return filters.shaders[filter]->isLoaded() ? filters.shaders[filter] : nullptr;
}

// One pass: the whole source over the whole target through the shader. bottomFirst says the
// source's rows go bottom first (a framebuffer's texture) rather than top first.
void drawPass(const ofTexture& source, bool bottomFirst, ofFbo& target, const ofShader& shader) {
    const float w = static_cast<float>(target.getWidth());
    const float h = static_cast<float>(target.getHeight());
    // The quad's y = 0 edge samples t = top. For rows stored top first that is t = 0; for a
    // framebuffer's texture the first picture row is at t = 1, so the coordinate is turned over.
    const float top = bottomFirst ? 1.0f : 0.0f;
    const float bottom = 1.0f - top;
    // Four corners of x, y, s, t, going round from (0, 0) to (w, 0), (w, h) and (0, h).
    const float quad[16] = {0, 0, 0, top, w, 0, 1, top, w, h, 1, bottom, 0, h, 0, bottom};
    target.begin();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    // With blending on, the result would mix with what the target already holds instead of
    // replacing it. The attribute push and pop sit inside the target's begin and end, so the two
    // kinds of saved state nest.
    glDisable(GL_BLEND);
    const_cast<ofShader&>(shader).begin();
    source.drawQuads(quad, 1);
    const_cast<ofShader&>(shader).end();
    glPopAttrib();
    target.end();
}

// Checks the source and target, allocating the target when it has no storage; false: nothing
// to draw, said.
bool ready(Filter filter, const ofTexture& source, const ofFbo* sourceFbo, ofFbo& target) {
    // Tested before the allocation below, which takes its size from the source.
    if (!source.isAllocated()) {
        ofLog(OF_WARNING, "%s: the source has no pixels; nothing drawn", kNames[filter]);
        return false;
    }
    if (sourceFbo == &target) {
        ofLog(OF_WARNING, "%s: the target is the source; nothing drawn", kNames[filter]);
        return false;
    }
    if (!target.isAllocated() && !target.allocate(source.getWidth(), source.getHeight()))
        return false;
    // After true, callers may dereference shaderFor(filter) without a check. A shader that fails
    // here still leaves a newly allocated target with its storage.
    return shaderFor(filter) != nullptr;
}

// sourceFbo is null unless the source is a framebuffer; it serves both the check against the
// target and the row order in drawPass.
void simple(Filter filter, const ofTexture& source, const ofFbo* sourceFbo, ofFbo& target,
            float level) {
    if (!ready(filter, source, sourceFbo, target)) return;
    const ofShader& shader = *shaderFor(filter);
    shader.setUniform1i("source", 0);
    // The shader compares on the 0..1 scale: a level of 51 becomes 0.2.
    if (filter == kThreshold) shader.setUniform1f("level", level / 255.0f);
    drawPass(source, sourceFbo != nullptr, target, shader);
}

void blur(const ofTexture& source, const ofFbo* sourceFbo, ofFbo& target, float radius) {
    if (!ready(kBlur, source, sourceFbo, target)) return;
    float weights[OF_FILTER_MAX_BLUR_RADIUS + 1];
    // Only taps + 1 weights are filled and sent. Entries beyond them may be left from an earlier,
    // wider blur, but the shader's loop stops at taps before reading them.
    const int taps = ofFilterBlurWeights(radius, weights);
    const ofShader& shader = *shaderFor(kBlur);
    shader.setUniform1i("source", 0);
    shader.setUniform1fv("weights", weights, taps + 1);
    shader.setUniform1i("taps", taps);
    // The horizontal pass at the target's size, so the vertical one samples it one to one.
    if (!filters.blurPass) filters.blurPass = new ofFbo;
    ofFbo& pass = *filters.blurPass;
    if (pass.getWidth() != target.getWidth() || pass.getHeight() != target.getHeight())
        if (!pass.allocate(target.getWidth(), target.getHeight())) return;
    // The step is one texel of the texture being sampled: the source across in this pass, the
    // intermediate framebuffer down in the next. The second pass reads what the first wrote, so
    // their order is fixed.
    shader.setUniform2f("texel", 1.0f / static_cast<float>(source.getWidth()), 0.0f);
    drawPass(source, sourceFbo != nullptr, pass, shader);
    shader.setUniform2f("texel", 0.0f, 1.0f / static_cast<float>(pass.getHeight()));
    drawPass(pass.getTexture(), true, target, shader);
}

}  // namespace

// ---- The filters ----------------------------------------------------------------------------

void ofFilterGrey(const ofTexture& s, ofFbo& t) { simple(kGrey, s, nullptr, t, 0); }
// getTexture uploads changed pixels first, so the filter sees the image's current content.
void ofFilterGrey(const ofImage& s, ofFbo& t) { simple(kGrey, s.getTexture(), nullptr, t, 0); }
void ofFilterGrey(const ofFbo& s, ofFbo& t) { simple(kGrey, s.getTexture(), &s, t, 0); }

void ofFilterInvert(const ofTexture& s, ofFbo& t) { simple(kInvert, s, nullptr, t, 0); }
void ofFilterInvert(const ofImage& s, ofFbo& t) { simple(kInvert, s.getTexture(), nullptr, t, 0); }
void ofFilterInvert(const ofFbo& s, ofFbo& t) { simple(kInvert, s.getTexture(), &s, t, 0); }

void ofFilterThreshold(const ofTexture& s, ofFbo& t, float level) {
    simple(kThreshold, s, nullptr, t, level);
}
void ofFilterThreshold(const ofImage& s, ofFbo& t, float level) {
    simple(kThreshold, s.getTexture(), nullptr, t, level);
}
void ofFilterThreshold(const ofFbo& s, ofFbo& t, float level) {
    simple(kThreshold, s.getTexture(), &s, t, level);
}

void ofFilterBlur(const ofTexture& s, ofFbo& t, float radius) { blur(s, nullptr, t, radius); }
void ofFilterBlur(const ofImage& s, ofFbo& t, float radius) {
    blur(s.getTexture(), nullptr, t, radius);
}
void ofFilterBlur(const ofFbo& s, ofFbo& t, float radius) { blur(s.getTexture(), &s, t, radius); }

int ofFilterBlurWeights(float radius, float* weights) {
    // Written as a negated comparison so that NaN also lands here; a single weight of 1 makes both
    // passes plain copies.
    if (!(radius > 0.0f)) {
        weights[0] = 1.0f;
        return 0;
    }
    // Limits taps to 32, so that weights[taps] stays within the caller's array; an infinite radius
    // becomes 32 too.
    const float r = std::fmin(radius, static_cast<float>(OF_FILTER_MAX_BLUR_RADIUS));
    const int taps = static_cast<int>(std::ceil(r));
    const float sigma = r / 2.0f;
    float sum = 0.0f;
    for (int i = 0; i <= taps; ++i) {
        weights[i] = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
        // Each tap but the centre is sampled on both sides, so it counts twice. Radius 2 gives
        // sigma 1 and raw weights 1, 0.607 and 0.135, a sum of 2.484, and final weights of about
        // 0.403, 0.244 and 0.054.
        sum += i == 0 ? weights[i] : 2.0f * weights[i];
    }
    for (int i = 0; i <= taps; ++i) weights[i] /= sum;
    return taps;
}
