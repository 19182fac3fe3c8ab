#include "ofEvents.h"

#include <new>

// ---- State ----------------------------------------------------------------------------------

namespace {

// Storage for the hub that needs no constructor to run: the union's constexpr constructor makes
// it constant-initialised, so the reference below is bound before any dynamic initialiser of
// any unit runs, and the hub itself is built in place by the first ofCoreEventsInit.
union HubStorage {
    constexpr HubStorage() : unbuilt() {}
    ~HubStorage() {}  // the hub's own destruction is the last ofCoreEventsInit's business
    char unbuilt;
    ofCoreEvents hub;
};

// The hub and its lifetime, in one record. Constant-initialised as a whole (both members are),
// so it is in place before any unit's dynamic initialiser runs.
struct Hub {
    HubStorage storage;
    int initializers = 0;  // ofCoreEventsInit objects alive; the hub exists while above 0
};

Hub hub;

}  // namespace

// Mutable exported globals, as the design names them (ofEvents.h): the hub every sketch and
// window uses, and the argument the argument-less events pass.
ofCoreEvents& ofEvents = hub.storage.hub;
ofEventArgs voidEventArgs;

// ---- The hub's lifetime ---------------------------------------------------------------------

ofCoreEventsInit::ofCoreEventsInit() {
    if (hub.initializers++ == 0) new (&hub.storage.hub) ofCoreEvents();
}

ofCoreEventsInit::~ofCoreEventsInit() {
    if (--hub.initializers == 0) hub.storage.hub.~ofCoreEvents();
}

bool ofCoreEventsExist() { return hub.initializers > 0; }
