// ofFboStack: the framebuffers begun and not yet ended, as the rest of the runtime sees them.
//
// Kept by ofFbo (graphics/ofFbo.cpp). ofGraphics asks whether drawing goes into a framebuffer
// (ofBackground clears it at once then); the frame loop ends what the sketch's draw left begun.
// Internal.
#pragma once

// Whether a framebuffer is begun now.
bool ofDrawingIntoFramebuffer();

// Ends every framebuffer still begun, innermost first, with one OF_WARNING naming how many, and
// forgets begin() calls that were ignored. Called by the frame loop after the sketch's draw.
void ofEndFramebuffersLeftOpen();
