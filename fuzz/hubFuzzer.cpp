// hub_fuzzer: libFuzzer drives the core event hub with listeners that change it while it
// notifies: they add listeners, remove others or themselves, move listener handles, throw, and
// notify again from inside a notification. Half the listeners are Poco delegates added with +=,
// half ofEventListener handles. Against a model of the registrations it checks the hub's promise
// on every call: a notification calls exactly the listeners registered when it began and not
// removed before their turn, in the order they were registered, each once; a throw ends the
// notification in progress and reaches its caller. AddressSanitizer catches a call into a
// listener that is gone.
//
// Input: top-level operations, an opcode byte (modulo 5) and its arguments:
//   0 add slot s (u8 % 8) to event e (u8 % 2: update, keyPressed) as kind k (u8 % 2: delegate,
//     handle), if the slot is free
//   1 remove slot s          2 notify update          3 notify keyPressed
//   4 move slot s's handle to slot t (both u8 % 8), if s holds a handle and t is free
// Each call of a listener reads one more action byte (modulo 10): 0-3 nothing, 4 add, 5 remove
// another slot, 6 remove itself, 7 throw, 8 notify an event again (up to depth 3; a following
// byte's bit 0 says whether the listener catches what that throws), 9 move a handle.
#include <Poco/Delegate.h>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "FuzzInput.h"
#include "ofEventListener.h"
#include "ofEvents.h"

namespace {

constexpr int kMaxOperations = 128;
constexpr int kSlots = 8;
constexpr int kMaxDepth = 3;
constexpr long kMaxCalls = 4000;  // per input, so that nested notifications stay bounded
constexpr const char* kTarget = "hub_fuzzer";

struct Thrown {};

void onCall(unsigned long long token, int event);

// A place for one listener: either its Poco delegate target or its handle.
struct Slot {
    int event = 0;
    bool handleKind = false;
    unsigned long long token = 0;  // the registration's id in the model; 0 while free
    std::optional<ofEventListener> handle;

    void onUpdate(const void*, ofEventArgs&) { onCall(token, 0); }
    void onKey(const void*, ofKeyEventArgs&) { onCall(token, 1); }
};

// One notification in progress: the registrations it began with and how far it has got.
struct Frame {
    int event;
    std::vector<unsigned long long> snapshot;
    size_t next = 0;
};

Slot slots[kSlots];
std::vector<unsigned long long> registered[2];  // live registrations of each event, in order
std::unordered_set<unsigned long long> live;
std::vector<Frame> frames;
unsigned long long nextToken = 1;
long calls = 0;
fuzz::Input* input = nullptr;
ofEventArgs updateArgs;
ofKeyEventArgs keyArgs;

void add(int s, int event, bool handleKind) {
    Slot& slot = slots[s];
    if (slot.token) return;
    slot.event = event;
    slot.handleKind = handleKind;
    slot.token = nextToken++;
    const unsigned long long token = slot.token;
    if (handleKind) {
        if (event == 0) {
            slot.handle.emplace(ofEvents.update, [token](ofEventArgs&) { onCall(token, 0); });
        } else {
            slot.handle.emplace(ofEvents.keyPressed,
                                [token](ofKeyEventArgs&) { onCall(token, 1); });
        }
    } else if (event == 0) {
        ofEvents.update += Poco::delegate(&slot, &Slot::onUpdate);
    } else {
        ofEvents.keyPressed += Poco::delegate(&slot, &Slot::onKey);
    }
    registered[event].push_back(token);
    live.insert(token);
}

void remove(int s) {
    Slot& slot = slots[s];
    if (!slot.token) return;
    if (slot.handleKind) {
        slot.handle.reset();
    } else if (slot.event == 0) {
        ofEvents.update -= Poco::delegate(&slot, &Slot::onUpdate);
    } else {
        ofEvents.keyPressed -= Poco::delegate(&slot, &Slot::onKey);
    }
    live.erase(slot.token);
    auto& list = registered[slot.event];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == slot.token) {
            list.erase(it);
            break;
        }
    }
    slot.token = 0;
}

// A handle changes hands: its registration, and with it its place in the calling order, stays.
void move(int from, int to) {
    Slot& source = slots[from];
    Slot& target = slots[to];
    if (from == to || !source.token || !source.handleKind || target.token) return;
    target.handle = std::move(source.handle);
    source.handle.reset();
    fuzz::require(!source.handle && target.handle && target.handle->listening(), kTarget,
                  "a moved handle listens in its new place");
    target.event = source.event;
    target.handleKind = true;
    target.token = source.token;
    source.token = 0;
}

