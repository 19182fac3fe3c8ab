// ofEvents: the core event hub. Every callback that the runner or the window makes on the sketch
// is followed by a notification of the matching event here, so other code (a recorder, an
// overlay, a test harness) can follow the same moments without being the sketch.
//
//     struct Recorder {
//         void onDraw(const void*, ofEventArgs&) { ... }
//     } recorder;
//     ofEvents.draw += Poco::delegate(&recorder, &Recorder::onDraw);   // Poco/Delegate.h
//     ...
//     ofEvents.draw -= Poco::delegate(&recorder, &Recorder::onDraw);   // before recorder dies
//
// Listeners run in the order they were added, on the main thread (the audio events alone on the
// audio thread). The argument records are
// reused by each notifying site: copy what you need to keep.
//
// The hub may be used from anywhere, static initialisers of other units included, whatever the
// order in which they are linked: it is built on first use and lasts until after the exit
// notification (see ofCoreEventsInit below).
#pragma once

#include <Poco/FIFOEvent.h>

// A first-in-first-out event of the argument record T.
template <typename T>
class ofEvent : public Poco::FIFOEvent<T> {
public:
    ~ofEvent() override {}
};

// ---- Argument records ----

class ofEventArgs {};

class ofKeyEventArgs {
public:
    int key = 0;  // the key code the sketch's keyPressed / keyReleased receives
};

class ofMouseEventArgs {
public:
    int x = 0;
    int y = 0;
    int button = 0;
};

class ofResizeEventArgs {
public:
    int width = 0;
    int height = 0;
};

// Notified by the sound stream on the audio thread, right after the sketch's audioReceived and
// audioRequested (ofSoundStream.h): the same buffer, valid only during the notification. A
// listener there follows the stream's threading rule, and costs a copy of the listener list (an
// allocation) per buffer, which the sketch's own callbacks do not.
class ofAudioEventArgs {
public:
    float* buffer = nullptr;
    int bufferSize = 0;
    int nChannels = 0;
};

// ---- The hub ----

class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;
    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofAudioEventArgs> audioReceived;
    ofEvent<ofAudioEventArgs> audioRequested;
};

// The one hub.
//
// Listener lifetime: the hub keeps a pointer to each listener object, not a copy of it. A
// listener added with += must be removed with -= before the object it names is destroyed;
// otherwise the next notification of that event calls into freed memory. A listener removed
// during a notification (by itself or by another listener) is not called again, not even by the
// notification in progress. ofEventListener (ofEventListener.h) does the removal for you: it
// listens for as long as it lives.
extern ofCoreEvents& ofEvents;
// The record passed with the exit notification.
extern ofEventArgs voidEventArgs;

// ---- Making the hub exist before its first use ----

// The hub's lifetime, the way the standard streams manage theirs: every unit that includes this
// header holds one of these ahead of its own globals, so the first one constructed (in whichever
// unit is initialised first) builds the hub before any global of that unit can use it, and the
// last one destroyed (the first one built, since static objects die in reverse order) destroys
// the hub after every global of every including unit has gone. The exit hook that ofRunApp
// registers later, at run time, therefore always runs while the hub exists.
class ofCoreEventsInit {
public:
    ofCoreEventsInit();
    ~ofCoreEventsInit();
    ofCoreEventsInit(const ofCoreEventsInit&) = delete;
    ofCoreEventsInit& operator=(const ofCoreEventsInit&) = delete;
};
static ofCoreEventsInit ofCoreEventsInitializer;

// Whether the hub exists now: from its first use until its destruction at process exit.
bool ofCoreEventsExist();
