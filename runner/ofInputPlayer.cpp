#include "ofInputPlayer.h"

#include <utility>

#include "ofConstants.h"
#include "ofFrameLoop.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
std::vector<ofInputEvent> script;  // the events to play, in file order
size_t next = 0;                   // the first event not yet delivered
int pointerX = 0;                  // the latest pointer position the script gave
int pointerY = 0;

void deliverKey(const ofInputEvent& e, const ofInputCallbacks& to, bool pressed) {
    if (e.key >= OF_SPECIAL_KEY_BASE) {
        const int code = e.key - OF_SPECIAL_KEY_BASE;
        (pressed ? to.special : to.specialUp)(code, pointerX, pointerY);
    } else {
        const auto code = static_cast<unsigned char>(e.key);
        (pressed ? to.keyboard : to.keyboardUp)(code, pointerX, pointerY);
    }
}

void deliver(const ofInputEvent& e, const ofInputCallbacks& to) {
    switch (e.kind) {
        case ofInputKind::windowResized:
            to.resize(e.x, e.y);
            return;
        case ofInputKind::keyPressed:
            deliverKey(e, to, true);
            return;
        case ofInputKind::keyReleased:
            deliverKey(e, to, false);
            return;
        default:
            break;
    }
    pointerX = e.x;
    pointerY = e.y;
    switch (e.kind) {
        case ofInputKind::mouseMoved:
            to.passiveMotion(e.x, e.y);
            return;
        case ofInputKind::mouseDragged:
            to.motion(e.x, e.y);
            return;
        case ofInputKind::mousePressed:
            to.mouse(e.button, OF_MOUSE_DOWN, e.x, e.y);
            return;
        case ofInputKind::mouseReleased:
            to.mouse(e.button, OF_MOUSE_UP, e.x, e.y);
            return;
        default:
            return;
    }
}
}  // namespace

// ---- Playing --------------------------------------------------------------------------------

void ofSetInputScript(std::vector<ofInputEvent> events) {
    script = std::move(events);
    next = 0;
    pointerX = 0;
    pointerY = 0;
}

bool ofInputScriptPending() { return next < script.size(); }

void ofPlayInput(int frame, const ofInputCallbacks& callbacks) {
    // The cursor moves before the delivery: a callback may start a nested frame or end the
    // process, and no event may be delivered twice.
    while (next < script.size() && script[next].frame <= frame) deliver(script[next++], callbacks);
}
