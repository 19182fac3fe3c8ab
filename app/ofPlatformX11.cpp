/*
 * Keeps no state and calls no window system: queries return fixed negative answers, setting an
 * interval returns false, hiding does nothing.
 */
#include "ofPlatformX11.h"
bool ofHasExtension(const char*, const char*) { return false; }
ofSwapControl ofChooseSwapControl(const char*) { return ofSwapControl::None; }
ofSwapControl ofCurrentSwapControl() { return ofSwapControl::None; }
bool ofPlatformSetSwapInterval(int) { return false; }
int ofPlatformGetSwapInterval() { return -1; }
void ofPlatformSetSystemUIHidden(bool) {}
