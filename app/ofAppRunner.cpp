#include "ofAppRunner.h"
#include "ofEvents.h"
ofCoreEvents ofEvents;
ofEventArgs voidEventArgs;
namespace { ofAppBaseWindow* window = nullptr; }
void ofSetupOpenGL(ofAppBaseWindow* w, int width, int height, int mode) { window = w; window->setupOpenGL(width, height, mode); }
void ofRunApp(ofBaseApp*) {}
int ofGetWidth() { return window ? static_cast<int>(window->getWindowSize().x) : 0; }
int ofGetHeight() { return window ? static_cast<int>(window->getWindowSize().y) : 0; }
void ofSetVerticalSync(bool) {}
void ofExitCallback() {}
