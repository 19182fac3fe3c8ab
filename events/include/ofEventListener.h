// ofEventListener: a listener on one event that lasts exactly as long as the object holding it.
// It registers a handler when it is constructed and removes it when it is destroyed, so a
// listener that is a member of an object can never outlive that object. Works with every event
// of the hub (ofEvents, ofEvents.h) and with any other ofEvent<T>.
//
//     class Overlay {
//     public:
//         Overlay() : onDraw(ofEvents.draw, this, &Overlay::draw) {}
//     private:
//         void draw(const void* sender, ofEventArgs& args);
//         ofEventListener onDraw;   // removed when the overlay is destroyed
//     };
//
//     ofEventListener onKey(ofEvents.keyPressed, [](ofKeyEventArgs& args) { ... });
//
// Rules at the edges:
//   - Destroying (or reset()) a listener during a notification, from its own handler or from
//     another one, is safe: its handler is not called again, not even by the notification in
//     progress. A handler that destroys its own listener must not touch what the listener held
//     (captured state of a lambda stays alive until the handler returns).
//   - A listener added during a notification hears from the next notification on.
//   - A moved-from listener listens to nothing; moving never re-registers, so the calling order
//     stays the order of construction.
//   - The event must outlive the listener. For the hub this always holds: a listener destroyed
//     after the hub (at the very end of the process) finds it gone and does nothing.
//   - Each listener is its own registration: removing a Poco::delegate with -= never removes a
//     listener's, and two listeners with the same handler are both called.
// Not thread-safe as an object (move and destroy it on one thread); the handler may be called
// on whichever thread notifies the event, like any listener.
#pragma once

#include <Poco/AbstractDelegate.h>
#include <Poco/Mutex.h>

#include <functional>
#include <type_traits>
#include <utility>

#include "ofEvents.h"

class ofEventListener {
public:
    // Listens to nothing.
    ofEventListener() = default;

    // Calls handler(sender, args), or handler(args), on every notification of event.
    template <typename T, typename Handler>
    ofEventListener(ofEvent<T>& event, Handler handler);

    // Calls (object->*method)(sender, args) on every notification of event; object must
    // outlive the listener (as it does when the listener is one of its members).
    template <typename T, typename Object>
    ofEventListener(ofEvent<T>& event, Object* object, void (Object::*method)(const void*, T&))
        : ofEventListener(event, [object, method](const void* sender, T& args) {
              (object->*method)(sender, args);
          }) {}

    ofEventListener(ofEventListener&& other) noexcept { take(other); }
    // Stops listening to what this listened to, then takes over other's registration.
    ofEventListener& operator=(ofEventListener&& other) noexcept;
    ofEventListener(const ofEventListener&) = delete;
    ofEventListener& operator=(const ofEventListener&) = delete;
    ~ofEventListener() { reset(); }

    // Stops listening now; afterwards the listener listens to nothing.
    void reset() noexcept;
    // Whether the handler is registered.
    bool listening() const { return event_ != nullptr; }

private:
    template <typename T>
    class HandlerDelegate;
    template <typename T>
    static void removeFrom(void* event, unsigned long long id);
    static unsigned long long nextId();
    void take(ofEventListener& other) noexcept;

    void* event_ = nullptr;                                // the ofEvent<T> listened to
    void (*remove_)(void*, unsigned long long) = nullptr;  // removeFrom<T>
    unsigned long long id_ = 0;  // tells this registration from all others
};

// ---- Implementation -------------------------------------------------------------------------

// The event's copy of a listener's handler. Registrations are told apart by id alone, so no
// other delegate ever equals one. disable() (which the event calls on removal) takes the same
// recursive mutex that a call of the handler holds: after a removal on another thread returns,
// the handler is neither running there nor called again, and a handler removing itself on its
// own thread does not deadlock.
template <typename T>
class ofEventListener::HandlerDelegate : public Poco::AbstractDelegate<T> {
public:
    HandlerDelegate(std::function<void(const void*, T&)> handler, unsigned long long id)
        : handler_(std::move(handler)), id_(id) {}
    HandlerDelegate(const HandlerDelegate& other)
        : Poco::AbstractDelegate<T>(other), handler_(other.handler_), id_(other.id_) {}

    bool notify(const void* sender, T& args) override {
        Poco::Mutex::ScopedLock lock(mutex_);
        if (!enabled_) return false;
        // Kept alive through the call, even if the handler removes itself: the event's
        // shared copy is released only when the notification is over.
        handler_(sender, args);
        return true;
    }
    bool equals(const Poco::AbstractDelegate<T>& other) const override {
        const auto* delegate = dynamic_cast<const HandlerDelegate*>(other.unwrap());
        return delegate && delegate->id_ == id_;
    }
    Poco::AbstractDelegate<T>* clone() const override { return new HandlerDelegate(*this); }
    void disable() override {
        Poco::Mutex::ScopedLock lock(mutex_);
        enabled_ = false;
    }

private:
    std::function<void(const void*, T&)> handler_;
    unsigned long long id_;
    bool enabled_ = true;
    Poco::Mutex mutex_;
};

template <typename T, typename Handler>
ofEventListener::ofEventListener(ofEvent<T>& event, Handler handler) {
    std::function<void(const void*, T&)> call;
    if constexpr (std::is_invocable_v<Handler&, const void*, T&>) {
        call = std::move(handler);
    } else {
        static_assert(std::is_invocable_v<Handler&, T&>,
                      "the handler takes (const void* sender, T& args) or (T& args)");
        call = [handler = std::move(handler)](const void*, T& args) mutable { handler(args); };
    }
    const unsigned long long id = nextId();
    event += HandlerDelegate<T>(std::move(call), id);
    event_ = &event;
    remove_ = &removeFrom<T>;
    id_ = id;
}

template <typename T>
void ofEventListener::removeFrom(void* event, unsigned long long id) {
    *static_cast<ofEvent<T>*>(event) -= HandlerDelegate<T>(nullptr, id);
}
