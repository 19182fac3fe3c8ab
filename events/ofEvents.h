// ofEvents: the core event hub. Every callback that the runner or the window makes on the sketch
// is followed by a notification of the matching event here, so other code (a recorder, an
// overlay, a test harness) can follow the same moments without being the sketch.
//
//     struct Recorder {
//         void onDraw(const void*, ofEventArgs&) { ... }
//     } recorder;
//     ofEvents.draw += Poco::delegate(&recorder, &Recorder::onDraw);   // Poco/Delegate.h
//
// Listeners run in the order they were added, on the main thread. The argument records are
// reused by each notifying site: copy what you need to keep.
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

// Never notified: there is no sound back-end.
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

// The one hub, alive from static initialisation until after the exit notification.
extern ofCoreEvents ofEvents;
// The record passed with the exit notification.
extern ofEventArgs voidEventArgs;
