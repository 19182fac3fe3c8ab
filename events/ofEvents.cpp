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

HubStorage storage;
int nInitializers = 0;  // ofCoreEventsInit objects alive; the hub exists while above 0

}  // namespace

ofCoreEvents& ofEvents = storage.hub;
ofEventArgs voidEventArgs;

// ---- The hub's lifetime ---------------------------------------------------------------------

ofCoreEventsInit::ofCoreEventsInit() {
    if (nInitializers++ == 0) new (&storage.hub) ofCoreEvents();
}

ofCoreEventsInit::~ofCoreEventsInit() {
    if (--nInitializers == 0) storage.hub.~ofCoreEvents();
}

bool ofCoreEventsExist() { return nInitializers > 0; }
