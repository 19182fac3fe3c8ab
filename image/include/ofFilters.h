// ofFilters: image filters run on the GPU, from a texture, an image or a framebuffer into a
// framebuffer.
//
// Each filter draws the whole source over the whole target through a shader the runtime ships
// (compiled at the filter's first use), stretched when their sizes differ; a target without
// storage is first allocated at the source's size (GL_RGBA8). Alpha passes through unchanged
// except in the blur, which blurs it with the colour. Channels are on the 0..1 scale inside the
// shaders; grey is 0.299 r + 0.587 g + 0.114 b (ITU-R BT.601). Sampling clamps at the edges.
//
// A source without storage, or a target that is the source itself, draws nothing (one
// OF_WARNING). A filter leaves the GL state, the style and the framebuffer being drawn into as it
// found them. Call on the GL thread, outside the target's own begin()/end().
#pragma once

#include "ofFbo.h"
#include "ofImage.h"
#include "ofTexture.h"

// The widest blur: radius beyond it is taken as it.
constexpr int OF_FILTER_MAX_BLUR_RADIUS = 32;

// Grey: each of r, g and b becomes the source's grey.
void ofFilterGrey(const ofTexture& source, ofFbo& target);
void ofFilterGrey(const ofImage& source, ofFbo& target);
void ofFilterGrey(const ofFbo& source, ofFbo& target);

// Invert: each of r, g and b becomes 1 - itself.
void ofFilterInvert(const ofTexture& source, ofFbo& target);
void ofFilterInvert(const ofImage& source, ofFbo& target);
void ofFilterInvert(const ofFbo& source, ofFbo& target);

// Threshold: white where the grey is at least level (on the 0..255 scale), else black.
void ofFilterThreshold(const ofTexture& source, ofFbo& target, float level);
void ofFilterThreshold(const ofImage& source, ofFbo& target, float level);
void ofFilterThreshold(const ofFbo& source, ofFbo& target, float level);

// A separable Gaussian blur, standard deviation radius / 2 pixels, taps out to ceil(radius) on
// each side (at most OF_FILTER_MAX_BLUR_RADIUS): a horizontal pass into a framebuffer the unit
// keeps (8 bits a channel, so each pass rounds), then a vertical one into target. A radius of 0
// or less, or NaN, copies.
void ofFilterBlur(const ofTexture& source, ofFbo& target, float radius);
void ofFilterBlur(const ofImage& source, ofFbo& target, float radius);
void ofFilterBlur(const ofFbo& source, ofFbo& target, float radius);

// The weights the blur uses for radius: weights[0] for the centre, weights[i] for the taps i
// pixels away on either side, summing to 1 over both sides; fills taps + 1 floats and returns
// taps. weights holds OF_FILTER_MAX_BLUR_RADIUS + 1 floats. For a reference blur on the CPU.
int ofFilterBlurWeights(float radius, float* weights);
