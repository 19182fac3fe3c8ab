// ofGLExtensions: whether an extension list names an extension, for GL, GLX and EGL alike.
//
// Those libraries report what they offer as one string of space-separated names; a window
// backend asks it before it reaches for an extension's entry points. Pure text work: no GL,
// window-system or EGL header is needed to call it, so any layer may. Internal: not installed.
#pragma once

// True when the space-separated extensionList contains name as a whole word: a longer name that
// merely starts or ends with it does not count. False for a null list, a null name or an empty
// name.
bool ofHasExtension(const char* extensionList, const char* name);