void notify(int event) {
    frames.push_back(Frame{event, registered[event], 0});
    try {
        if (event == 0)
            ofEvents.update.notify(nullptr, updateArgs);
        else
            ofEvents.keyPressed.notify(nullptr, keyArgs);
    } catch (const Thrown&) {
        frames.pop_back();
        throw;
    }
    // Finished normally: every registration it began with and that is still live was called.
    Frame& frame = frames.back();
    for (; frame.next < frame.snapshot.size(); ++frame.next) {
        fuzz::require(!live.count(frame.snapshot[frame.next]), kTarget,
                      "a notification calls every listener it began with", 0, 1);
    }
    frames.pop_back();
}

void onCall(unsigned long long token, int event) {
    fuzz::require(!frames.empty(), kTarget, "listeners are called only during a notification");
    ++calls;
    fuzz::require(calls <= kMaxCalls * 4, kTarget, "the calls stay bounded", calls, kMaxCalls);
    Frame& frame = frames.back();
    fuzz::require(frame.event == event, kTarget, "a listener hears only its own event", event,
                  frame.event);
    fuzz::require(live.count(token) == 1, kTarget, "a removed listener is never called");
    // The next live registration of those it began with must be this one: none skipped, none
    // called twice, none added since.
    while (frame.next < frame.snapshot.size() && !live.count(frame.snapshot[frame.next])) {
        ++frame.next;
    }
    fuzz::require(
        frame.next < frame.snapshot.size() && frame.snapshot[frame.next] == token, kTarget,
        "listeners are called once each, in the order they were added", static_cast<long>(token),
        frame.next < frame.snapshot.size() ? static_cast<long>(frame.snapshot[frame.next]) : -1);
    ++frame.next;
    if (calls > kMaxCalls) return;  // enough: let the notifications run out
    switch (input->u8() % 10) {
        case 4: {
            const int slot = input->u8() % kSlots;
            const int e = input->u8() % 2;
            add(slot, e, input->u8() & 1);
            break;
        }
        case 5:
            remove(input->u8() % kSlots);
            break;
        case 6:
            // The token, not the slot, says which registration this call is: a moved handle's
            // slot is elsewhere by now.
            for (int i = 0; i < kSlots; ++i) {
                if (slots[i].token == token) remove(i);
            }
            break;
        case 7:
            throw Thrown{};
        case 8: {
            const int e = input->u8() % 2;
            const bool catches = input->u8() & 1;
            if (frames.size() >= kMaxDepth) break;
            if (catches) {
                try {
                    notify(e);
                } catch (const Thrown&) {
                }
            } else {
                notify(e);
            }
            break;
        }
        case 9: {
            const int from = input->u8() % kSlots;
            move(from, input->u8() % kSlots);
            break;
        }
        default:
            break;
    }
}

void run(fuzz::Input& in) {
    const int opcode = in.u8() % 5;
    switch (opcode) {
        case 0: {
            fuzz::stepName = "add";
            const int slot = in.u8() % kSlots;
            const int e = in.u8() % 2;
            add(slot, e, in.u8() & 1);
            break;
        }
        case 1:
            fuzz::stepName = "remove";
            remove(in.u8() % kSlots);
            break;
        case 2:
        case 3:
            fuzz::stepName = "notify";
            try {
                notify(opcode - 2);
            } catch (const Thrown&) {
            }
            fuzz::require(frames.empty(), kTarget, "every notification has ended");
            break;
        case 4: {
            fuzz::stepName = "move";
            const int from = in.u8() % kSlots;
            move(from, in.u8() % kSlots);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::step = 0;
    fuzz::stepName = "start";
    calls = 0;
    fuzz::Input in(data, size);
    input = &in;
    for (fuzz::step = 1; fuzz::step <= kMaxOperations && !in.done(); ++fuzz::step) run(in);
    // Leave the hub as it was found: no listener of this input may hear the next one.
    fuzz::stepName = "cleanup";
    for (int i = 0; i < kSlots; ++i) remove(i);
    const long before = calls;
    ofEvents.update.notify(nullptr, updateArgs);
    ofEvents.keyPressed.notify(nullptr, keyArgs);
    fuzz::require(calls == before, kTarget, "no listener is left after the cleanup", calls, before);
    return 0;
}
