/*
 * Answers window queries and settings by forwarding them to ofFrameLoop, whose functions are
 * called without an object, so these methods keep nothing in the window itself.
 */
#include "ofAppLoopWindow.h"

#include "ofFrameLoop.h"

// Resets the shared loop, so constructing a second window also resets it for the first.
ofAppLoopWindow::ofAppLoopWindow() { ofFrameLoop::reset(); }

int ofAppLoopWindow::getFrameNum() { return ofFrameLoop::frameNum(); }

float ofAppLoopWindow::getFrameRate() { return ofFrameLoop::frameRate(); }

double ofAppLoopWindow::getLastFrameTime() { return ofFrameLoop::lastFrameTime(); }

void ofAppLoopWindow::setFrameRate(float targetRate) { ofFrameLoop::setFrameRate(targetRate); }

ofPoint ofAppLoopWindow::getWindowSize() {
    // Width goes in x and height in y; z stays 0.
    return ofPoint(static_cast<float>(ofFrameLoop::windowWidth()),
                   static_cast<float>(ofFrameLoop::windowHeight()), 0.0f);
}

void ofAppLoopWindow::enableSetupScreen() { ofFrameLoop::setSetupScreen(true); }

void ofAppLoopWindow::disableSetupScreen() { ofFrameLoop::setSetupScreen(false); }
