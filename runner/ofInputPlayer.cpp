#include "ofInputPlayer.h"

#include <utility>

// ---- State ----------------------------------------------------------------------------------

namespace {
std::vector<ofInputEvent> script;  // the events to play, in file order
size_t next = 0;                   // the first event not yet delivered
}  // namespace

// ---- Playing --------------------------------------------------------------------------------

void ofSetInputScript(std::vector<ofInputEvent> events) {
    script = std::move(events);
    next = 0;
}

bool ofInputScriptPending() { return next < script.size(); }

size_t ofInputEventsUndelivered() { return script.size() - next; }

void ofPlayInput(int frame, ofInputDelivery deliver) {
    // The cursor moves before the delivery: a delivery may start a nested frame or end the
    // process, and no event may be delivered twice.
    while (next < script.size() && script[next].frame <= frame) deliver(script[next++]);
}
