// peerRuntimeScene: the peers' scene (peerScene.h) drawn through the runtime's own calls, for the
// runtime's peer program and the busy frame the render benchmark encodes.
#pragma once

#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofTrueTypeFont.h"
#include "peerScene.h"

namespace peer {

// The circles, the rects and the string, in the current blending.
inline void drawWithRuntime(const Scene& scene, const ofTrueTypeFont& font) {
    for (const Circle& c : scene.circles) {
        ofSetColor(c.r, c.g, c.b, c.a);
        ofCircle(c.x, c.y, c.radius);
    }
    for (const Rect& r : scene.rects) {
        ofSetColor(r.r, r.g, r.b);
        ofRect(r.x, r.y, r.w, r.h);
    }
    ofSetColor(0, 0, 0);
    font.drawString(kText, scene.sceneText.x, scene.sceneText.y);
}

}  // namespace peer
