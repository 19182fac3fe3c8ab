#include "ofEventListener.h"

#include <atomic>
#include <functional>

// ---- State ----------------------------------------------------------------------------------

namespace {

// The id of the next registration. 64 bits never wrap in a process's life; atomic, because
// listeners may be made on any thread.
std::atomic<unsigned long long> nextRegistration{1};

// Whether event is one of the hub's thirteen.
bool isCoreEvent(const void* event) {
    const std::less<const void*> before;
    const void* first = &ofEvents;
    const void* end = &ofEvents + 1;
    return !before(event, first) && before(event, end);
}

}  // namespace

// ---- Registration ---------------------------------------------------------------------------

unsigned long long ofEventListener::nextId() { return nextRegistration++; }

ofEventListener& ofEventListener::operator=(ofEventListener&& other) noexcept {
    if (&other != this) {
        reset();
        take(other);
    }
    return *this;
}

void ofEventListener::reset() noexcept {
    if (!event_) return;
    // A listener destroyed after the hub, at the very end of the process, has nothing left
    // to remove itself from.
    if (ofCoreEventsExist() || !isCoreEvent(event_)) remove_(event_, id_);
    event_ = nullptr;
    remove_ = nullptr;
    id_ = 0;
}

void ofEventListener::take(ofEventListener& other) noexcept {
    event_ = other.event_;
    remove_ = other.remove_;
    id_ = other.id_;
    other.event_ = nullptr;
    other.remove_ = nullptr;
    other.id_ = 0;
}
