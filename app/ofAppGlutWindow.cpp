#include "ofAppGlutWindow.h"
ofAppGlutWindow::ofAppGlutWindow() {}
ofAppGlutWindow::~ofAppGlutWindow() {}
void ofAppGlutWindow::setupOpenGL(int, int, int) {}
void ofAppGlutWindow::initializeWindow() {}
void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp*) {}
int ofAppGlutWindow::getFrameNum() { return 0; }
float ofAppGlutWindow::getFrameRate() { return 0; }
double ofAppGlutWindow::getLastFrameTime() { return 0; }
void ofAppGlutWindow::setFrameRate(float) {}
ofPoint ofAppGlutWindow::getWindowSize() { return {}; }
ofPoint ofAppGlutWindow::getWindowPosition() { return {}; }
ofPoint ofAppGlutWindow::getScreenSize() { return {}; }
void ofAppGlutWindow::enableSetupScreen() {}
void ofAppGlutWindow::disableSetupScreen() {}
int ofAppGlutWindow::getWindowMode() { return 0; }
void ofAppGlutWindow::setFullscreen(bool) {}
void ofAppGlutWindow::toggleFullscreen() {}
void ofAppGlutWindow::setWindowShape(int, int) {}
void ofAppGlutWindow::setWindowPosition(int, int) {}
void ofAppGlutWindow::showCursor() {}
void ofAppGlutWindow::hideCursor() {}
void ofAppGlutWindow::setWindowTitle(std::string) {}
void ofAppGlutWindow::exitApp() {}
void ofAppGlutWindow::display() {}
void ofAppGlutWindow::idle_cb() {}
void ofAppGlutWindow::resize_cb(int, int) {}
void ofAppGlutWindow::keyboard_cb(unsigned char, int, int) {}
void ofAppGlutWindow::keyboard_up_cb(unsigned char, int, int) {}
void ofAppGlutWindow::special_key_cb(int, int, int) {}
void ofAppGlutWindow::special_key_up_cb(int, int, int) {}
void ofAppGlutWindow::passive_motion_cb(int, int) {}
void ofAppGlutWindow::motion_cb(int, int) {}
void ofAppGlutWindow::mouse_cb(int, int, int, int) {}
